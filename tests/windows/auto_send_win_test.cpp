/*
 * Tests the automatic-sending settings window against a temporary settings file and a shared
 * AutoSendSettings block. Each test builds the window on the fixture's block and file, then drives
 * it through its named child controls. Showing the window reloads the controls and the block from
 * the stored values. Button1 closes the window, copies the controls into the block and writes them
 * to the file. Button2 closes it and leaves both the block and the file as they were.
 */
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>

#include "engine/temp_dir.h"
#include "qt_app.h"
#include "windows/auto_send_win.h"

namespace quorva {
namespace {

class AutoSendWinTest : public ::testing::Test {
 protected:
  // The initializer uses dir_, which is valid only because dir_ is declared before ini_; App()
  // runs in the body, before any window is built.
  AutoSendWinTest() : ini_(dir_.File("quorva.ini")) { test::App(); }

  template <typename T>
  T* Child(TAutoSendWin& w, const char* name) {
    // A missing child fails the test without stopping it, and the null pointer is still returned.
    T* c = w.findChild<T*>(name);
    EXPECT_NE(c, nullptr) << name;
    return c;
  }
  void Choose(TAutoSendWin& w, const char* box, const char* item) {
    QComboBox* c = Child<QComboBox>(w, box);
    // findText gives -1 for a caption the box lacks, which leaves the box with no selection.
    c->setCurrentIndex(c->findText(item));
  }
  void Click(TAutoSendWin& w, const char* button) { QTest::mouseClick(Child<QPushButton>(w, button), Qt::LeftButton); }

  test::TempDir dir_;
  IniFile ini_;
  AutoSendSettings esm_;
};

TEST_F(AutoSendWinTest, FreshInstallationShowsAutomaticSendingOff) {
  esm_.MacroCQ = 5;  // whatever the block held, the showing restores the stored (design) values
  TAutoSendWin w(esm_, ini_);
  w.show();
  EXPECT_FALSE(Child<QCheckBox>(w, "cbActive")->isChecked());
  EXPECT_EQ(esm_, AutoSendSettings{});
  EXPECT_EQ(Child<QComboBox>(w, "cbAutoCQ")->currentIndex(), 0);
  EXPECT_EQ(Child<QComboBox>(w, "cbAutoCQ")->count(), kMacroItemCount);
  Click(w, "Button2");
}

TEST_F(AutoSendWinTest, OkCopiesAndStores) {
  esm_.SPMode = true;
  esm_.EnterSavesQSO = false;
  TAutoSendWin w(esm_, ini_);
  w.show();
  Choose(w, "cbAutoCQ", "Alt+F3");
  Choose(w, "cbSentNo", "Ctrl+F2");
  Child<QCheckBox>(w, "cbActive")->setChecked(true);
  Child<QSpinBox>(w, "eAutoCallTerminate")->setValue(99999);  // the control keeps its range
  Click(w, "Button1");
  EXPECT_FALSE(w.isVisible());
  EXPECT_EQ(esm_.MacroCQ, 27);
  EXPECT_EQ(esm_.MacroSentNo, 14);
  EXPECT_TRUE(esm_.ESMEnabled);
  EXPECT_EQ(esm_.AutoCallTerminateMs, kCallTerminateMsMax);
  EXPECT_TRUE(esm_.SPMode);          // run state, not the window's
  EXPECT_FALSE(esm_.EnterSavesQSO);  // belongs to the options window

  // Opening a second IniFile on the same path shows that OK wrote the values to disk.
  IniFile again(dir_.File("quorva.ini"));
  AutoSendSettings stored;
  ReadAutoSend(again, stored);
  EXPECT_EQ(stored.MacroCQ, 27);
  EXPECT_TRUE(stored.ESMEnabled);
}

TEST_F(AutoSendWinTest, CancelKeepsTheBlockAndTheStoredValues) {
  TAutoSendWin w(esm_, ini_);
  w.show();
  Choose(w, "cbAutoCQ", "Alt+F3");
  Click(w, "Button1");
  // This copy of the file is taken after OK so that the cancel below can be checked byte for byte.
  const std::string before = dir_.Read("quorva.ini");

  w.show();
  Choose(w, "cbAutoCQ", "F5");
  Child<QCheckBox>(w, "cbIns")->setChecked(true);
  Click(w, "Button2");
  EXPECT_FALSE(w.isVisible());
  EXPECT_EQ(esm_.MacroCQ, 27);
  EXPECT_FALSE(esm_.InsSendsCall);
  EXPECT_EQ(dir_.Read("quorva.ini"), before);

  // The next showing has the edits discarded.
  w.show();
  EXPECT_EQ(Child<QComboBox>(w, "cbAutoCQ")->currentText(), "Alt+F3");
  EXPECT_FALSE(Child<QCheckBox>(w, "cbIns")->isChecked());
  Click(w, "Button2");
}

TEST_F(AutoSendWinTest, RestoreByTheSetUpFillsTheBlock) {
  dir_.Write("quorva.ini", "[AutoSendWin]\r\ncbAnswer=2\r\ncbAutoMacros=1\r\neAutoMacrosChars=4\r\n");
  IniFile ini(dir_.File("quorva.ini"));
  TAutoSendWin w(esm_, ini);
  // The restore is called without showing the window, so only the file's values reach the block.
  w.ElFormPersist1Restore();
  EXPECT_EQ(esm_.MacroAnswer, 2);
  EXPECT_TRUE(esm_.MacrosAutostart);
  EXPECT_EQ(esm_.MacrosAutostartChars, 4);
}

}  // namespace
}  // namespace quorva
