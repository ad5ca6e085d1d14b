/*
 * Builds a single-radio TNewQSOWin over the world it inherits from EntryWorld, and gives helpers
 * that act as the operator's keyboard and mouse. Open must come first: every helper either reaches
 * the window through win or types into the widget that has focus. Type and Key never name a field;
 * which field receives the keys depends on where focus went after the previous step.
 */
#pragma once
// A single-radio entry window over the small entry world.
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QTest>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "contests/contest_state.h"
#include "engine/contest_names.h"
#include "engine/ini_file.h"
#include "engine/log_file.h"
#include "engine/scoring_fixture.h"
#include "engine/temp_dir.h"
#include "engine/test_mult_rows.h"
#include "fake_rig.h"
#include "platform/keyer/keyer_file_writer.h"
#include "desk/entry_world.h"
#include "qt_app.h"
#include "windows/new_qso_win.h"

namespace quorva::test {

class EntryFixture : public EntryWorld {
 public:
  EntryFixture() { App(); }

  // Creates the window, shows it and runs its first activation.
  TNewQSOWin& Open() {
    EntryPorts ports = Ports();
    // The rig port returns the address of the world's rig, so later changes to its fields reach
    // the open window.
    ports.Rig = [this] { return &rig; };
    ports.Macros = macros;
    ports.TxBuffer = txBuffer;
    win = std::make_unique<TNewQSOWin>(
        Environment(), ports, ini, Rules());
    win->show();
    win->activateWindow();
    (void)QTest::qWaitForWindowActive(win.get());
    win->FormActivate();
    win->eCall()->setFocus();
    return *win;
  }

  // Typing goes to whichever field has the keyboard, as the operator's does.
  void Type(const QString& keys) {
    // Each character is narrowed to Latin-1 and clicked into the widget focused at that moment, so
    // a key that moves focus sends the following characters elsewhere.
    for (QChar ch : keys) QTest::keyClick(QApplication::focusWidget(), ch.toLatin1());
  }
  void Key(Qt::Key key, Qt::KeyboardModifiers mods = Qt::NoModifier) {
    QTest::keyClick(QApplication::focusWidget(), key, mods);
  }
  void ChooseBand(const char* band) {
    QComboBox* cb = win->cbBand();
    const int i = cb->findText(band);
    // setCurrentIndex does not emit activated, which Qt sends only for user choices, so it is
    // emitted by hand to run the window's handler. An unknown text gives index -1.
    cb->setCurrentIndex(i);
    emit cb->activated(i);
  }
  void ChooseMode(const char* mode) {
    QComboBox* cb = win->cbMode();
    const int i = cb->findText(mode);
    cb->setCurrentIndex(i);
    emit cb->activated(i);
  }
  template <typename T>
  T* Child(const char* name) const {
    // findChild returns nullptr when no child has that name and type; callers use the result
    // without checking it.
    return win->findChild<T*>(name);
  }

  std::unique_ptr<TNewQSOWin> win;
};

}  // namespace quorva::test
