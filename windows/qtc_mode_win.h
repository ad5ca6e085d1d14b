#pragma once
// "QTC mode": in RTTY the operator says whether he sends or receives this group.
#include <QDialog>
#include <QPushButton>

namespace quorva {

class TQTCModeWin : public QDialog {
  Q_OBJECT
 public:
  enum Choice { Cancel = 0, Send = 1, Receive = 2 };
  explicit TQTCModeWin(QWidget* parent = nullptr);
  // Shows the window modally; Esc gives Cancel.
  Choice Ask();

  QPushButton* bSend;
  QPushButton* bReceive;
  QPushButton* bCancel;
};

}  // namespace quorva
