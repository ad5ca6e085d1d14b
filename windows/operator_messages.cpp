#include "windows/operator_messages.h"

#include <QApplication>
#include <QMessageBox>

namespace quorva {

void DialogMessages::Error(const std::string& text) {
  QMessageBox::critical(parent_, QApplication::applicationName(), QString::fromStdString(text));
}

bool DialogMessages::Confirm(const std::string& text) {
  return QMessageBox::question(parent_, QApplication::applicationName(), QString::fromStdString(text),
                               QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes;
}

}  // namespace quorva
