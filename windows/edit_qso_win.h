#pragma once
// "Edit QSO": the modal contact editor. Save rewrites the one record in place
// in the log file, rebuilds the totals from the log and passes the change to
// the team when the station is connected. A record that cannot be written is
// reported and the editor stays open; memory and file keep the old contact.
#include <QDialog>
#include <string>

#include "desk/log_views.h"

class QComboBox;
class QDateEdit;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace quorva {

class TEditQSOWin : public QDialog {
  Q_OBJECT
 public:
  TEditQSOWin(LogWindowsContext& ctx, QWidget* parent = nullptr);

  // The modal editor on element Index of LogQSOs; true when the contact was saved.
  bool EditQSO(int Index);

  // The steps of EditQSO: fill the fields from record Index (false when there
  // is none), and Save.
  bool LoadQSO(int Index);
  void Button1Click();
  // Where the saved contact lies in LogQSOs; -1 before a save.
  int SavedIndex() const { return savedIndex_; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void hideEvent(QHideEvent* e) override;

 private:
  int FindRecord() const;

  LogWindowsContext& ctx_;
  int index_ = -1;
  std::string id_;  // QSOId of the record being edited
  int savedIndex_ = -1;

  QDateEdit* eDate_;
  QLineEdit* eTime_;
  QComboBox* cbMode_;
  QComboBox* cbBand_;
  QLineEdit* eCALL_;
  QLineEdit* eRST_S_;
  QLineEdit* eSent_;
  QLineEdit* eRst_R_;
  QLineEdit* eRcvd_;
  QPlainTextEdit* eNote_;
  QPushButton* Button1_;
  QPushButton* Button2_;
};

}  // namespace quorva
