// The main menu's keys while the operator types in the entry window, and
// their stepping back for a modal dialog.
#include <gtest/gtest.h>

#include <QAction>
#include <QDialog>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QTest>
#include <map>
#include <string>

#include "desk_fixture.h"
#include "windows/cw_terminal_win.h"
#include "windows/desk_app.h"
#include "windows/main_form.h"
#include "windows/new_qso_win.h"

using namespace quorva;
using namespace quorva::test;

namespace {

class DeskMenuKeys : public DeskTest {};

void Press(Qt::Key key, Qt::KeyboardModifiers mods) {
  QWidget* at = QApplication::focusWidget();
  ASSERT_TRUE(at);
  QTest::keyClick(at, key, mods);
}

TEST_F(DeskMenuKeys, MenuKeysReachTheirItemsFromTheEntryWindowButNotPastAModalDialog) {
  PreparedDir dir;
  RecordingMessages messages;
  DeskApp app(&messages);
  Start(app);
  TNewQSOWin& entry = app.NewQSOWin();
  entry.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&entry));
  entry.eCall()->setFocus();
  ASSERT_EQ(QApplication::focusWidget(), entry.eCall());

  // Two items with what they do: RUN/S&P of the entry, and the CW terminal.
  const bool sp = entry.State().SPMode;
  Press(Qt::Key_Q, Qt::ControlModifier);
  EXPECT_NE(entry.State().SPMode, sp);
  bool terminal = false;
  WhenModal(&app.CWTerminalForm(), [&] {
    terminal = true;
    app.CWTerminalForm().close();
  });
  Press(Qt::Key_Z, Qt::ControlModifier);
  EXPECT_TRUE(terminal);
  entry.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&entry));
  entry.eCall()->setFocus();

  // The rest by whether the key reaches the item; what the items do is tested with them.
  const struct {
    const char* item;
    Qt::Key key;
    Qt::KeyboardModifiers mods;
  } keys[] = {
      {"DeletelastQSO1", Qt::Key_Y, Qt::ControlModifier},
      {"RestorelastQSO1", Qt::Key_Y, Qt::ControlModifier | Qt::AltModifier},
      {"EditlastQSO1", Qt::Key_Backspace, Qt::AltModifier},
      {"Findqso1", Qt::Key_F, Qt::ControlModifier},
      {"Showmults1", Qt::Key_M, Qt::ControlModifier},
      {"mntmReturntoCQFreq1", Qt::Key_R, Qt::ControlModifier},
      {"Specialfunction1", Qt::Key_S, Qt::ControlModifier},
      {"CWterminal1", Qt::Key_Z, Qt::ControlModifier},
      {"CQSPmodeonoff1", Qt::Key_Q, Qt::ControlModifier},
      {"AutoCQmodeonoff2", Qt::Key_Q, Qt::ControlModifier | Qt::AltModifier},
  };
  std::map<std::string, int> runs;
  for (const auto& k : keys) {
    QAction* a = app.MainForm().Action(QString::fromLatin1(k.item));
    ASSERT_TRUE(a) << k.item;
    ASSERT_TRUE(a->isEnabled()) << k.item;
    QObject::disconnect(a, &QAction::triggered, nullptr, nullptr);
    QObject::connect(a, &QAction::triggered, [&runs, name = std::string(k.item)] { ++runs[name]; });
  }
  for (const auto& k : keys) {
    SCOPED_TRACE(k.item);
    entry.eCall()->setText(QStringLiteral("DL1AB"));
    Press(k.key, k.mods);
    EXPECT_EQ(runs[k.item], 1);
    // The field did not take the key as well (no undo, no deleted word).
    EXPECT_EQ(entry.eCall()->text(), "DL1AB");
  }

  // A modal dialog keeps the keys: its field gets them, the menu does not.
  QDialog dialog(&entry);
  auto* field = new QLineEdit(&dialog);
  WhenModal(&dialog, [&] {
    field->setFocus();
    for (const auto& k : keys) Press(k.key, k.mods);
    dialog.accept();
  });
  dialog.exec();
  for (const auto& k : keys) EXPECT_EQ(runs[k.item], 1) << k.item;
}

// Change mode, Return to CQ Freq, BandUp and BandDn sit in a menu the bar
// does not show; their keys act all the same (above, and the hot keys' test).
TEST_F(DeskMenuKeys, MacroItemsSitInAHiddenMenu) {
  PreparedDir dir;
  RecordingMessages messages;
  DeskApp app(&messages);
  Start(app);
  TMainForm& form = app.MainForm();
  const char* const hidden[] = {"Showmults1", "mntmReturntoCQFreq1", "BandUp1", "BandDn1"};
  for (const char* name : hidden) {
    SCOPED_TRACE(name);
    QAction* a = form.Action(QString::fromLatin1(name));
    ASSERT_TRUE(a);
    EXPECT_TRUE(a->isEnabled());
    auto* menu = qobject_cast<QMenu*>(a->parent());
    ASSERT_TRUE(menu);
    EXPECT_EQ(menu->title(), QStringLiteral("Macroses"));
    EXPECT_FALSE(form.menuBar()->actions().contains(menu->menuAction()));
  }
  for (QAction* top : form.menuBar()->actions()) {
    if (!top->isVisible() || !top->menu()) continue;
    for (const QAction* item : top->menu()->actions())
      for (const char* name : hidden) EXPECT_NE(item->objectName(), QString::fromLatin1(name)) << top->text().toStdString();
  }
}

}  // namespace
