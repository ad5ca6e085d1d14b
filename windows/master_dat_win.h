#pragma once
// "Calls": while the operator types a call, the calls containing the fragment,
// first those already in the log (bold; those that would not be valid now in
// their own colour), then those of the partial-callsign database. Enter or a
// double click hands the selected call to the entry window.
#include <QWidget>
#include <array>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/master_call_db.h"
#include "engine/options.h"

namespace quorva {

class LaterCaption;
class TCallsGrid;

// The logged calls containing a fragment, sorted, and those among them the log
// check rejects on the band and mode now.
struct PartialLogCalls {
  std::vector<std::string> Calls;
  std::vector<std::string> Invalid;
};

class TMasterDatWin : public QWidget {
  Q_OBJECT
 public:
  explicit TMasterDatWin(QWidget* parent = nullptr);

  // Reads the database; a file that is missing or broken leaves it empty.
  void LoadDatabase(const std::string& fileName);
  // An argument "%" keeps the value of the previous refresh.
  void UpdateCalls(const std::string& Partial, const std::string& Band, const std::string& Mode);
  // Background colour 6, text colours 7 to 9 and the fifth font.
  void ApplyColors(const ProgramOptions& options);

  // The calls in the grid, row by row.
  std::vector<std::string> ShownCalls() const;

  std::function<PartialLogCalls(const std::string& fragment, const std::string& band, const std::string& mode)>
      LogCalls;
  std::function<void(const std::string& call)> OnTakeCall;
  std::function<void()> OnEscape;
  // Ctrl+Up and Ctrl+Down: the main window's band up and down.
  std::function<void(bool up)> OnBandStep;
  // The window was closed: its toolbar button goes up.
  std::function<void()> OnClosed;

  TCallsGrid* sgCalls;
  TMasterCallDB MasterCallDB1;

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void changeEvent(QEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  int Columns() const;
  void TakeSelected();
  // The window's own keys, seen before the grid's; true when used.
  bool HandleKey(QKeyEvent* event);

  std::string lastPartial_, lastBand_, lastMode_;
  std::vector<std::string> logMatches_;
  // Kept between refreshes for their room: the database's calls found, and
  // the logged and not valid calls sorted byte by byte.
  std::vector<std::string_view> found_, inLog_, notValid_;
  std::array<TColor, 4> colors_{0xFFFFFF, 0, 0x0000FF, 0x808080};  // background, log, log not valid, database
  QFont font_;
  int columns_ = 1;
  LaterCaption* caption_;
};

}  // namespace quorva
