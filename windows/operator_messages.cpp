#include "desk/operator_messages.h"

#include <QApplication>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>

#include "windows/typed_ahead_keys.h"

namespace quorva {

namespace {
// A box belongs to the window the operator is in, so that closing it gives
// that window the keyboard back rather than the window the boxes were set up with.
// A box just answered may still count as active until the keyboard is back.
QWidget* Owner(QWidget* fallback) {
  QWidget* active = QApplication::activeWindow();
  return active && active->isVisible() ? active : fallback;
}
}  // namespace

// Keys the operator typed ahead never answer a box: after an error they are
// dropped, after a question answered Yes they go on where they were typed.
void DialogMessages::Error(const std::string& text) {
  AskGuardingTypedAhead(QMessageBox::Critical, QApplication::applicationName(), QString::fromStdString(text),
                        QMessageBox::Ok, QMessageBox::NoButton, Owner(parent_), {});
}

bool DialogMessages::Confirm(const std::string& text) {
  return AskGuardingTypedAhead(QMessageBox::Question, QApplication::applicationName(), QString::fromStdString(text),
                               QMessageBox::Yes | QMessageBox::No, QMessageBox::NoButton, Owner(parent_),
                               [](QMessageBox::StandardButton b) { return b == QMessageBox::Yes; }) == QMessageBox::Yes;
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
