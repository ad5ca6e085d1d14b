#pragma once
// Keys typed before a box could be seen never answer it.
//
// An operator typing at speed goes on with the next call while the program
// saves the last one. When the save asks something (or tells of an error),
// the keys already on their way would answer the box (Enter takes its default
// button, Y and N theirs) or be lost on the window the box blocks. Here every
// key pressed before the box had been on the screen for a reaction time is
// held instead; once the box is answered the keys held either go on, in the
// order typed, to the window they were typed in, or are dropped, as the
// asker decides. Later keys answer the box, whichever of the program's windows
// they reach.
#include <QMessageBox>
#include <functional>

namespace quorva {

// Starts noting when the keys the program gets were pressed (once per
// application; every box below does it too, but the first box needs the keys
// typed before it).
void WatchKeyTimes();

// Shows a modal message box (QMessageBox's icon, title, text, buttons and
// default button; no default button: the box's choice), centred over
// parent's window, which with every other window up takes no input while
// it asks (keys reaching them are sorted as below), and returns the
// button that answered it, with the keys typed ahead held. giveBack(answer)
// true: the keys held go on to the window (each after the program has handled
// the one before); false (or none): they are dropped. Keys typed after the
// answer, while the keyboard goes back from the box to the window, go to the
// window.
QMessageBox::StandardButton AskGuardingTypedAhead(QMessageBox::Icon icon, const QString& title, const QString& text,
                                                  QMessageBox::StandardButtons buttons,
                                                  QMessageBox::StandardButton defaultButton, QWidget* parent,
                                                  const std::function<bool(QMessageBox::StandardButton)>& giveBack);

}  // namespace quorva
