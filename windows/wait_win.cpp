/*
 * Builds and drives the wait box: the constructor stacks a centred label over a hidden progress
 * bar in a fixed-size layout, ShowText resets the bar and recentres the box on the primary screen,
 * and SetProgress maps done of total onto a 0–1000 scale, showing the bar on its first call.
 */
#include "windows/wait_win.h"

#include <QGuiApplication>
#include <QLabel>
#include <QProgressBar>
#include <QScreen>
#include <QVBoxLayout>
#include <algorithm>

namespace quorva {

TWaitWin::TWaitWin(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint) {
  setObjectName(QStringLiteral("WaitWin"));
  setWindowTitle(QStringLiteral("Please wait..."));
  setModal(false);
  Label1 = new QLabel(QStringLiteral("Please wait"), this);
  Label1->setObjectName(QStringLiteral("Label1"));
  Label1->setAlignment(Qt::AlignCenter);
  // Wide enough for the whole title beside the title bar's buttons, however
  // short the text.
  Label1->setMinimumWidth(std::max(280, fontMetrics().horizontalAdvance(windowTitle()) * 2 + 160));
  Progress = new QProgressBar(this);
  Progress->setObjectName(QStringLiteral("Progress"));
  Progress->setTextVisible(true);
  Progress->hide();
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(Label1);
  layout->addWidget(Progress);
  layout->setSizeConstraint(QLayout::SetFixedSize);
}

void TWaitWin::ShowText(const std::string& text) {
  Label1->setText(QString::fromStdString(text));
  Progress->hide();
  Progress->setValue(0);
  // Resizes before centring, so frameGeometry below holds the size that fits the new text.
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

void TWaitWin::SetProgress(std::size_t done, std::size_t total) {
  // Counts beyond an int are shown in proportion.
  const int range = 1000;
  Progress->setRange(0, range);
  // Example: 3 of 8 gives 3*1000/8 = 375; done above total is capped at total, and total 0 shows a
  // full bar.
  Progress->setValue(total == 0 ? range : static_cast<int>(std::min(done, total) * range / total));
  if (Progress->isHidden()) {
    Progress->show();
    // Grows the box to make room for the bar.
    adjustSize();
  }
}

}  // namespace quorva
