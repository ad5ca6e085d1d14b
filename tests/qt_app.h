#pragma once
// One QApplication for all window tests of a test program (offscreen platform).
#include <QApplication>

namespace quorva::test {
inline QApplication& App() {
  static int argc = 1;
  static char name[] = "quorva-test";
  static char* argv[] = {name, nullptr};
  // Never destroyed: tearing Qt down during static destruction crashes.
  static QApplication* app = new QApplication(argc, argv);
  return *app;
}
}  // namespace quorva::test
