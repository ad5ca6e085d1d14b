/*
 * Lists earlier contacts in a read-only table backed by PrevQSOModel, which holds row skeletons
 * and its own copies of the contacts they show. ShowPrevious builds either a band-by-mode matrix
 * or a plain list from CollectPreviousContacts, ShowMatches lists the logged contacts whose call
 * fits a mask, and ClearList restores the empty layout. All three pass through ShowRows, which
 * clears the selection whenever the model reports a change. lastMask_ records which listing is up,
 * so a double-click edit rebuilds the same one.
 */
#include "windows/prev_qso_win.h"

#include <QAbstractTableModel>
#include <QHeaderView>
#include <QKeyEvent>
#include <QTableView>
#include <QVBoxLayout>

#include "engine/codepage.h"
#include "engine/numbers.h"
#include "engine/text_utils.h"
#include "windows/entry_widgets.h"
#include "windows/form_persist.h"
#include "windows/log_grid_support.h"
#include "windows/qso_list_model.h"
#include "windows/qt_convert.h"

namespace quorva {
namespace {

constexpr int kPlacement = kPlaceState | kPlacePosition | kPlaceSize;
const std::string kSection = "PrevQSOWin";
// Equals the entries of kHeaders and kSamples; every column case in data lies below it.
constexpr int kColumns = 7;
// The call: shown after the time only in the listing of "Find qso", whose rows have different calls.
constexpr int kCallColumn = 6;
// A visual index for the header: the model keeps the call as its last column while the view shows
// it third.
constexpr int kCallPlace = 2;
const std::string kCaption = "Previous QSO";

}  // namespace

// The rows of the listing. A row remembers the contact it shows (a copy, so
// that later changes of the log cannot make it point elsewhere).
class PrevQSOModel final : public QAbstractTableModel {
 public:
  // With qso at -1 a row shows only its Band and Mode, which are empty in list layouts; otherwise
  // it shows the contact at that index of the model's copies.
  struct Row {
    std::string Band, Mode;  // the matrix skeleton
    int qso = -1;            // into qsos_; -1 for a row without a contact
    // Marks the single row of a cleared list layout, whose date cell then holds a space instead of
    // nothing.
    bool blankFirst = false;
    // The defaulted comparison lets Set compare whole row vectors first.
    bool operator==(const Row&) const = default;
  };

  explicit PrevQSOModel(QObject* parent) : QAbstractTableModel(parent) {}

  // Returns whether anything shown changed.
  bool Set(std::vector<Row> rows, std::vector<TQSOData> qsos) {
    // Most keys leave the listing as it was: then nothing is laid out or painted again.
    if (rows == rows_ && qsos == qsos_) return false;
    // A different row count is not sent as per-row changes; the whole model is reset.
    if (rows.size() != rows_.size()) {
      beginResetModel();
      rows_ = std::move(rows);
      qsos_ = std::move(qsos);
      endResetModel();
      return true;
    }
    // The same rows (the band and mode matrix of a contest keeps them for every
    // call): only the rows that show something else are painted again, and the
    // header is left alone.
    std::vector<int> changed;
    // Each row is compared with its old state through SameLook before the old copies are replaced.
    for (std::size_t i = 0; i < rows.size(); ++i)
      if (!SameLook(rows_[i], qsos_, rows[i], qsos)) changed.push_back(static_cast<int>(i));
    rows_ = std::move(rows);
    qsos_ = std::move(qsos);
    // Runs of consecutive rows share one signal: changed rows 1, 2, 3 and 7 give one dataChanged
    // for rows 1 to 3 and one for row 7.
    for (std::size_t i = 0; i < changed.size();) {
      std::size_t j = i;
      while (j + 1 < changed.size() && changed[j + 1] == changed[j] + 1) ++j;
      emit dataChanged(index(changed[i], 0), index(changed[j], kColumns - 1), {Qt::DisplayRole});
      i = j + 1;
    }
    return true;
  }
  // Gives null for a row out of range or a row without a contact; the pointer points into the
  // model's own copies and lasts only until the next Set.
  const TQSOData* QSOAt(int row) const {
    if (row < 0 || static_cast<std::size_t>(row) >= rows_.size() || rows_[row].qso < 0) return nullptr;
    return &qsos_[static_cast<std::size_t>(rows_[row].qso)];
  }

