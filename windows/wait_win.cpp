#include "windows/wait_win.h"

#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <QVBoxLayout>

namespace quorva {

TWaitWin::TWaitWin(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint) {
  setObjectName(QStringLiteral("WaitWin"));
  setWindowTitle(QStringLiteral("Please wait..."));
  setModal(false);
  Label1 = new QLabel(QStringLiteral("Please wait"), this);
  Label1->setObjectName(QStringLiteral("Label1"));
  Label1->setAlignment(Qt::AlignCenter);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(Label1);
  layout->setSizeConstraint(QLayout::SetFixedSize);
}

void TWaitWin::ShowText(const std::string& text) {
  Label1->setText(QString::fromStdString(text));
  adjustSize();
  if (const QScreen* screen = QGuiApplication::primaryScreen()) {
    QRect r = frameGeometry();
    r.moveCenter(screen->availableGeometry().center());
    move(r.topLeft());
  }
  show();
  raise();
  repaint();
}

}  // namespace quorva
