#include <QApplication>

#include "server/ui/server_main_form.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("Quorva Server"));
  quorva::TServerMainForm form;
  form.show();
  return app.exec();
}