  // The table is flat: only the invalid root index has rows and columns.
  int rowCount(const QModelIndex& parent = {}) const override {
    return parent.isValid() ? 0 : static_cast<int>(rows_.size());
  }
  int columnCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : kColumns; }
  QVariant data(const QModelIndex& index, int role) const override {
    // Only display text is given; other roles and rows past the end give no value.
    if (role != Qt::DisplayRole || !index.isValid() || static_cast<std::size_t>(index.row()) >= rows_.size())
      return {};
    const Row& r = rows_[static_cast<std::size_t>(index.row())];
    // Rows with a contact fill all seven columns; the sent and received cells join report and
    // exchange with a space.
    if (const TQSOData* q = QSOAt(index.row())) {
      switch (index.column()) {
        case 0: return ToQ(LogDateText(q->QSODate));
        case 1: return ToQ(q->QSOTime);
        case 2: return ToQ(q->Band);
        case 3: return ToQ(q->Mode);
        case 4: return ToQ(q->RSTSent + " " + q->SentExch);
        case 5: return ToQ(q->RSTRcvd + " " + q->RcvdExch);
        case kCallColumn: return ToQ(q->Call);
      }
      return {};
    }
    // Rows without a contact show their skeleton in the band and mode columns and an empty string
    // everywhere else.
    switch (index.column()) {
      case 0: return r.blankFirst ? QStringLiteral(" ") : QString();
      case 2: return ToQ(r.Band);
      case 3: return ToQ(r.Mode);
    }
    return QString();
  }
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override {
    static const char* const kHeaders[kColumns] = {"Date", "Time", "Band", "Mode", "Sent", "Rcvd", "Call"};
    static const char* const kSamples[kColumns] = {"28-Dec-2026", "23:59",    "160m",       "RTTY",
                                                   "599 1234",    "599 1234", "UA9ABC/MM"};
    // For kWidthSampleRole each horizontal section gives its kSamples text; sections outside the
    // seven give no value.
    if (role == kWidthSampleRole && orientation == Qt::Horizontal)
      return section >= 0 && section < kColumns ? QString::fromLatin1(kSamples[section]) : QVariant();
    if (role != Qt::DisplayRole) return {};
    // Vertical sections are numbered from 1, though the constructor hides that header.
    if (orientation == Qt::Vertical) return section + 1;
    return section >= 0 && section < kColumns ? QString::fromLatin1(kHeaders[section]) : QVariant();
  }

 private:
  // Rows look alike when skeleton, blankFirst and having a contact all match and any contacts
  // compare equal; their contact indexes may differ.
  static bool SameLook(const Row& a, const std::vector<TQSOData>& aQSOs, const Row& b,
                       const std::vector<TQSOData>& bQSOs) {
    if (a.Band != b.Band || a.Mode != b.Mode || a.blankFirst != b.blankFirst || (a.qso < 0) != (b.qso < 0))
      return false;
    return a.qso < 0 || aQSOs[static_cast<std::size_t>(a.qso)] == bQSOs[static_cast<std::size_t>(b.qso)];
  }

  std::vector<Row> rows_;
  std::vector<TQSOData> qsos_;
};

namespace {

void ShowRows(PrevQSOModel& model, QTableView& view, std::vector<PrevQSOModel::Row> rows, std::vector<TQSOData> qsos) {
  // A changed listing has no row chosen, whether it was laid out anew or not.
  if (model.Set(std::move(rows), std::move(qsos))) view.selectionModel()->clear();
}

}  // namespace

