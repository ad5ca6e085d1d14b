#pragma once
// "Contest QSO list": the whole log, one contact per row, where the operator
// corrects contacts (through the contact editor) and removes them. Removing
// one writes the log file anew (the previous file kept as ".old") and
// rebuilds every total from the log.
#include <QWidget>

#include "desk/log_views.h"

class QAction;
class QMenu;
class QTableView;

namespace quorva {

class QSOListModel;
class TEditQSOWin;

class TQSOListWin : public QWidget, public QSOListView {
  Q_OBJECT
 public:
  // Shows the log as it is; ctx must outlive the window.
  explicit TQSOListWin(LogWindowsContext& ctx, QWidget* parent = nullptr);
  ~TQSOListWin() override;

  void ShowQSO(const TQSOData& QSO, int Row) override;
  void ShowChangedRows(const std::vector<int>& Rows) override;
  void LogReloaded() override;
  bool EditQSORecord(const TQSOData& QSO) override;
  bool DeleteQSOAt(int Index) override;

  void ApplyColors(const ProgramOptions& options);
  // Double click and "Edit QSO": the editor on the selected contact.
  void sgQSOList1DblClick();
  // "Delete QSO": removes the selected contact; true when it was removed.
  bool DeleteQSO1Click();
  // Column widths, position and size into "quorva.ini".
  void StoreSettings();

  // Element of LogQSOs in the selected row; -1 when none.
  int SelectedIndex() const;
  QTableView* Grid() const { return sgQSOList_; }
  TEditQSOWin* EditQSOWin() const { return editQSOWin_; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void hideEvent(QHideEvent* event) override;

 private:
  void SelectRow(int row);
  void SyncAppended();
  // Runs the editor on record index and shows the result; true when saved.
  bool EditAt(int index);

  LogWindowsContext& ctx_;
  QSOListModel* model_;
  QTableView* sgQSOList_;
  QMenu* popup_;
  QAction* editAction_;
  QAction* deleteAction_;
  TEditQSOWin* editQSOWin_;
  bool syncPending_ = false;
};

}  // namespace quorva
