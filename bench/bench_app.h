#pragma once
// The one QApplication of a benchmark program (offscreen unless the caller
// set a platform), made by whichever benchmark needs it first.
#include <QApplication>
#include <cstdlib>

namespace quorva::bench {

inline QApplication& App() {
  if (auto* app = qobject_cast<QApplication*>(QCoreApplication::instance())) return *app;
  static int argc = 1;
  static char name[] = "quorva-bench";
  static char* argv[] = {name, nullptr};
  static QApplication* app = [] {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    return new QApplication(argc, argv);  // never destroyed, as Qt cannot be torn down at exit
  }();
  return *app;
}

}  // namespace quorva::bench
