#include "desk/operator_messages.h"

#include <QApplication>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>

namespace quorva {

namespace {
// A box belongs to the window the operator is in, so that closing it gives
// that window the keyboard back rather than the window the boxes were set up with.
QWidget* Owner(QWidget* fallback) {
  QWidget* active = QApplication::activeWindow();
  return active ? active : fallback;
}
}  // namespace

void DialogMessages::Error(const std::string& text) {
  QMessageBox::critical(Owner(parent_), QApplication::applicationName(), QString::fromStdString(text));
}

bool DialogMessages::Confirm(const std::string& text) {
  return QMessageBox::question(Owner(parent_), QApplication::applicationName(), QString::fromStdString(text),
                               QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes;
}

std::optional<std::string> DialogMessages::Input(const std::string& caption, const std::string& prompt) {
  bool ok = false;
  const QString text = QInputDialog::getText(Owner(parent_), QString::fromStdString(caption), QString::fromStdString(prompt),
                                             QLineEdit::Normal, QString(), &ok);
  if (!ok) return std::nullopt;
  return text.toStdString();
}

std::optional<std::string> DialogMessages::MaskedInput(const std::string& caption, const std::string& prompt,
                                                       const std::string& inputMask) {
  QInputDialog dialog(Owner(parent_));
  dialog.setWindowTitle(QString::fromStdString(caption));
  dialog.setLabelText(QString::fromStdString(prompt));
  dialog.setInputMode(QInputDialog::TextInput);
  if (QLineEdit* edit = dialog.findChild<QLineEdit*>()) edit->setInputMask(QString::fromStdString(inputMask));
  if (dialog.exec() != QDialog::Accepted) return std::nullopt;
  return dialog.textValue().toStdString();
}

}  // namespace quorva
