/*
 * Tests the two-radio entry window using the keyer fixture's fake rigs, log, dialogs, ini and
 * clock. Every test opens the window through Open2R and then types keys into whichever radio's
 * field has focus. The "\" key moves the keyboard between the left and right radios. The tests
 * check that each radio keeps its own entry, band, frequency and RUN/S&P mark, and that contacts
 * from both radios land in the one log file.
 */
#include <gtest/gtest.h>

#include <QDateEdit>
#include <QGroupBox>
#include <QLabel>
#include <QTableWidget>
#include <QTimer>
#include <QToolButton>

#include "engine/log_file.h"
#include "keyer_fixture.h"
#include "windows/keyer_desk.h"
#include "windows/new_qso_2r_win.h"
#include "windows/two_radio_macro_entry.h"

namespace quorva {
namespace {

class NewQSO2RWinTest : public ::testing::Test, public test::KeyerFixture {
 protected:
  // Both rigs are made ready, and rig2 is tuned, before the window is built. FormActivate and
  // PollRigs run only after the window is active, so the group titles and band boxes already show
  // 14025.000 and 7030.000 when a test begins.
  TNewQSO2RWin& Open2R() {
    rig.ready = rig2.ready = true;
    rig2.freq = 7030000;
    switches.UseKelvado = true;
    TwoRadioPorts ports;
    ports.Entry = Ports();
    // Radio 2 maps to rig2 and every other number maps to the first rig, so this lambda never
    // returns null.
    ports.Rigs = [this](int n) -> RigControl* { return n == 2 ? &rig2 : &rig; };
    ports.Messages = [this] { return devices.KeyerWindowMessages.get(); };
    ports.Ids = devices.MessageIds;
    ports.SO2RMode = [] { return true; };
    // win2 owns the window, so the reference returned below stays valid for the whole test.
    win2 = std::make_unique<TNewQSO2RWin>(
        Environment(), ports, ini, Rules());
    win2->show();
    win2->activateWindow();
    (void)QTest::qWaitForWindowActive(win2.get());
    win2->FormActivate();
    win2->PollRigs();
    return *win2;
  }
  // Reads the "current" dynamic property of a radio's group box, which the tests use to tell which
  // radio the keyboard is working.
  bool Current(int n) const { return win2->gb(n)->property("current").toBool(); }

