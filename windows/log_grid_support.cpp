/*
 * Keeps each grid column's width in one section of a settings file, gives the grid the list font
 * and colours from the options, and handles the keys the log windows share. RestoreColumnWidths
 * reads a width for each column and fits one from the header and sample text when none is usable.
 * StoreColumnWidths writes back only the visible columns whose width changed.
 */
#include "windows/log_grid_support.h"

#include <algorithm>

#include <QHeaderView>
#include <QKeyEvent>
#include <QTableView>

#include "desk/log_views.h"
#include "windows/qt_convert.h"

namespace quorva {
namespace {

constexpr int kDefaultColumnWidth = 50;

// Wide enough for the header and the model's sample text of the column.
int FittingWidth(const QTableView& grid, int column) {
  const QAbstractItemModel* m = grid.model();
  const QString header = m->headerData(column, Qt::Horizontal, Qt::DisplayRole).toString();
  const QString sample = m->headerData(column, Qt::Horizontal, kWidthSampleRole).toString();
  const int text = std::max(grid.horizontalHeader()->fontMetrics().horizontalAdvance(header),
                            grid.fontMetrics().horizontalAdvance(sample));
  // Adds 16 pixels of padding to the wider text, and never goes under 50: a 30-pixel header with a
  // 60-pixel sample gives 76, while two texts under 34 pixels give 50.
  return std::max(kDefaultColumnWidth, text + 16);
}

std::string WidthKey(int column) { return "ColWidth" + std::to_string(column); }

QString Css(TColor c) { return ToQColor(c).name(); }

}  // namespace

void RestoreColumnWidths(const IniFile& ini, const std::string& section, QTableView& grid) {
  const int columns = grid.model() ? grid.model()->columnCount() : 0;
  for (int c = 0; c < columns; ++c) {
    int32_t w = ini.ReadInteger(section, WidthKey(c), -1);
    // A stored value counts only from 0 to 9999; a missing key reads as -1 and, like any other
    // value out of range, gets the fitted width.
    grid.setColumnWidth(c, w >= 0 && w < 10000 ? w : FittingWidth(grid, c));
  }
}

bool StoreColumnWidths(IniFile& ini, const std::string& section, const QTableView& grid) {
  const int columns = grid.model() ? grid.model()->columnCount() : 0;
  IniFile::Batch batch(ini);  // one save for every column
  bool ok = true;
  for (int c = 0; c < columns; ++c) {
    // A hidden column has no width to keep (it shows 0).
    if (grid.isColumnHidden(c)) continue;
    const int w = grid.columnWidth(c);
    // A width equal to the stored one is not written again, so a grid that was not resized leaves
    // the file unchanged.
    if (ini.ValueExists(section, WidthKey(c)) && ini.ReadInteger(section, WidthKey(c), -1) == w) continue;
    // A failed write clears ok, but the remaining columns are still written.
    ok &= ini.WriteInteger(section, WidthKey(c), w);
  }
  return batch.End() && ok;
}

void ApplyListColors(QTableView& grid, const ProgramOptions& options, bool selectionWhenActive) {
  const auto& col = options.ColorSettings;
  const QFont font = ToQFont(options.FontSettings[3]);
  grid.setFont(font);
  grid.horizontalHeader()->setFont(font);
  QPalette p = grid.palette();
  p.setColor(QPalette::Base, ToQColor(col[11]));
  p.setColor(QPalette::Text, ToQColor(col[10]));
  p.setColor(QPalette::Active, QPalette::HighlightedText, ToQColor(col[12]));
  p.setColor(QPalette::Active, QPalette::Highlight, ToQColor(col[13]));
  // Drawing the inactive highlight in the plain text and background colours makes the selection
  // invisible while another window is active.
  if (selectionWhenActive) {
    p.setColor(QPalette::Inactive, QPalette::HighlightedText, ToQColor(col[10]));
    p.setColor(QPalette::Inactive, QPalette::Highlight, ToQColor(col[11]));
  } else {
    p.setColor(QPalette::Inactive, QPalette::HighlightedText, ToQColor(col[12]));
    p.setColor(QPalette::Inactive, QPalette::Highlight, ToQColor(col[13]));
  }
  grid.setPalette(p);
  // Header sections take their colours reliably only from a style sheet.
  grid.horizontalHeader()->setStyleSheet(
      QStringLiteral("QHeaderView::section { color: %1; background-color: %2; }").arg(Css(col[14]), Css(col[15])));
  grid.viewport()->update();
}

bool HandleLogWindowKey(const QKeyEvent& key, LogWindowsHost& host) {
  // Only Ctrl, Alt and Shift are compared, so Meta or the keypad flag on the event does not stop a
  // match.
  const Qt::KeyboardModifiers mods = key.modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::ShiftModifier);
  if (key.key() == Qt::Key_F4 && mods == Qt::AltModifier) return true;
  if (mods == Qt::ControlModifier && key.key() == Qt::Key_Down) {
    host.BandDown();
    return true;
  }
  if (mods == Qt::ControlModifier && key.key() == Qt::Key_Up) {
    host.BandUp();
    return true;
  }
  if (mods == Qt::NoModifier && key.key() == Qt::Key_Escape) {
    host.FocusEntryWindows();
    return true;
  }
  return false;
}

}  // namespace quorva
