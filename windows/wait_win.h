#pragma once
// "Please wait...": a plain box shown, not modally, while a long operation
// runs. An operation that lets the event loop run between its pieces shows
// how far it has come in the bar under the text.
#include <QDialog>
#include <cstddef>
#include <string>

class QLabel;
class QProgressBar;

namespace quorva {

class TWaitWin : public QDialog {
  Q_OBJECT
 public:
  explicit TWaitWin(QWidget* parent = nullptr);

  // Puts the text up, centred on the screen, and paints it at once: an
  // operation that follows may keep the event loop busy. The bar is hidden
  // until SetProgress.
  void ShowText(const std::string& text);
  // done of total; the bar shows from the first call after ShowText.
  void SetProgress(std::size_t done, std::size_t total);

  QLabel* Label1;
  QProgressBar* Progress;
};

}  // namespace quorva