TPrevQSOWin::TPrevQSOWin(LogWindowsContext& ctx, QSOListView& list, QWidget* parent)
    : QWidget(parent, Qt::Tool), ctx_(ctx), list_(list) {
  setObjectName(QString::fromStdString(kSection));
  setWindowTitle(ToQ(kCaption));
  caption_ = new LaterCaption(this);
  model_ = new PrevQSOModel(this);
  sgPrevQSO_ = new QTableView(this);
  sgPrevQSO_->setObjectName("sgPrevQSO");
  sgPrevQSO_->setModel(model_);
  sgPrevQSO_->setSelectionBehavior(QAbstractItemView::SelectRows);
  sgPrevQSO_->setSelectionMode(QAbstractItemView::SingleSelection);
  sgPrevQSO_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  sgPrevQSO_->setWordWrap(false);
  sgPrevQSO_->verticalHeader()->hide();
  sgPrevQSO_->verticalHeader()->setSectionResizeMode(QHeaderView::Interactive);
  sgPrevQSO_->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
  // Key presses in the grid reach eventFilter before the grid handles them.
  sgPrevQSO_->installEventFilter(this);
  // The selection shows only while the window is active.
  QPalette p = sgPrevQSO_->palette();
  p.setColor(QPalette::Inactive, QPalette::Highlight, p.color(QPalette::Inactive, QPalette::Base));
  p.setColor(QPalette::Inactive, QPalette::HighlightedText, p.color(QPalette::Inactive, QPalette::Text));
  sgPrevQSO_->setPalette(p);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(sgPrevQSO_);
  connect(sgPrevQSO_, &QAbstractItemView::doubleClicked, this,
          [this](const QModelIndex& at) { sgPrevQSODblClick(at.row()); });

  resize(330, 200);
  // The call column is placed third and hidden here; only ShowMatches shows it.
  sgPrevQSO_->horizontalHeader()->moveSection(kCallColumn, kCallPlace);
  sgPrevQSO_->setColumnHidden(kCallColumn, true);
  RestoreColumnWidths(ctx_.QuorvaIni, kSection, *sgPrevQSO_);
  RestoreFormPlacement(ctx_.QuorvaIni, *this, kPlacement);
  // Fills the grid with the current contest's layout before anything is typed.
  ClearList();
}

TPrevQSOWin::~TPrevQSOWin() = default;

PreviousLayout TPrevQSOWin::Layout() const {
  // The layout follows the current contest and the host's entry mode, so every listing asks for it
  // again.
  return PreviousContactLayout(ctx_.Contest.CurrentContest.get(), ctx_.Host.EntryMode());
}

void TPrevQSOWin::ShowPrevious(const std::string& Call) {
  // Clearing lastMask_ makes a double-click rebuild list this call again.
  LastCall_ = Call;
  lastMask_.reset();
  ShowCallColumn(false);
  TQSODataArr& prev = ctx_.PrevQSOs;
  const PreviousLayout layout = Layout();
  // Fills ctx_.PrevQSOs; in matrix layouts each entry of the result names the row of the contact
  // with the same index, while list layouts use only its count.
  const std::vector<int> at = CollectPreviousContacts(ctx_.LogQSOs, ctx_.Contest.Scoring.LogIndex, Call, layout, prev);
  std::vector<PrevQSOModel::Row> rows;
  // Rows come band by band with every mode inside each band: two bands and three modes give six
  // rows, the fourth being the second band's first mode.
  if (layout.Matrix) {
    for (const std::string& b : layout.Bands)
      for (const std::string& m : layout.Modes) rows.push_back({b, m});
    // A later contact on the same band and mode takes the row over.
    for (std::size_t i = 0; i < at.size(); ++i) rows[static_cast<std::size_t>(at[i])].qso = static_cast<int>(i);
  } else {
    // List layouts get one row per contact, in order, and one empty row when there are none.
    for (std::size_t i = 0; i < at.size(); ++i) rows.push_back({{}, {}, static_cast<int>(i)});
    if (rows.empty()) rows.emplace_back();
  }
  ShowRows(*model_, *sgPrevQSO_, std::move(rows), prev);
  SetTitle(kCaption + " - " + AnsiUpperCase(Call) + " (" + IntToStr(static_cast<long long>(prev.size())) + ")");
}

