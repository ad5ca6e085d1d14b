/*
 * A tool window whose whole area is one read-only, unwrapped text view: AddLine appends a line and
 * scrolls to the bottom, Lines reads the text back split at newlines, and the window's position
 * and size go to and from the settings file.
 */
#include "windows/chat_win.h"

#include <QCloseEvent>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QVBoxLayout>

#include "windows/form_persist.h"
#include "windows/qt_convert.h"

namespace quorva {
namespace {
// Restore and store use the same flags, so what is written is what is read back.
constexpr int kPlacement = kPlacePosition | kPlaceSize;
}

TChatWin::TChatWin(QWidget* parent) : QWidget(parent, Qt::Tool) {
  setObjectName(QStringLiteral("ChatWin"));
  setWindowTitle(QStringLiteral("Chat"));
  QFont font = this->font();
  font.setFamily(QStringLiteral("Tahoma"));
  setFont(font);
  mChat = new QPlainTextEdit(this);
  mChat->setObjectName(QStringLiteral("mChat"));
  // What is typed here would go nowhere: chat lines are sent from the entry window.
  mChat->setReadOnly(true);
  mChat->setLineWrapMode(QPlainTextEdit::NoWrap);
  // With both bars always shown, the text area keeps one size as long lines arrive.
  mChat->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  mChat->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(mChat);
  resize(320, 200);
}

TChatWin::~TChatWin() = default;

void TChatWin::AddLine(const std::string& text) {
  mChat->appendPlainText(ToQ(text));
  // Jumping to the maximum after appending keeps the newest line in view even when the operator
  // had scrolled up.
  mChat->verticalScrollBar()->setValue(mChat->verticalScrollBar()->maximum());
}

std::vector<std::string> TChatWin::Lines() const {
  std::vector<std::string> lines;
  // An empty document would split into one empty string, so an empty vector is returned instead.
  if (mChat->document()->isEmpty()) return lines;
  for (const QString& line : mChat->toPlainText().split(QLatin1Char('\n'))) lines.push_back(FromQ(line));
  return lines;
}

void TChatWin::RestoreSettings(const IniFile& ini) {
  if (ini.FileName() == restoredFrom_) return;
  restoredFrom_ = ini.FileName();
  RestoreFormPlacement(ini, *this, kPlacement);
}

bool TChatWin::StoreSettings(IniFile& ini) const { return StoreFormPlacement(ini, *this, kPlacement); }

void TChatWin::closeEvent(QCloseEvent* event) {
  QWidget::closeEvent(event);
  if (OnClosed) OnClosed();
}

}  // namespace quorva
