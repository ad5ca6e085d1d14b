#pragma once
// "Previous QSO": the earlier contacts with the call being typed. Contests
// without tours show a fixed matrix, one row per band and mode; contests with
// tours a plain list. The listing also fills PrevQSOs, which the exchange
// prediction and the points rules read.
#include <QWidget>
#include <optional>
#include <string>

#include "desk/log_views.h"
#include "desk/previous_contacts.h"

class QTableView;

namespace quorva {

class LaterCaption;
class PrevQSOModel;

class TPrevQSOWin : public QWidget, public PrevQSOView {
  Q_OBJECT
 public:
  // list edits the contact of a double-clicked row; ctx and list must outlive the window.
  TPrevQSOWin(LogWindowsContext& ctx, QSOListView& list, QWidget* parent = nullptr);
  ~TPrevQSOWin() override;

  void ShowPrevious(const std::string& Call) override;
  void ClearList() override;
  // "Find qso": every contact whose call matches the mask ("*" and "?",
  // letter case ignored), one row each with its call, also into PrevQSOs.
  void ShowMatches(const std::string& mask);
  void ApplyColors(const ProgramOptions& options);
  // Double click: edits the contact of the row, then lists LastCall again.
  void sgPrevQSODblClick(int row);
  void StoreSettings();

  const std::string& LastCall() const { return LastCall_; }
  QTableView* Grid() const { return sgPrevQSO_; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void hideEvent(QHideEvent* event) override;

 private:
  PreviousLayout Layout() const;
  void ShowCallColumn(bool shown);
  void SetTitle(const std::string& title);

  LogWindowsContext& ctx_;
  QSOListView& list_;
  PrevQSOModel* model_;
  QTableView* sgPrevQSO_;
  LaterCaption* caption_;
  std::string LastCall_;
  std::optional<std::string> lastMask_;  // the listing shows the matches of this mask
};

}  // namespace quorva
