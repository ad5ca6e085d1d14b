/*
 * A modal tool dialog feeds a typed line to the keyer's transmit buffer one character at a time. A
 * 10 ms timer takes the first character off the edit field on each tick, converts it to a single
 * code-page byte and queues it; characters without such a byte are dropped. An event filter on the
 * field and the dialog's own key handler both route function keys and Ctrl+plus/minus through
 * HandleKey. ShowTerminal runs the timer only for the length of the modal loop, then stores the
 * placement and broadcasts the close code.
 */
#include "windows/cw_terminal_win.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>
#include <algorithm>

#include "engine/codepage.h"
#include "engine/codepoints.h"
#include "engine/numbers.h"
#include "windows/form_persist.h"

namespace quorva {
namespace {

constexpr int kTickMs = 10;
// State, position and size are restored from ini in the constructor and stored again each time
// ShowTerminal returns.
constexpr int kPlacement = kPlaceState | kPlacePosition | kPlaceSize;
// The keyer library's command to drop what it still holds.
constexpr const char* kClearBuffer = "~[cl]";

}  // namespace

TCWTerminalForm::TCWTerminalForm(std::function<KeyerCharBuffer&()> buffer,
                                 std::function<void(uint32_t)> broadcast, IniFile& ini, QWidget* parent)
    : QDialog(parent, Qt::Tool), buffer_(std::move(buffer)), broadcast_(std::move(broadcast)), ini_(ini) {
  setObjectName(QStringLiteral("CWTerminalForm"));
  setWindowTitle(QStringLiteral("CW terminal"));
  eSendText = new QLineEdit(this);
  eSendText->setObjectName(QStringLiteral("eSendText"));
  // Without the filter the line edit would consume F-keys and Ctrl combinations before HandleKey
  // saw them.
  eSendText->installEventFilter(this);
  Button1 = new QPushButton(QStringLiteral("Cancel"), this);
  Button1->setObjectName(QStringLiteral("Button1"));
  // Neither button becomes the dialog's default, so Enter typed into the line clicks neither.
  Button1->setAutoDefault(false);
  Button2 = new QPushButton(QStringLiteral("&Clear"), this);
  Button2->setObjectName(QStringLiteral("Button2"));
  Button2->setAutoDefault(false);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(Button2);
  buttons->addWidget(Button1);
  lStatus = new QLabel(this);
  lStatus->setObjectName(QStringLiteral("lStatus"));
  lStatus->setStyleSheet(QStringLiteral("color: red;"));
  lStatus->setWordWrap(true);
  lStatus->hide();
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(eSendText);
  layout->addWidget(lStatus);
  layout->addLayout(buttons);

  // The untyped rest of the line is dropped, so the next opening does not resume keying it.
  connect(Button1, &QPushButton::clicked, this, [this] {
    eSendText->clear();
    reject();
  });
  // Both the unsent line and whatever the keyer buffer still holds are discarded.
  connect(Button2, &QPushButton::clicked, this, [this] {
    eSendText->clear();
    PutText(kClearBuffer);
    eSendText->setFocus();
  });
  timer1_.setInterval(kTickMs);
  // A precise timer keeps the ticks near 10 ms; a coarse one may drift by several percent.
  timer1_.setTimerType(Qt::PreciseTimer);
  connect(&timer1_, &QTimer::timeout, this, &TCWTerminalForm::Timer1Timer);
  resize(360, sizeHint().height());
  RestoreFormPlacement(ini_, *this, kPlacement);
}

void TCWTerminalForm::ShowStatus(const std::string& text) {
  lStatus->setText(QString::fromStdString(text));
  lStatus->setVisible(!text.empty());
  // A message of two lines must not go under the buttons: the window grows
  // to hold it at its width.
  QLayout* l = layout();
  l->activate();
  // With word wrap the label's height depends on the width, so the height is asked for at the
  // current width.
  const int need = l->hasHeightForWidth() ? l->totalHeightForWidth(width()) : l->totalSizeHint().height();
  if (height() >= need) return;
  resize(width(), need);
  // At the screen's lower edge it grows upwards, so that the message stays on the screen.
  if (const QScreen* screen = this->screen(); screen && isVisible()) {
    // For example, a frame bottom at 1090 on a screen ending at 1079 moves the window up 11
    // pixels, but never above the screen's top.
    const int below = frameGeometry().bottom() - screen->availableGeometry().bottom();
    if (below > 0) move(x(), std::max(screen->availableGeometry().top(), y() - below));
  }
}

// For example, a line spacing of 16 and a layout spacing of 6 give 38 pixels.
int TCWTerminalForm::StatusRoom() const { return 2 * lStatus->fontMetrics().lineSpacing() + layout()->spacing(); }

// Only the no-sender message is cleared once a sender exists; any other status stays shown.
void TCWTerminalForm::ShowTerminal() {
  // Typing into a terminal that keys nothing would go unnoticed.
  if (!buffer_().Available())
    ShowStatus(NullKeyerCharBuffer::kNoSender);
  else if (lStatus->text() == QLatin1String(NullKeyerCharBuffer::kNoSender))
    ShowStatus("");
  broadcast_(kCwTerminalOpened);
  timer1_.start();
  // The timer keeps ticking inside exec's nested loop, and stops however the dialog closes.
  exec();
  timer1_.stop();
  StoreFormPlacement(ini_, *this, kPlacement);
  broadcast_(kCwTerminalClosed);
}

// The edit field works as a queue: "ab" becomes "b" and "a" is keyed, with the cursor kept at the
// end so typing keeps appending.
void TCWTerminalForm::Timer1Timer() {
  const QString text = eSendText->text();
  if (text.isEmpty()) return;
  // One character, which may take two UTF-16 units.
  const int length = text.at(0).isHighSurrogate() && text.size() > 1 ? 2 : 1;
  eSendText->setText(text.mid(length));
  eSendText->setCursorPosition(eSendText->text().size());
  PutText(text.left(length).toStdString());
}

void TCWTerminalForm::PutText(const std::string& text) {
  KeyerCharBuffer& buffer = buffer_();
  // Each step slices one UTF-8 code point, start to i, and converts it alone.
  for (std::size_t i = 0; i < text.size();) {
    const std::size_t start = i;
    NextCodePoint(text, i);
    bool lossy = false;
    const std::string byte = Utf8ToCp1251(std::string_view(text).substr(start, i - start), &lossy);
    // A character the keyer's code page does not have cannot be keyed.
    if (lossy || byte.size() != 1) continue;
    buffer.PutSymToTxBuffer(static_cast<uint8_t>(byte[0]));
  }
}

// For example, 13 gives the text "~[m13]", queued byte by byte like typed text.
void TCWTerminalForm::SendMessage(int n) { PutText("~[m" + IntToStr(n) + "]"); }

bool TCWTerminalForm::HandleKey(QKeyEvent* event) {
  // Other modifiers, such as the keypad flag, are masked away so that Ctrl with the keypad plus
  // still matches.
  const Qt::KeyboardModifiers mods = event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::ShiftModifier);
  const int key = event->key();
  if (key >= Qt::Key_F1 && key <= Qt::Key_F12) {
    // Plain F1–F12 send 1–12, Ctrl adds 12 and Alt adds 24: Alt+F3 gives 27. Shift or mixed
    // modifiers fall through unhandled.
    const int f = key - Qt::Key_F1 + 1;
    if (mods == Qt::NoModifier) {
      SendMessage(f);
    } else if (mods == Qt::AltModifier) {
      SendMessage(24 + f);
    } else if (mods == Qt::ControlModifier) {
      SendMessage(12 + f);
      broadcast_(kCwTerminalOpened);
    } else {
      return false;
    }
    return true;
  }
  if (mods & Qt::ControlModifier) {
    // The main keyboard's plus key is "=" unshifted.
    if (key == Qt::Key_Plus || key == Qt::Key_Equal) {
      buffer_().ChangeSpeed(true);
      broadcast_(kCwSpeedUp);
      return true;
    }
    if (key == Qt::Key_Minus || key == Qt::Key_Underscore) {
      buffer_().ChangeSpeed(false);
      broadcast_(kCwSpeedDown);
      return true;
    }
  }
  return false;
}

bool TCWTerminalForm::eventFilter(QObject* watched, QEvent* event) {
  // Returning true stops the key press before the line edit sees it.
  if (watched == eSendText && event->type() == QEvent::KeyPress && HandleKey(static_cast<QKeyEvent*>(event)))
    return true;
  return QDialog::eventFilter(watched, event);
}

void TCWTerminalForm::keyPressEvent(QKeyEvent* event) {
  // Keys that reach the dialog itself, when focus is off the line, get the same handling.
  if (HandleKey(event)) return;
  if (event->key() == Qt::Key_Escape) {
    // Esc stops the CW as well as the typing.
    buffer_().AbortSending();
    Button1->click();  // the cancel button
    return;
  }
  // Every other key, Enter included, gets QDialog's default handling.
  QDialog::keyPressEvent(event);
}

void TCWTerminalForm::changeEvent(QEvent* event) {
  QDialog::changeEvent(event);
  // Each time the dialog becomes active the line takes focus, so typing goes straight into it.
  if (event->type() == QEvent::ActivationChange && isActiveWindow()) eSendText->setFocus();
}

}  // namespace quorva
