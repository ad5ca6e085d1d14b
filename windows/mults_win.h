#pragma once
// "Multipliers list": every multiplier of the selected contest for a chosen
// band and mode, one grid per multiplier kind, worked and missing ones in
// their own colours, and the number worked.
#include <QWidget>
#include <array>
#include <functional>
#include <string>
#include <vector>

#include "contests/contest_selection.h"
#include "contests/contest_state.h"
#include "engine/ini_file.h"
#include "engine/options.h"

class QComboBox;
class QLabel;
class QSplitter;
class QTableWidget;

namespace quorva {

class LogWindowsHost;

class TMultsWin : public QWidget {
  Q_OBJECT
 public:
  TMultsWin(const ContestSession& contest, LogWindowsHost& host, QWidget* parent = nullptr);
  ~TMultsWin() override;

  // Loads the boxes, selects the indexes (0 when beyond the list), refills and shows the window.
  void SetupLists(const std::vector<std::string>& Bands, const std::vector<std::string>& Modes, int BandIndex,
                  int ModeIndex);
  // Refills the grids from the multiplier lists.
  void UpdateMults();
  // The entry window's band and mode; the grids follow when an index changed.
  void SelectBoxes(int bandIndex, int modeIndex);
  // The multiplier font (the third font) and colours 16 to 19.
  void ApplyColors(const ProgramOptions& options);
  // The panels the selected contest uses.
  void LayOut(const ContestLayout& layout);
  void FillMultGrids();
  // The widths of the three panels come from ini now and go back to it every
  // time the window is hidden.
  void KeepPanels(IniFile& ini);
  void RestorePanels(const IniFile& ini);
  bool StorePanels(IniFile& ini) const;

  // The entry window's band index, which the band box takes back when the window is left.
  std::function<int()> EntryBandIndex;
  // The window was closed: its toolbar button goes up.
  std::function<void()> OnClosed;

  QLabel* lblWkd;
  QComboBox* cbBands;
  QComboBox* cbModes;
  std::array<QWidget*, 3> Panels{};
  std::array<QLabel*, 3> MultPanels{};
  std::array<QTableWidget*, 3> Grids{};

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void hideEvent(QHideEvent* event) override;
  void changeEvent(QEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void FitColumns(int kind);
  int CellWidth(int kind) const;

  const ContestSession& contest_;
  LogWindowsHost& host_;
  QSplitter* splitter_;
  std::array<TColor, 4> colors_{};  // not-worked text and background, worked text and background
  QFont font_;
  bool filling_ = false;
  IniFile* panelsIni_ = nullptr;
};

}  // namespace quorva
