#pragma once
// The keyboard in the program's own modal dialogs: each opens with it in its
// first field, in sight, and gives it back on closing to where it was; a
// closed choice box that is typed into opens its list first, so that letters
// typed in the belief that another field has the keyboard choose nothing unseen.
#include <QObject>
#include <QPointer>
#include <QWidget>
#include <map>

namespace quorva {

class DialogKeyboard final : public QObject {
 public:
  explicit DialogKeyboard(QObject* parent = nullptr) : QObject(parent) {}

  // The field a dialog opens with: the first in its tab order that takes
  // input (a button only when it has nothing else); null when none.
  static QWidget* FirstField(QWidget* dialog);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void Opened(QWidget* dialog);
  void Closed(QWidget* dialog);

  std::map<QWidget*, QPointer<QWidget>> before_;  // where the keyboard was when each dialog opened
};

}  // namespace quorva
