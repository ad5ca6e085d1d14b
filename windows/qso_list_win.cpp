/*
 * Shows the log in a single-selection table view, through a QSOListModel over ctx_.LogQSOs. The
 * host reports log changes through ShowQSO, ShowChangedRows and LogReloaded, and the model adds or
 * repaints only the rows concerned. Editing runs TEditQSOWin on the selected record and then
 * repaints every row. Deleting asks for confirmation, checks the log file, deletes on the team
 * server in network mode, removes the record from memory and file, and then rescores and refreshes
 * the totals. Enter and Ctrl+Delete on the grid reach the same handlers as the menu, and every
 * hide stores column widths and placement.
 */
#include "windows/qso_list_win.h"

#include <QAction>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMenu>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

#include "contests/rescore.h"
#include "engine/log_edit.h"
#include "engine/translate.h"
#include "windows/edit_qso_win.h"
#include "windows/form_persist.h"
#include "windows/log_grid_support.h"
#include "desk/operator_messages.h"
#include "windows/qso_list_model.h"
#include "desk/team_link.h"

namespace quorva {
namespace {
constexpr int kPlacement = kPlaceState | kPlacePosition | kPlaceSize;
const std::string kSection = "QSOListWin";
}  // namespace

TQSOListWin::TQSOListWin(LogWindowsContext& ctx, QWidget* parent) : QWidget(parent), ctx_(ctx) {
  setObjectName(QString::fromStdString(kSection));
  setWindowFlag(Qt::Window);
  setWindowTitle("Contest QSO list");

  model_ = new QSOListModel(ctx_.LogQSOs, this);
  sgQSOList_ = new QTableView(this);
  sgQSOList_->setObjectName("sgQSOList");
  sgQSOList_->setModel(model_);
  sgQSOList_->setSelectionBehavior(QAbstractItemView::SelectRows);
  sgQSOList_->setSelectionMode(QAbstractItemView::SingleSelection);
  sgQSOList_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  sgQSOList_->setTextElideMode(Qt::ElideRight);
  sgQSOList_->setWordWrap(false);
  sgQSOList_->verticalHeader()->hide();
  // Rows of one height: the view never measures the contents of a long log.
  sgQSOList_->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  sgQSOList_->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
  sgQSOList_->horizontalHeader()->setStretchLastSection(false);
  sgQSOList_->setContextMenuPolicy(Qt::CustomContextMenu);
  // Key presses on the grid reach eventFilter first, where Enter edits and Ctrl+Delete deletes.
  sgQSOList_->installEventFilter(this);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(sgQSOList_);

  popup_ = new QMenu(this);
  popup_->setObjectName("PopupMenu1");
  editAction_ = popup_->addAction("Edit QSO");
  editAction_->setObjectName("EditQSO1");
  editAction_->setShortcut(QKeySequence(Qt::Key_Return));
  deleteAction_ = popup_->addAction("Delete QSO");
  deleteAction_->setObjectName("DeleteQSO1");
  deleteAction_->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Delete));
  connect(editAction_, &QAction::triggered, this, [this] { sgQSOList1DblClick(); });
  connect(deleteAction_, &QAction::triggered, this, [this] { DeleteQSO1Click(); });
  connect(sgQSOList_, &QWidget::customContextMenuRequested, this,
          [this](const QPoint& at) { popup_->popup(sgQSOList_->viewport()->mapToGlobal(at)); });
  connect(sgQSOList_, &QAbstractItemView::doubleClicked, this, [this] { sgQSOList1DblClick(); });

  editQSOWin_ = new TEditQSOWin(ctx_, this);

  resize(720, 300);
  RestoreColumnWidths(ctx_.QuorvaIni, kSection, *sgQSOList_);
  RestoreFormPlacement(ctx_.QuorvaIni, *this, kPlacement);
  // Starts on the last row: the newest contact, or the placeholder row of an empty log.
  SelectRow(model_->rowCount() - 1);
}

TQSOListWin::~TQSOListWin() = default;

