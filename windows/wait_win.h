#pragma once
// "Please wait...": a plain box shown, not modally, while a long operation
// runs on the user-interface thread.
#include <QDialog>
#include <string>

class QLabel;

namespace quorva {

class TWaitWin : public QDialog {
  Q_OBJECT
 public:
  explicit TWaitWin(QWidget* parent = nullptr);

  // Puts the text up, centred on the screen, and paints it at once: the
  // operation that follows keeps the event loop busy.
  void ShowText(const std::string& text);

  QLabel* Label1;
};

}  // namespace quorva
