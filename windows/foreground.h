#pragma once
#include <QWidget>

namespace quorva {

// Brings the window to the front and gives it the keyboard, also when it was
// minimized or hidden behind another program's window.
inline void ForceForegroundWindow(QWidget* w) {
  if (!w) return;
  if (w->isMinimized()) w->setWindowState(w->windowState() & ~Qt::WindowMinimized);
  w->show();
  w->raise();
  w->activateWindow();
}

}  // namespace quorva