void TQSOListWin::SelectRow(int row) {
  const int rows = model_->rowCount();
  if (rows == 0) return;
  // A row past either end is pulled to the nearest valid row; for example, -1 selects row 0.
  row = std::clamp(row, 0, rows - 1);
  const QModelIndex at = model_->index(row, 0);
  sgQSOList_->setCurrentIndex(at);
  sgQSOList_->scrollTo(at);
}

int TQSOListWin::SelectedIndex() const {
  const int row = sgQSOList_->currentIndex().row();
  // The placeholder row of an empty log is row 0 while LogRows() is 0, so it gives -1.
  return row >= 0 && row < model_->LogRows() && static_cast<std::size_t>(row) < ctx_.LogQSOs.size() ? row : -1;
}

// A row already in the grid is repainted. Otherwise, appended records become rows now or, if the
// log has not grown yet, in a deferred Sync.
void TQSOListWin::ShowQSO(const TQSOData&, int Row) {
  if (Row >= 0 && Row < model_->LogRows()) {
    model_->RowChanged(Row);
    SelectRow(Row);
    return;
  }
  if (model_->Sync()) {
    SelectRow(Row >= 0 ? Row : model_->LogRows() - 1);
    return;
  }
  // The caller shows the contact before committing it: the row follows once
  // the event loop runs again, if the contact reached the log by then.
  if (!syncPending_) {
    // syncPending_ lets several calls made before the next event-loop pass share one deferred
    // Sync.
    syncPending_ = true;
    QTimer::singleShot(0, this, &TQSOListWin::SyncAppended);
  }
}

void TQSOListWin::ShowChangedRows(const std::vector<int>& Rows) {
  if (Rows.empty()) return;
  for (int row : Rows) model_->RowChanged(row);
  SelectRow(Rows.back());
}

void TQSOListWin::SyncAppended() {
  syncPending_ = false;
  if (model_->Sync()) SelectRow(model_->LogRows() - 1);
}

void TQSOListWin::LogReloaded() {
  model_->Reset();
  SelectRow(model_->rowCount() - 1);
}

bool TQSOListWin::EditAt(int index) {
  // A false result from EditQSO means nothing was saved, and the grid is left untouched.
  if (!editQSOWin_->EditQSO(index)) return false;
  // The totals rebuild after an edit may have rewritten other rows' multipliers.
  model_->AllChanged();
  // The selection moves to the index the editor reports for the saved contact.
  SelectRow(editQSOWin_->SavedIndex());
  return true;
}

void TQSOListWin::sgQSOList1DblClick() {
  const int index = SelectedIndex();
  if (index >= 0) EditAt(index);
}

bool TQSOListWin::EditQSORecord(const TQSOData& QSO) {
  // Only the first record with the same QSOId is edited.
  for (std::size_t i = 0; i < ctx_.LogQSOs.size(); ++i)
    if (ctx_.LogQSOs[i].QSOId == QSO.QSOId) return EditAt(static_cast<int>(i));
  return false;
}

bool TQSOListWin::DeleteQSOAt(int Index) {
  if (Index < 0 || static_cast<std::size_t>(Index) >= ctx_.LogQSOs.size()) return false;
  // Rows for records the grid does not show yet are added first. SelectRow can then reach Index
  // before the common delete path reads the selection.
  model_->Sync();
  SelectRow(Index);
  return DeleteQSO1Click();
}

