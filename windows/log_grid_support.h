#pragma once
// What the log grid and the previous-contact grid share: column widths kept in
// "quorva.ini", the list font and colours, and the window keys.
#include <string>

#include "engine/ini_file.h"
#include "engine/options.h"

class QKeyEvent;
class QTableView;

namespace quorva {

class LogWindowsHost;

// Keys "ColWidth0", "ColWidth1", ... of the window's section; 50 when absent.
void RestoreColumnWidths(const IniFile& ini, const std::string& section, QTableView& grid);
// Writes only the widths that differ from the stored ones; false when a write failed.
bool StoreColumnWidths(IniFile& ini, const std::string& section, const QTableView& grid);

// The list font (the fourth font) for the cells and the header, and colours
// 11, 10, 12, 13, 14 and 15 for the background, text, selected text,
// selected background, header text and header background. With
// selectionWhenActive the selection is drawn only while the window is active.
void ApplyListColors(QTableView& grid, const ProgramOptions& options, bool selectionWhenActive = false);

// The keys both log windows see before their grid: Alt+F4 is swallowed,
// Ctrl+Down and Ctrl+Up step the band, Esc gives the focus to the entry
// windows. True when the key was taken.
bool HandleLogWindowKey(const QKeyEvent& key, LogWindowsHost& host);

}  // namespace quorva
