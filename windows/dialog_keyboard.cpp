#include "windows/dialog_keyboard.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QKeyEvent>
#include <QTabBar>
#include <QTimer>

namespace quorva {

namespace {

// One of the program's own dialogs, opened modally ("Please wait" and the
// tool windows that are dialogs only by kind keep the keyboard where it is;
// the toolkit's message and file boxes have their own ways). A dialog class
// of ours without a meta-object of its own reads as a plain QDialog.
QWidget* OwnModalDialog(QObject* o) {
  auto* d = qobject_cast<QDialog*>(o);
  if (!d || !d->isWindow() || d->windowModality() == Qt::NonModal) return nullptr;
  const QByteArray kind(d->metaObject()->className());
  return kind.startsWith("quorva::") || kind == "QDialog" ? d : nullptr;
}

bool Takes(const QWidget* w, const QWidget* dialog) {
  return w->window() == dialog && w->isVisibleTo(dialog) && w->isEnabled() && (w->focusPolicy() & Qt::TabFocus);
}

// A letter, digit or sign typed without Ctrl, Alt or Meta.
bool Typed(const QKeyEvent& e) {
  if (e.modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) return false;
  const QString t = e.text();
  return !t.isEmpty() && t.front().isPrint() && !t.front().isSpace();
}

}  // namespace

QWidget* DialogKeyboard::FirstField(QWidget* dialog) {
  QWidget* button = nullptr;
  for (QWidget* w = dialog->nextInFocusChain(); w && w != dialog; w = w->nextInFocusChain()) {
    // One that hands its focus on (a tabbed page set to its tabs) counts as
    // the one it hands it to, which comes in the chain by itself.
    if (!Takes(w, dialog) || w->focusProxy()) continue;
    if (!qobject_cast<QAbstractButton*>(w) && !qobject_cast<QTabBar*>(w)) return w;
    if (!button) button = w;
  }
  return button;
}

bool DialogKeyboard::eventFilter(QObject* watched, QEvent* event) {
  switch (event->type()) {
    case QEvent::Show:
      if (QWidget* d = OwnModalDialog(watched)) Opened(d);
      break;
    case QEvent::Hide:
      if (QWidget* d = OwnModalDialog(watched)) Closed(d);
      break;
    case QEvent::KeyPress: {
      auto* box = qobject_cast<QComboBox*>(watched);
      if (!box || box->isEditable() || !OwnModalDialog(box->window()) || box->view()->isVisible()) break;
      auto* e = static_cast<QKeyEvent*>(event);
      if (!Typed(*e)) break;
      // The list opens and the letter searches in it: Enter takes what is seen, Esc nothing.
      box->showPopup();
      QKeyEvent again(QEvent::KeyPress, e->key(), e->modifiers(), e->text());
      QCoreApplication::sendEvent(box->view(), &again);
      return true;
    }
    default:
      break;
  }
  return QObject::eventFilter(watched, event);
}

void DialogKeyboard::Opened(QWidget* dialog) {
  QWidget* had = QApplication::focusWidget();
  before_[dialog] = had && had->window() != dialog ? had : nullptr;
  // A field the dialog's own code chose for this opening stays; the one left
  // from the last opening does not (it was cleared on closing).
  if (!dialog->focusWidget())
    if (QWidget* first = FirstField(dialog)) first->setFocus(Qt::TabFocusReason);
  // The focus is drawn as after a Tab, on a button or check box too.
  dialog->setAttribute(Qt::WA_KeyboardFocusChange);
  // In front and active: the operator sees where the keys go.
  QTimer::singleShot(0, dialog, [dialog] {
    if (!dialog->isVisible()) return;
    dialog->raise();
    dialog->activateWindow();
  });
}

void DialogKeyboard::Closed(QWidget* dialog) {
  if (QWidget* f = dialog->focusWidget()) f->clearFocus();
  auto it = before_.find(dialog);
  if (it == before_.end()) return;
  QPointer<QWidget> had = it->second;
  before_.erase(it);
  QWidget* modal = QApplication::activeModalWidget();
  if (!had || !had->isVisible() || (modal && modal != dialog)) return;
  QWidget* window = had->window();
  window->activateWindow();
  had->setFocus(Qt::OtherFocusReason);
}

}  // namespace quorva