  test::FakeRig rig2;
  std::unique_ptr<TNewQSO2RWin> win2;
};

TEST_F(NewQSO2RWinTest, OpensAtTheSizeItsFieldsNeed) {
  TNewQSO2RWin& w = Open2R();
  EXPECT_GE(w.width(), w.minimumSizeHint().width());
  EXPECT_GT(w.width(), 308);
  // The height must reach the size hint unless the maximum height caps it. The next check makes
  // sure that cap never falls below the hint.
  EXPECT_GE(w.height(), std::min(w.sizeHint().height(), w.maximumHeight()));
  EXPECT_GE(w.maximumHeight(), w.sizeHint().height());
}

// Hidden, the window's second tick keeps the date and leaves its widgets; shown
// again, it shows the date and the clock of that moment.
TEST_F(NewQSO2RWinTest, AHiddenWindowKeepsItsDateAndShowsItWhenShownAgain) {
  TNewQSO2RWin& w = Open2R();
  auto* date = w.findChild<QDateEdit*>("eDate");
  auto* utc = w.findChild<QLabel*>("rcUTC");
  // One second before midnight, so the next tick at 00:00:05 crosses into a new day while the
  // window is hidden.
  clock.Set(EncodeDateTime(2024, 12, 1, 23, 59, 59));
  w.Timer2Timer();
  EXPECT_EQ(date->date(), QDate(2024, 12, 1));
  EXPECT_EQ(utc->text(), "23:59:59");
  w.hide();
  clock.Set(EncodeDateTime(2024, 12, 2, 0, 0, 5));
  w.Timer2Timer();
  EXPECT_EQ(w.State().Date, EncodeDateTime(2024, 12, 2));
  // While the window is hidden, only the state takes the new date and the clock label keeps the
  // earlier time.
  EXPECT_EQ(utc->text(), "23:59:59");
  w.show();
  EXPECT_EQ(date->date(), QDate(2024, 12, 2));
  EXPECT_EQ(utc->text(), "00:00:05");
}

TEST_F(NewQSO2RWinTest, TwoContactsTypedOnBothRadiosLandInTheOneLog) {
  TNewQSO2RWin& w = Open2R();
  ASSERT_EQ(QApplication::focusWidget(), w.eCall(1));
  EXPECT_TRUE(Current(1));
  EXPECT_TRUE(w.gb(1)->property("transmitting").toBool());
  EXPECT_EQ(w.gb(1)->title(), "Left Radio - 14025.000");
  EXPECT_EQ(w.gb(2)->title(), "Right Radio - 7030.000");
  EXPECT_EQ(w.cbBand(2)->currentText(), "40m");
  EXPECT_TRUE(w.sbCQ(1)->isChecked());  // the left radio runs
  EXPECT_FALSE(w.sbCQ(2)->isChecked());

  Type("k1abc");
  EXPECT_EQ(w.eCall(1)->text(), "K1ABC");
  EXPECT_EQ(w.sgMults(1)->item(1, 0)->text(), "K");
  Key(Qt::Key_Space);
  ASSERT_EQ(QApplication::focusWidget(), w.eRcvd(1));
  // The exchange is predicted from the call's country: "05" for K1ABC.
  EXPECT_EQ(w.eRcvd(1)->text(), "05");
  Key(Qt::Key_Return);
  ASSERT_EQ(log.size(), 1u);
  EXPECT_EQ(w.eCall(1)->text(), "");
  EXPECT_EQ(QApplication::focusWidget(), w.eCall(1));

  // "\" takes the keyboard to the right radio.
  Type("\\");
  ASSERT_EQ(QApplication::focusWidget(), w.eCall(2));
  EXPECT_TRUE(Current(2));
  EXPECT_FALSE(Current(1));
  Type("JA1XYZ");
  EXPECT_EQ(w.eCall(1)->text(), "");
  Key(Qt::Key_Space);
  Type("25");
  Key(Qt::Key_Return);

  ASSERT_EQ(log.size(), 2u);
  EXPECT_EQ(log[0].Call, "K1ABC");
  // Each record takes the frequency of the rig on the radio where it was typed. The mark is "C"
  // when that radio's sbCQ is checked (RUN) and "S" otherwise.
  EXPECT_EQ(log[0].Freq, 14025000);
  EXPECT_EQ(log[0].Mark, "C");
  EXPECT_EQ(log[1].Call, "JA1XYZ");
  EXPECT_EQ(log[1].Band, "40m");
  EXPECT_EQ(log[1].Freq, 7030000);
  EXPECT_EQ(log[1].Mark, "S");
  // Each saved contact adds exactly one fixed-size record to the file.
  EXPECT_EQ(LogBytes().size(), 2 * kQSORecordSize);

  // A click into the left radio's exchange makes it current again.
  w.eSent(1)->setFocus(Qt::MouseFocusReason);
  EXPECT_TRUE(Current(1));
  // The radios' RUN/S&P states come back with the window.
  w.sbCQ(2)->click();
  EXPECT_TRUE(Current(2));
  ASSERT_TRUE(w.StoreSettings());
  EXPECT_EQ(ini.ReadInteger("NewQSO2RWin", "tmpEdit1.Tag", -1), 1);
  EXPECT_EQ(ini.ReadInteger("NewQSO2RWin", "tmpEdit2.Tag", -1), 0);
}

TEST_F(NewQSO2RWinTest, WhatIsTypedOnOneRadioOutlivesAContactLoggedOnTheOther) {
  TNewQSO2RWin& w = Open2R();
  Type("k1abc");
  Key(Qt::Key_Space);
  ASSERT_EQ(QApplication::focusWidget(), w.eRcvd(1));
  // The prediction is replaced by a typed "7", which is saved padded to two digits as "07".
  ASSERT_EQ(w.eRcvd(1)->text(), "05");  // predicted
  Key(Qt::Key_Backspace);
  Key(Qt::Key_Backspace);
  Type("7");
  ASSERT_EQ(w.eRcvd(1)->text(), "7");

  // The right radio logs a contact meanwhile.
  Type("\\");
  ASSERT_EQ(QApplication::focusWidget(), w.eCall(2));
  Type("JA1XYZ");
  Key(Qt::Key_Space);
  Type("25");
  Key(Qt::Key_Return);
  ASSERT_EQ(log.size(), 1u);
  EXPECT_EQ(log[0].Call, "JA1XYZ");

  // Back on the left radio the typed exchange is still there and is saved without a question.
  Type("\\");
  // Switching back lands in the received field where typing stopped, not in the call field.
  ASSERT_EQ(QApplication::focusWidget(), w.eRcvd(1));
  EXPECT_EQ(w.eRcvd(1)->text(), "7");
  Key(Qt::Key_Return);
  ASSERT_EQ(log.size(), 2u);
  EXPECT_EQ(log[1].Call, "K1ABC");
  EXPECT_EQ(log[1].RcvdExch, "07");
  EXPECT_TRUE(dialogs.questions.empty()) << dialogs.questions.front();
}

TEST_F(NewQSO2RWinTest, AContactWithoutBandOrModeIsRefusedOnEitherRadio) {
  TNewQSO2RWin& w = Open2R();
  rig.mode = kRigModeAM;  // the left rig in a mode the contest has not
  rig2.freq = 10110000;   // the right rig off the contest's bands
  w.PollRigs();
  // An index of -1 means nothing is selected, because AM and 10110000 Hz match none of the
  // contest's modes or bands.
  ASSERT_EQ(w.cbMode(1)->currentIndex(), -1);
  ASSERT_EQ(w.cbBand(2)->currentIndex(), -1);
  Type("K1ABC");
  Key(Qt::Key_Space);
  Key(Qt::Key_Return);
  // Each refusal adds exactly one error and moves focus to the empty box. Nothing is logged and
  // both typed calls stay in place.
  EXPECT_EQ(dialogs.errors, std::vector<std::string>{"Mode field is empty!"});
  EXPECT_EQ(QApplication::focusWidget(), w.cbMode(1));
  w.eCall(2)->setFocus();
  Type("JA1XYZ");
  Key(Qt::Key_Space);
  Type("25");
  Key(Qt::Key_Return);
  EXPECT_EQ(dialogs.errors, (std::vector<std::string>{"Mode field is empty!", "Band field is empty!"}));
  EXPECT_EQ(QApplication::focusWidget(), w.cbBand(2));
  EXPECT_TRUE(log.empty());
  EXPECT_EQ(LogBytes(), "");
  EXPECT_EQ(w.eCall(1)->text(), "K1ABC");
  EXPECT_EQ(w.eCall(2)->text(), "JA1XYZ");
}

// The single-radio window's part of a CQ macro: the last CQ frequency.
class CQMarks final : public MacroEntryWindow {
 public:
  void StopAutoCQ() override {}
  void TakeTransmitter() override {}
  bool SPMode() const override { return false; }
  void ToggleRunSP() override {}
  void StartAutoCQ() override {}
  void MarkCQFreq() override { ++marked; }
  void OwnSerialWhenTheServerIsSilent() override {}
  int marked = 0;
};

TEST_F(NewQSO2RWinTest, MacroKeysInSO2RModeTransmitOnTheRadioBeingWorked) {
  TNewQSO2RWin& w = Open2R();
  CQMarks single;
  // The combined entry forwards to both the two-radio window and the stub, and the desk reaches it
  // only through ActiveEntry.
  std::unique_ptr<MacroEntryWindow> entry = MakeTwoRadioMacroEntry(w, single);
  KeyerDesk desk(devices, options, autoSend, session, *team, nullptr);
  desk.ActiveEntry = [&entry] { return entry.get(); };
  options.Properties.AutoCQ = true;
  options.Properties.MacroAutoCQ = 1;
  autoSend.MacroCQ = 1;
  w.StartAutoCQ();
  ASSERT_TRUE(w.CQTimer()->isActive());

  w.eCall(2)->setFocus();
  ASSERT_EQ(w.State().CurRadio, 2);
  // Running macro 1 while radio 2 is current moves the transmitter to radio 2 before anything is
  // sent.
  desk.RunMacros(1);
  EXPECT_EQ(w.State().TXRadio, 2);
  EXPECT_TRUE(w.gb(2)->property("transmitting").toBool());
  EXPECT_EQ(keyerMessages->sent, (std::vector<Sent>{CW(35), CW(1)}));
  EXPECT_EQ(single.marked, 1);
  // The CQ macro arms the automatic CQ again on the two-radio window.
  EXPECT_TRUE(w.CQTimer()->isActive());
  // AutoCQInterval is in seconds, so the timer's interval is that value times 1000 milliseconds.
  EXPECT_EQ(w.CQTimer()->interval(), options.Properties.AutoCQInterval * 1000);
}

}  // namespace
}  // namespace quorva
