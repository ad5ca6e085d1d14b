#include "windows/desk_hot_keys.h"

#include <QAbstractButton>
#include <QApplication>
#include <QKeyEvent>
#include <QKeySequence>
#include <QWidget>

namespace quorva {

namespace {

// The key left of "1": back quote and its shifted tilde. The letter Ё that a
// Russian layout puts there is a letter to type, not the clear key.
bool IsBackQuoteKey(int key) { return key == Qt::Key_QuoteLeft || key == Qt::Key_AsciiTilde; }

// The window of Alt+digit: 1 to 8, and 0 for the DX information; -1 for none.
int WindowOfDigit(int key) {
  if (key == Qt::Key_0) return 0;
  return key >= Qt::Key_1 && key <= Qt::Key_8 ? key - Qt::Key_1 + 1 : -1;
}

int FunctionKeyOf(int key) { return key >= Qt::Key_F1 && key <= Qt::Key_F12 ? key - Qt::Key_F1 + 1 : 0; }

// A window that names Alt+key for a button of its own ("&Connect") keeps
// the key for it.
bool WindowNamesKey(const QWidget* focus, int key) {
  if (!focus) return false;
  const QKeySequence wanted(QKeyCombination(Qt::AltModifier, static_cast<Qt::Key>(key)));
  for (const QAbstractButton* b : focus->window()->findChildren<QAbstractButton*>())
    if (b->isVisible() && b->isEnabled() && QKeySequence::mnemonic(b->text()) == wanted) return true;
  return false;
}

}  // namespace

DeskHotKeys::DeskHotKeys(QWidget* mainWindow, QObject* parent) : QObject(parent), mainWindow_(mainWindow) {}

bool DeskHotKeys::Takes(const QKeyEvent& e) const {
  const int key = e.key();
  const Qt::KeyboardModifiers mods = e.modifiers() & ~Qt::KeypadModifier;
  const bool alt = mods & Qt::AltModifier;
  const bool ctrl = mods & Qt::ControlModifier;
  // Without Alt the key goes on after clearing.
  if (IsBackQuoteKey(key)) return alt && !TakesText(QApplication::focusWidget());
  if (alt && !ctrl && (key == Qt::Key_Up || key == Qt::Key_Down || WindowOfDigit(key) >= 0 || FunctionKeyOf(key)))
    return true;
  if (alt && !ctrl && key == Qt::Key_C) {
    const QWidget* focus = QApplication::focusWidget();
    return (focus && IsEntryWindow && IsEntryWindow(focus->window())) || !WindowNamesKey(focus, key);
  }
  // The other Alt keys of the main window are swallowed only as key presses,
  // after the menu bar had its chance at them.
  return ctrl && !alt && (key == Qt::Key_Up || key == Qt::Key_Down);
}

bool DeskHotKeys::KeyDown(QWidget* widget, const QKeyEvent& e) {
  const int key = e.key();
  const Qt::KeyboardModifiers mods = e.modifiers() & ~Qt::KeypadModifier;
  const bool alt = mods & Qt::AltModifier;
  const bool ctrl = mods & Qt::ControlModifier;
  const bool inMain = widget && widget->window() == mainWindow_;

  if (IsBackQuoteKey(key)) {
    if (TakesText(widget)) return false;
    Run(ClearEntries);
    // With Alt the key types nothing, as an Alt key never does.
    return alt;
  }
  if (ctrl && !alt) {
    if (key == Qt::Key_Up) {
      Run(BandUp);
      return true;
    }
    if (key == Qt::Key_Down) {
      Run(BandDown);
      return true;
    }
    return false;
  }
  if (!alt) return false;
  if (ctrl) return false;
  if (key == Qt::Key_Up) {
    Run(PreviousSpot);
    return true;
  }
  if (key == Qt::Key_Down) {
    Run(NextSpot);
    return true;
  }
  if (const int n = WindowOfDigit(key); n >= 0) {
    // A closed window comes back by its button; from the main window it is
    // then brought to the front as a shown one is.
    const bool shown = WindowVisible && WindowVisible(n);
    if (!shown && PressToolButton) PressToolButton(n);
    if ((shown || inMain) && BringToFront) BringToFront(n);
    Run(MenuKeyHandled);
    return true;
  }
  if (key == Qt::Key_C) {
    Run(ClearEntries);
    Run(MenuKeyHandled);
    return true;
  }
  if (const int f = FunctionKeyOf(key)) {
    // Alt+F4 too: the keyer's macro, never the closing of a window.
    if (SendKeyerCode) SendKeyerCode(static_cast<uint32_t>(24 + f));
    return true;
  }
  // Any other Alt key types nothing: in the main window none at all, elsewhere
  // none that would put its letter into a field.
  if (inMain) return key != Qt::Key_Alt;
  const QString text = e.text();
  return !text.isEmpty() && text.front().isPrint();
}

bool DeskHotKeys::eventFilter(QObject* watched, QEvent* event) {
  const QEvent::Type type = event->type();
  if (type != QEvent::KeyPress && type != QEvent::ShortcutOverride) return QObject::eventFilter(watched, event);
  auto* widget = qobject_cast<QWidget*>(watched);
  // A key is delivered to the focus widget and then to its parents; only
  // the first delivery counts, and the keys of a modal dialog stay its own.
  QWidget* focus = QApplication::focusWidget();
  if (!widget || (focus ? widget != focus : !widget->isWindow())) return QObject::eventFilter(watched, event);
  if (QApplication::activeModalWidget()) return QObject::eventFilter(watched, event);
  auto* e = static_cast<QKeyEvent*>(event);
  if (type == QEvent::ShortcutOverride) {
    // Taken here, the key reaches no shortcut and comes back as a key press.
    if (!Takes(*e)) return QObject::eventFilter(watched, event);
    e->accept();
    return true;
  }
  if (KeyDown(widget, *e)) return true;
  return QObject::eventFilter(watched, event);
}

}  // namespace quorva
