/*
 * Builds the modal three-button choice. Each button maps to a Choice value through done(), so
 * exec() returns that value.
 */
#include "windows/qtc_mode_win.h"

#include <QHBoxLayout>

namespace quorva {

TQTCModeWin::TQTCModeWin(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("QTCModeWin"));
  setWindowTitle(QStringLiteral("QTC mode"));
  setModal(true);
  auto* row = new QHBoxLayout(this);
  bSend = new QPushButton(QStringLiteral("I want to &send QTC"), this);
  bSend->setObjectName(QStringLiteral("bSend"));
  bReceive = new QPushButton(QStringLiteral("I want to &receive QTC"), this);
  bReceive->setObjectName(QStringLiteral("bReceive"));
  bCancel = new QPushButton(QStringLiteral("Cancel"), this);
  bCancel->setObjectName(QStringLiteral("bCancel"));
  for (QPushButton* b : {bSend, bReceive, bCancel}) row->addWidget(b);
  // Enter picks sending by default.
  bSend->setDefault(true);
  connect(bSend, &QPushButton::clicked, this, [this] { done(Send); });
  connect(bReceive, &QPushButton::clicked, this, [this] { done(Receive); });
  connect(bCancel, &QPushButton::clicked, this, [this] { done(Cancel); });
}

TQTCModeWin::Choice TQTCModeWin::Ask() {
  const int r = exec();  // Esc rejects: Cancel
  // Any result other than Send or Receive, such as the 0 from a reject, becomes Cancel.
  return r == Send ? Send : r == Receive ? Receive : Cancel;
}

}  // namespace quorva
