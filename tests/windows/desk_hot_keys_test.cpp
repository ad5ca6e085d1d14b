#include <gtest/gtest.h>

#include <QDialog>
#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>
#include <memory>
#include <string>
#include <vector>

#include "qt_app.h"
#include "windows/desk_hot_keys.h"

namespace quorva {
namespace {

// A main window and one other window with a field, the hot keys on the
// application, and every action recorded.
class DeskHotKeysTest : public ::testing::Test {
 protected:
  DeskHotKeysTest() {
    test::App();
    main = std::make_unique<QWidget>();
    main->setFocusPolicy(Qt::StrongFocus);
    other = std::make_unique<QWidget>();
    field = new QLineEdit(other.get());
    keys = std::make_unique<DeskHotKeys>(main.get());
    keys->ClearEntries = [this] { done.push_back("clear"); };
    keys->NextSpot = [this] { done.push_back("next spot"); };
    keys->PreviousSpot = [this] { done.push_back("previous spot"); };
    keys->BandUp = [this] { done.push_back("band up"); };
    keys->BandDown = [this] { done.push_back("band down"); };
    keys->SendKeyerCode = [this](uint32_t c) { done.push_back("keyer " + std::to_string(c)); };
    keys->WindowVisible = [this](int n) { return n == 8 && dxInfoVisible; };
    keys->BringToFront = [this](int n) { done.push_back("front " + std::to_string(n)); };
    keys->PressToolButton = [this](int n) { done.push_back("button " + std::to_string(n)); };
    qApp->installEventFilter(keys.get());
  }

  // A key pressed where the keyboard is, in the window w.
  void Press(QWidget* w, Qt::Key key, Qt::KeyboardModifiers mods = Qt::NoModifier) {
    w->show();
    w->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(w));
    QWidget* target = w == main.get() ? main.get() : field;
    target->setFocus();
    QTest::keyClick(QApplication::focusWidget(), key, mods);
  }

  std::unique_ptr<QWidget> main, other;
  QLineEdit* field;
  std::unique_ptr<DeskHotKeys> keys;
  std::vector<std::string> done;
  bool dxInfoVisible = false;
};

TEST_F(DeskHotKeysTest, KeysReachTheirActionsFromAnyWindow) {
  const struct {
    Qt::Key key;
    Qt::KeyboardModifiers mods;
    const char* action;
  } cases[] = {
      {Qt::Key_F3, Qt::AltModifier, "keyer 27"},
      {Qt::Key_F12, Qt::AltModifier, "keyer 36"},
      {Qt::Key_F4, Qt::AltModifier, "keyer 28"},
      {Qt::Key_Up, Qt::AltModifier, "previous spot"},
      {Qt::Key_Down, Qt::AltModifier, "next spot"},
      {Qt::Key_Up, Qt::ControlModifier, "band up"},
      {Qt::Key_Down, Qt::ControlModifier, "band down"},
      {Qt::Key_C, Qt::AltModifier, "clear"},
      {Qt::Key_QuoteLeft, Qt::AltModifier, "clear"},
  };
  for (QWidget* w : {other.get(), main.get()})
    for (const auto& c : cases) {
      SCOPED_TRACE(c.action);
      done.clear();
      field->clear();
      Press(w, c.key, c.mods);
      EXPECT_EQ(done, std::vector<std::string>{c.action});
      EXPECT_EQ(field->text(), "");  // taken: the field never sees it
    }
}

TEST_F(DeskHotKeysTest, BackQuoteClearsAndGoesOn) {
  Press(other.get(), Qt::Key_QuoteLeft);
  EXPECT_EQ(done, std::vector<std::string>{"clear"});
  EXPECT_EQ(field->text(), "`");
  done.clear();
  Press(other.get(), Qt::Key_A);  // other keys are the window's
  EXPECT_TRUE(done.empty());
  EXPECT_EQ(field->text(), "`a");
}

TEST_F(DeskHotKeysTest, CyrillicLetterOnTheKeyAndFreeTextFieldsTypeInsteadOfClearing) {
  // What a Russian layout gives on the key left of "1": the letter is typed.
  Press(other.get(), Qt::Key_A);
  field->clear();
  for (const QString& letter : {QStringLiteral("Ё"), QStringLiteral("ё")})
    QTest::sendKeyEvent(QTest::Click, field, static_cast<Qt::Key>(0x401), letter, Qt::NoModifier);
  EXPECT_TRUE(done.empty());
  EXPECT_EQ(field->text(), QStringLiteral("Ёё"));

  // A field that takes free text keeps the back quote, with Alt too.
  MarkTakesText(field);
  field->clear();
  Press(other.get(), Qt::Key_QuoteLeft);
  Press(other.get(), Qt::Key_QuoteLeft, Qt::AltModifier);
  EXPECT_TRUE(done.empty());
  EXPECT_EQ(field->text().left(1), "`");
  // Alt+C there still clears: it types nothing.
  Press(other.get(), Qt::Key_C, Qt::AltModifier);
  EXPECT_EQ(done, std::vector<std::string>{"clear"});
}

TEST_F(DeskHotKeysTest, AltDigitBringsTheWindowUpOrPressesItsButton) {
  Press(other.get(), Qt::Key_8, Qt::AltModifier);
  dxInfoVisible = true;
  Press(other.get(), Qt::Key_8, Qt::AltModifier);
  // In the main window the window comes to the front, a closed one once its button has shown it.
  Press(main.get(), Qt::Key_8, Qt::AltModifier);
  dxInfoVisible = false;
  Press(main.get(), Qt::Key_8, Qt::AltModifier);
  EXPECT_EQ(done, (std::vector<std::string>{"button 8", "front 8", "front 8", "button 8", "front 8"}));
  EXPECT_EQ(field->text(), "");
  // Alt+0 is the DX information's.
  done.clear();
  Press(other.get(), Qt::Key_0, Qt::AltModifier);
  Press(main.get(), Qt::Key_0, Qt::AltModifier);
  EXPECT_EQ(done, (std::vector<std::string>{"button 0", "button 0", "front 0"}));
}

TEST_F(DeskHotKeysTest, ModalDialogKeepsItsKeys) {
  QDialog dialog;
  auto* edit = new QLineEdit(&dialog);
  (new QVBoxLayout(&dialog))->addWidget(edit);
  dialog.setModal(true);
  dialog.show();
  dialog.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
  edit->setFocus();
  QTest::keyClick(edit, Qt::Key_F3, Qt::AltModifier);
  QTest::keyClick(edit, Qt::Key_QuoteLeft);
  EXPECT_TRUE(done.empty());
  EXPECT_EQ(edit->text(), "`");
}

}  // namespace
}  // namespace quorva
