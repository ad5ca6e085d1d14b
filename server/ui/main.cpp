#include <QApplication>

#include "server/core/descriptor_limit.h"
#include "server/ui/server_main_form.h"

int main(int argc, char** argv) {
  // Every station and synchronisation holds a descriptor; the default soft
  // limit is far below what the system allows.
  quorva::RaiseDescriptorLimit();
  QApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("Quorva Server"));
  quorva::TServerMainForm form;
  form.show();
  return app.exec();
}