void TPrevQSOWin::ClearList() {
  std::vector<PrevQSOModel::Row> rows;
  // The cleared matrix keeps every band and mode row, so a later call in the same contest only
  // repaints rows.
  if (const PreviousLayout layout = Layout(); layout.Matrix) {
    for (const std::string& b : layout.Bands)
      for (const std::string& m : layout.Modes) rows.push_back({b, m});
  } else {
    // This row has blankFirst set, so it differs from the empty row of a call with no contacts.
    rows.push_back({{}, {}, -1, true});
  }
  // ctx_.PrevQSOs is left as it is.
  ShowRows(*model_, *sgPrevQSO_, std::move(rows), {});
  lastMask_.reset();
  ShowCallColumn(false);
  SetTitle(kCaption);
}

// Every key lists the contacts again: the window is told only what changed.
void TPrevQSOWin::ShowCallColumn(bool shown) {
  // setColumnHidden runs only when the current state is the wrong one, e.g. shown true while the
  // column is hidden.
  if (sgPrevQSO_->isColumnHidden(kCallColumn) == shown) sgPrevQSO_->setColumnHidden(kCallColumn, !shown);
}

void TPrevQSOWin::SetTitle(const std::string& title) { caption_->Set(ToQ(title)); }

void TPrevQSOWin::ShowMatches(const std::string& mask) {
  // The mask is uppercased once; lastMask_ keeps it as typed.
  const std::string upper = AnsiUpperCase(mask);
  TQSODataArr& prev = ctx_.PrevQSOs;
  // Emptied first, so contacts from an earlier listing never stay in PrevQSOs.
  prev.clear();
  std::vector<PrevQSOModel::Row> rows;
  std::vector<TQSOData> shown;
  for (const TQSOData& q : ctx_.LogQSOs) {
    // Contacts are tried in log order; each match is copied once for the model and once for
    // PrevQSOs.
    if (!IsWild(q.Call, upper, true)) continue;
    rows.push_back({{}, {}, static_cast<int>(shown.size())});
    shown.push_back(q);
    prev.push_back(q);
  }
  // No match still leaves one empty row, without blankFirst.
  if (rows.empty()) rows.emplace_back();
  ShowRows(*model_, *sgPrevQSO_, std::move(rows), std::move(shown));
  lastMask_ = mask;
  ShowCallColumn(true);
  SetTitle(kCaption + " - " + upper + " (" + IntToStr(static_cast<long long>(prev.size())) + ")");
  // Activating the window also lets the selection show, which the inactive palette hides.
  activateWindow();
  sgPrevQSO_->setFocus();
}

void TPrevQSOWin::sgPrevQSODblClick(int row) {
  // Rows without a contact are ignored.
  const TQSOData* q = model_->QSOAt(row);
  if (!q) return;
  const TQSOData shown = *q;  // the listing is rebuilt below
  list_.EditQSORecord(shown);
  // The listing the operator was in comes back, with the edit.
  if (lastMask_) {
    const std::string mask = *lastMask_;
    ShowMatches(mask);
  } else {
    ShowPrevious(LastCall_);
  }
}

void TPrevQSOWin::ApplyColors(const ProgramOptions& options) { ApplyListColors(*sgPrevQSO_, options, true); }

void TPrevQSOWin::StoreSettings() {
  IniFile::Batch batch(ctx_.QuorvaIni);  // one save for the window
  StoreColumnWidths(ctx_.QuorvaIni, kSection, *sgPrevQSO_);
  StoreFormPlacement(ctx_.QuorvaIni, *this, kPlacement);
}

bool TPrevQSOWin::eventFilter(QObject* watched, QEvent* event) {
  // Keys the log-window handler takes are consumed; all others go on to the grid.
  if (watched == sgPrevQSO_ && event->type() == QEvent::KeyPress &&
      HandleLogWindowKey(static_cast<const QKeyEvent&>(*event), ctx_.Host))
    return true;
  return QWidget::eventFilter(watched, event);
}

void TPrevQSOWin::keyPressEvent(QKeyEvent* event) {
  if (HandleLogWindowKey(*event, ctx_.Host)) return;
  QWidget::keyPressEvent(event);
}

void TPrevQSOWin::closeEvent(QCloseEvent* event) {
  ctx_.Host.PrevWindowClosed();
  QWidget::closeEvent(event);
}

void TPrevQSOWin::hideEvent(QHideEvent* event) {
  // Settings are stored on every hide, closing included.
  StoreSettings();
  QWidget::hideEvent(event);
}

}  // namespace quorva
