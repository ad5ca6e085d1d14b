#pragma once
// One event loop for all platform tests (no windows needed).
#include <QCoreApplication>

namespace quorva::test {
inline QCoreApplication& CoreApp() {
  if (auto* app = QCoreApplication::instance()) return *app;
  static int argc = 1;
  static char name[] = "quorva-platform-test";
  static char* argv[] = {name, nullptr};
  // Never destroyed: tearing Qt down during static destruction crashes.
  static QCoreApplication* app = new QCoreApplication(argc, argv);
  return *app;
}
}  // namespace quorva::test
