#include <QApplication>

#include "windows/main_form.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("Quorva "));
  quorva::TMainForm main;
  main.show();
  return app.exec();
}
