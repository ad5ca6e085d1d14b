#pragma once
// One QApplication for all window tests of a test program (offscreen platform).
#include <QApplication>
#include <QWidget>

namespace quorva::test {
inline QApplication& App() {
  static int argc = 1;
  static char name[] = "quorva-test";
  static char* argv[] = {name, nullptr};
  // Never destroyed: tearing Qt down during static destruction crashes.
  static QApplication* app = new QApplication(argc, argv);
  return *app;
}

// A window's caption once the events already posted are handled: the
// captions that follow the typing are written after the moment's events.
inline QString Caption(const QWidget& w) {
  QCoreApplication::sendPostedEvents();
  return w.windowTitle();
}
}  // namespace quorva::test