bool TQSOListWin::DeleteQSO1Click() {
  const int index = SelectedIndex();
  if (index < 0) return false;
  // Each refusal below returns false before anything in memory or on disk is touched: the
  // confirmation, the log file check and, in network mode, the delete on the team server.
  if (!ctx_.Messages.Confirm(Translate("Are you sure?"))) return false;
  // A log file changed behind our back is not written anew without the
  // contact: the contact stays, and the write-back of the log is offered.
  if (const LogIoResult held = ConfirmLogFile(ctx_.LogFileName); !held) {
    ctx_.Messages.Error(Translate("The contact was not deleted:") + " " + held.error);
    return false;
  }
  if (ctx_.Team.NetworkMode()) {
    if (!ctx_.Team.Connected()) {
      ctx_.Messages.Error(Translate("You must connect to server for delete operation!"));
      return false;
    }
    if (!ctx_.Team.NetDeleteQSO(ctx_.LogQSOs[static_cast<std::size_t>(index)])) {
      ctx_.Messages.Error(Translate("Network problem. Reconnect to server ant retry delete operation!"));
      return false;
    }
  }

  // The grid is disabled while the record is removed and the totals are rebuilt. It is enabled
  // again on both the failure path and the success path.
  sgQSOList_->setEnabled(false);
  // The call is copied before removal, because the record it comes from is gone afterwards.
  const std::string removedCall = ctx_.LogQSOs[static_cast<std::size_t>(index)].Call;
  LogIoResult removed =
      RemoveLogRecord(ctx_.LogQSOs, ctx_.Contest.Scoring.LogIndex, ctx_.LogFileName, static_cast<std::size_t>(index));
  if (!removed) {
    // The file could not be written anew: the log keeps the contact, in memory and on disk.
    sgQSOList_->setEnabled(true);
    ctx_.Messages.Error(removed.error);
    return false;
  }
  // The model drops the row as soon as the log has lost the record.
  model_->RowRemoved(index);
  LogIoResult rebuilt;
  if (const std::optional<ScoringContext> scoring = ctx_.Scoring()) {
    // A later contact of the call may have been its repeat: it scores again
    // as a rescoring scores it, and the totals follow.
    rebuilt = RescoreAfterRemove(*scoring, static_cast<std::size_t>(index), removedCall, ctx_.Rows);
    ctx_.Host.TotalsChanged();
  }
  // Every row is repainted, because the rescoring may have changed the points or multipliers of
  // other contacts.
  model_->AllChanged();
  SelectRow(index);
  sgQSOList_->setEnabled(true);
  sgQSOList_->setFocus();
  ctx_.Host.NextSentExchange();
  // A rescoring error is reported, but the contact has already been removed, so true is still
  // returned.
  if (!rebuilt) ctx_.Messages.Error(rebuilt.error);
  return true;
}

void TQSOListWin::ApplyColors(const ProgramOptions& options) { ApplyListColors(*sgQSOList_, options); }

void TQSOListWin::StoreSettings() {
  IniFile::Batch batch(ctx_.QuorvaIni);  // one save for the window
  StoreColumnWidths(ctx_.QuorvaIni, kSection, *sgQSOList_);
  StoreFormPlacement(ctx_.QuorvaIni, *this, kPlacement);
}

bool TQSOListWin::eventFilter(QObject* watched, QEvent* event) {
  if (watched == sgQSOList_ && event->type() == QEvent::KeyPress) {
    const auto& key = static_cast<const QKeyEvent&>(*event);
    // HandleLogWindowKey gets first pick of each key; only the keys it leaves are handled here.
    if (HandleLogWindowKey(key, ctx_.Host)) return true;
    const auto mods = key.modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::ShiftModifier);
    // Only plain Enter edits; with Ctrl, Alt or Shift held, the key goes on to the grid.
    if ((key.key() == Qt::Key_Return || key.key() == Qt::Key_Enter) && mods == Qt::NoModifier) {
      sgQSOList1DblClick();
      return true;
    }
    if (key.key() == Qt::Key_Delete && mods == Qt::ControlModifier) {
      DeleteQSO1Click();
      return true;
    }
  }
  return QWidget::eventFilter(watched, event);
}

void TQSOListWin::keyPressEvent(QKeyEvent* event) {
  if (HandleLogWindowKey(*event, ctx_.Host)) return;
  QWidget::keyPressEvent(event);
}

void TQSOListWin::closeEvent(QCloseEvent* event) {
  // The host is told before the window closes.
  ctx_.Host.LogWindowClosed();
  QWidget::closeEvent(event);
}

void TQSOListWin::hideEvent(QHideEvent* event) {
  // Settings are stored on every hide, which also covers closing.
  StoreSettings();
  QWidget::hideEvent(event);
}

}  // namespace quorva
