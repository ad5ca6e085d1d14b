/*
 * A small tool window that lists the team frequency lines held in a shared TeamFreqList, in a
 * fixed-pitch font. UpdateFreq passes a line on to that list and then redraws the whole window. A
 * close runs the OnClosed callback, if one is set.
 */
#include "windows/freq_map_win.h"

#include <QCloseEvent>
#include <QListWidget>
#include <QVBoxLayout>

#include "windows/qt_convert.h"

namespace quorva {

TFreqMapWin::TFreqMapWin(TeamFreqList& freqs, QWidget* parent) : QWidget(parent, Qt::Tool), freqs_(freqs) {
  setObjectName(QStringLiteral("FreqMapWin"));
  setWindowTitle(QStringLiteral("Team freqs map"));
  lbFreqs = new QListWidget(this);
  lbFreqs->setObjectName(QStringLiteral("lbFreqs"));
  // The frequencies line up in a fixed-pitch font.
  QFont font(QStringLiteral("Monospace"));
  font.setStyleHint(QFont::TypeWriter);
  lbFreqs->setFont(font);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(lbFreqs);
  resize(220, 160);
  ShowFreqs();
}

TFreqMapWin::~TFreqMapWin() = default;

void TFreqMapWin::UpdateFreq(const std::string& line) {
  freqs_.Update(line);
  ShowFreqs();
}

void TFreqMapWin::ShowFreqs() {
  // The selection is remembered by its text, because clear() drops it. Where lines repeat, the
  // last match is the one selected, and a line whose text has changed comes back unselected.
  const QString current = lbFreqs->currentItem() ? lbFreqs->currentItem()->text() : QString();
  lbFreqs->clear();
  for (const std::string& line : freqs_.Lines()) {
    lbFreqs->addItem(ToQ(line));
    if (!current.isEmpty() && lbFreqs->item(lbFreqs->count() - 1)->text() == current)
      lbFreqs->setCurrentRow(lbFreqs->count() - 1);
  }
}

void TFreqMapWin::closeEvent(QCloseEvent* event) {
  QWidget::closeEvent(event);
  // Runs after Qt's own close handling, and only when a callback is set.
  if (OnClosed) OnClosed();
}

}  // namespace quorva
