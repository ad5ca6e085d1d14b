/*
 * Lists the calls that contain a partial callsign in a grid: log calls first, marked when invalid,
 * then database calls not already in the log. UpdateCalls keeps the last partial, band and mode,
 * so "%" for any of them reuses the stored one; colour changes and resizes redraw that way. Keys
 * on the grid and double clicks go to the owner through the callbacks OnTakeCall, OnEscape and
 * OnBandStep.
 */
#include "windows/master_dat_win.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QVBoxLayout>
#include <algorithm>
#include <string_view>

#include "engine/codepoints.h"
#include "windows/calls_grid.h"
#include "windows/entry_widgets.h"
#include "windows/qt_convert.h"

namespace quorva {

// The grid stays disabled until the window is activated (see changeEvent). The event filter routes
// the grid's key presses through HandleKey. The empty partial leaves the grid with no calls.
TMasterDatWin::TMasterDatWin(QWidget* parent) : QWidget(parent, Qt::Tool) {
  setObjectName("MasterDatWin");
  setWindowTitle("Calls");
  caption_ = new LaterCaption(this);
  sgCalls = new TCallsGrid(this);
  sgCalls->setEnabled(false);
  sgCalls->installEventFilter(this);
  sgCalls->OnDoubleClick = [this] { TakeSelected(); };
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(sgCalls);
  resize(4 * TCallsGrid::kCellWidth + 2, 10 * TCallsGrid::kCellHeight);
  UpdateCalls("", "", "");
}

void TMasterDatWin::LoadDatabase(const std::string& fileName) {
  std::string error;
  // The load error text is dropped.
  MasterCallDB1.LoadFromFile(fileName, error);  // a missing database just finds nothing
}

void TMasterDatWin::ApplyColors(const ProgramOptions& options) {
  // Colour settings 6 to 9 become the grid's looks. The "%" arguments then redraw with the stored
  // partial, band and mode.
  colors_ = {options.ColorSettings[6], options.ColorSettings[7], options.ColorSettings[8], options.ColorSettings[9]};
  font_ = ToQFont(options.FontSettings[4]);
  UpdateCalls("%", "%", "%");
}

namespace {

// Sorts calls byte by byte as std::sort would, at the cost of a check when
// they are sorted already (a database made from a sorted list gives its calls
// so, but for the odd one added at its end); true when they were.
bool SortCalls(std::vector<std::string_view>& calls) {
  // Example: {"A","C","E","B"} stops at "B". The tail is sorted and merged into A,B,C,E, and the
  // result is false.
  const auto unsorted = std::is_sorted_until(calls.begin(), calls.end());
  if (unsorted == calls.end()) return true;
  std::sort(unsorted, calls.end());
  std::inplace_merge(calls.begin(), unsorted, calls.end());
  return false;
}

}  // namespace

// The 2 pixels match the constructor's extra width, so a width of 4 cells plus 2 gives 4 columns.
// A narrow window still gets one column.
int TMasterDatWin::Columns() const { return std::max(1, (sgCalls->width() - 2) / sgCalls->columnWidth()); }

void TMasterDatWin::UpdateCalls(const std::string& Partial, const std::string& Band, const std::string& Mode) {
  sgCalls->SetLooks(ToQColor(colors_[0]), {ToQColor(colors_[1]), ToQColor(colors_[2]), ToQColor(colors_[3])}, font_);
  // "%" leaves the stored value as it was.
  if (Partial != "%") lastPartial_ = Partial;
  if (Band != "%") lastBand_ = Band;
  if (Mode != "%") lastMode_ = Mode;

  std::vector<TCallsGrid::Cell> shown;
  logMatches_.clear();
  // A partial of fewer than two code points shows no calls, but the caption still reads "Calls
  // (0)".
  if (CpLength(lastPartial_) > 1) {
    // Views into the database, valid until its next search: the calls are
    // copied once, into the cells shown.
    found_.clear();
    MasterCallDB1.Search(lastPartial_, found_);
    SortCalls(found_);
    std::vector<std::string> invalid;
    if (LogCalls) {
      PartialLogCalls log = LogCalls(lastPartial_, lastBand_, lastMode_);
      logMatches_ = std::move(log.Calls);
      invalid = std::move(log.Invalid);
    }
    // Membership by walking sorted lists side by side rather than by hash
    // sets: the log's list is sorted already unless it holds lower case.
    notValid_.assign(invalid.begin(), invalid.end());
    SortCalls(notValid_);
    inLog_.assign(logMatches_.begin(), logMatches_.end());
    const bool logSorted = SortCalls(inLog_);
    shown.reserve(logMatches_.size() + found_.size());
    auto invalidAt = notValid_.cbegin();
    for (const std::string& call : logMatches_) {
      bool member;
      // Log calls come in sorted order here, so invalidAt only moves forward; when they are not
      // sorted, each call is looked up in notValid_ by binary search instead.
      if (logSorted) {
        int d = 1;
        while (invalidAt != notValid_.cend() && (d = invalidAt->compare(call)) < 0) ++invalidAt;
        member = d == 0;
      } else {
        member = std::binary_search(notValid_.cbegin(), notValid_.cend(), std::string_view(call));
      }
      shown.push_back({call, member ? TCallsGrid::Look::LogInvalid : TCallsGrid::Look::Log});
    }
    // Both lists are sorted, so one forward walk finds each database call that is also in the log.
    // Such a call is skipped, since its log cell already shows it. An empty log list leaves d at
    // 1, so every database call is shown.
    auto logged = inLog_.cbegin();
    for (std::string_view call : found_) {
      int d = 1;
      while (logged != inLog_.cend() && (d = logged->compare(call)) < 0) ++logged;
      if (d != 0) shown.push_back({std::string(call), TCallsGrid::Look::Database});
    }
  }

  caption_->Set(QString("Calls (%1)").arg(shown.size()));
  // Stored so that resizeEvent rebuilds only when the column count changes.
  columns_ = Columns();
  sgCalls->SetCells(std::move(shown), columns_);
}

std::vector<std::string> TMasterDatWin::ShownCalls() const {
  std::vector<std::string> calls;
  // Cells are read row by row, and empty cells (the padding of the last row) are left out.
  for (int r = 0; r < sgCalls->rowCount(); ++r)
    for (int c = 0; c < sgCalls->columnCount(); ++c)
      if (const QString call = sgCalls->Text(r, c); !call.isEmpty()) calls.push_back(call.toStdString());
  return calls;
}

void TMasterDatWin::TakeSelected() {
  const QString call = sgCalls->Text(sgCalls->currentRow(), sgCalls->currentColumn());
  // An empty cell takes nothing.
  if (!call.isEmpty() && OnTakeCall) OnTakeCall(call.toStdString());
}

bool TMasterDatWin::HandleKey(QKeyEvent* event) {
  const auto mods = event->modifiers();
  switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
      TakeSelected();
      return true;
    case Qt::Key_Escape:
      if (OnEscape) OnEscape();
      return true;
    case Qt::Key_F4:
      // Alt+F4 is swallowed, so only the close button closes the window. Plain F4 goes on.
      return (mods & Qt::AltModifier) != 0;  // the window stays until its button closes it
    case Qt::Key_Up:
    case Qt::Key_Down:
      // Plain arrows move within the grid; with Ctrl they step the band, and Up passes true.
      if (!(mods & Qt::ControlModifier)) return false;
      if (OnBandStep) OnBandStep(event->key() == Qt::Key_Up);
      return true;
    default:
      return false;
  }
}

void TMasterDatWin::keyPressEvent(QKeyEvent* event) {
  if (!HandleKey(event)) QWidget::keyPressEvent(event);
}

bool TMasterDatWin::eventFilter(QObject* watched, QEvent* event) {
  if (watched == sgCalls && event->type() == QEvent::KeyPress && HandleKey(static_cast<QKeyEvent*>(event)))
    return true;
  return QWidget::eventFilter(watched, event);
}

void TMasterDatWin::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  if (Columns() != columns_) UpdateCalls("%", "%", "%");
}

void TMasterDatWin::changeEvent(QEvent* event) {
  QWidget::changeEvent(event);
  if (event->type() != QEvent::ActivationChange) return;
  // Activation puts the keyboard on the first cell. Deactivation disables the grid again.
  if (isActiveWindow()) {
    sgCalls->setEnabled(true);
    sgCalls->setFocus();
    sgCalls->setCurrentCell(0, 0);
  } else {
    sgCalls->setEnabled(false);
  }
}

void TMasterDatWin::closeEvent(QCloseEvent* event) {
  QWidget::closeEvent(event);
  // Runs after the base class has handled the close.
  if (OnClosed) OnClosed();
}

}  // namespace quorva
