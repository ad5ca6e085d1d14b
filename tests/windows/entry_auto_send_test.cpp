/*
 * Tests of the entry window's automatic sending: which macro Enter sends in each situation, what
 * the received field accepts, the automatic call and CQ, type-ahead, speed keys, voice and
 * spotting. Each test sets options on the fixture's world, opens the window with OpenWithPlayer
 * and then drives it only through keys typed into whichever field has the keyboard. The fixture
 * gives every macro slot its own number, so an expected CW(n) names the macro that went out.
 * InCall puts the window back to an empty call field with a cleared sent list before each step.
 * The step's expectations then see only what its own keys caused.
 */
#include <gtest/gtest.h>

#include <QLabel>

#include "keyer_fixture.h"

namespace quorva {
namespace {

class EntryAutoSendTest : public ::testing::Test, public test::KeyerFixture {
 protected:
  // ESMEnabled makes Enter send the macro of the situation. The distinct numbers let each
  // expectation below tell, for example, MacroAnswer (2) from MacroAnswerAuto (14).
  EntryAutoSendTest() {
    autoSend.ESMEnabled = true;
    autoSend.MacroCQ = 1;
    autoSend.MacroAnswer = 2;
    autoSend.MacroAskCall = 3;
    autoSend.MacroAskNR = 4;
    autoSend.MacroCFM = 5;
    autoSend.MacroDupe = 6;
    autoSend.MacroMyCall = 7;
    autoSend.MacroSentNo = 8;
    autoSend.MacroIns = 9;
    autoSend.MacroAnswerAuto = 14;
    autoSend.MacroCallAuto = 15;
    autoSend.MacroDupeAuto = 18;
  }
  QWidget* Focus() const { return QApplication::focusWidget(); }
  // Status labels are found by object name; for example, Panel(2) reads the label named "Panel2",
  // which the automatic-CQ test expects to show the countdown.
  QString Panel(int i) const { return Child<QLabel>(QString("Panel%1").arg(i).toLatin1().constData())->text(); }
  // The rig reading comes from the world's rig object, so the frequency is in hertz and the test
  // can later flip ready to simulate a rig that gives no reading.
  void RigOn(int32_t hz) {
    switches.UseKelvado = true;
    rig.ready = true;
    rig.freq = hz;
  }
  // The sent list is cleared last, so any send caused by clearing the window does not count
  // against the next expectation.
  void InCall() {
    win->ClearButtonClick();
    win->eCall()->setFocus();
    sent().clear();
  }
};

TEST_F(EntryAutoSendTest, EnterInTheCallFieldSendsTheMacroOfTheSituation) {
  // With 20m chosen below, this logged contact makes K1ABC a duplicate on the current band.
  Logged("K1ABC", "20m", "CW", "05");
  TNewQSOWin& w = OpenWithPlayer();
  ChooseBand("20m");

  struct Case {
    bool sp;
    const char* call;
    std::vector<uint32_t> macros;
    bool movesOn;
  } cases[] = {
      {false, "?", {3}, false},       // ask for the call again, stay
      {false, "", {1}, false},        // CQ
      {false, "DL2XYZ", {2}, true},   // answer
      {false, "K1ABC", {6}, true},    // duplicate
      {true, "", {7}, true},          // own call
      {true, "DL2XYZ", {7}, true},    // own call
      {true, "K1ABC", {}, true},      // a duplicate in S&P: nothing sent, still moves on
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.sp ? "S&P " : "RUN ") + c.call);
    // The run/S&P switch is toggled only when it differs from the case's mode, so the cases may
    // appear in any order.
    if (w.State().SPMode != c.sp) w.sbCQClick();
    InCall();
    Type(c.call);
    Key(Qt::Key_Return);
    std::vector<test::KeyerFixture::Sent> expected;
    for (uint32_t n : c.macros) expected.push_back(CW(n));
    EXPECT_EQ(sent(), expected);
    EXPECT_EQ(Focus(), c.movesOn ? w.eRcvd() : w.eCall());
    // Asking for the call again also empties the field, so the operator can type the call afresh.
    if (std::string(c.call) == "?") {
      EXPECT_EQ(w.eCall()->text(), "");
    }
  }

  // Without moving on by Enter the macro still goes, the keyboard stays.
  autoSend.EnterMovesToRcvd = false;
  w.sbCQClick();  // RUN
  InCall();
  Type("DL2XYZ");
  Key(Qt::Key_Return);
  // With EnterMovesToRcvd off, the answer macro (2) is still keyed even though focus stays in the
  // call field.
  EXPECT_EQ(sent(), (std::vector<Sent>{CW(2)}));
  EXPECT_EQ(Focus(), w.eCall());
}

TEST_F(EntryAutoSendTest, WhileTheTeamTransmitsNothingIsKeyedButTheRestGoesOn) {
  RigOn(7000025);
  TNewQSOWin& w = OpenWithPlayer();
  // While the team transmits, the expectations below require that nothing is keyed, while the
  // clearing, CQ frequency and focus steps still happen.
  team->txBusy = true;

  InCall();
  Type("?");
  Key(Qt::Key_Return);
  EXPECT_TRUE(sent().empty());
  EXPECT_EQ(w.eCall()->text(), "");

  // The CQ is not keyed, but its frequency is still the last CQ frequency.
  InCall();
  Key(Qt::Key_Return);
  EXPECT_TRUE(sent().empty());
  EXPECT_EQ(switches.CQFreq, 7000025);
  // The label shows kilohertz with three decimals: 7000025 Hz becomes "7000.025".
  EXPECT_EQ(Child<QLabel>("lblLastCQ")->text(), "7000.025");
  EXPECT_EQ(Focus(), w.eCall());

  // Enter in the received field neither sends nor saves.
  InCall();
  Type("DL2XYZ");
  Key(Qt::Key_Return);
  Type("15");
  Key(Qt::Key_Return);
  EXPECT_TRUE(sent().empty());
  // Focus moved on to the received field after the first Enter, so "15" and the second Enter went
  // there.
  EXPECT_TRUE(log.empty());
}

TEST_F(EntryAutoSendTest, EnterInTheReceivedFieldAsksConfirmsAndSaves) {
  TNewQSOWin& w = OpenWithPlayer();
  ChooseBand("20m");
  InCall();
  Type("DL2XYZ");
  Key(Qt::Key_Return);
  sent().clear();

  w.eRcvd()->clear();
  Key(Qt::Key_Return);  // empty: asked again, nothing saved
  Type("1?");
  Key(Qt::Key_Return);  // a question mark: asked again
  // Both the empty field and "1?" send MacroAskNR (4), and neither saves a contact.
  EXPECT_EQ(sent(), (std::vector<Sent>{CW(4), CW(4)}));
  EXPECT_TRUE(log.empty());

  w.eRcvd()->setText("15");
  sent().clear();
  Key(Qt::Key_Return);
  EXPECT_EQ(sent(), (std::vector<Sent>{CW(5)}));  // RUN confirms
  ASSERT_EQ(log.size(), 1u);
  // Only after a plain number does Enter send the confirmation and write the contact with that
  // exchange.
  EXPECT_EQ(log[0].RcvdExch, "15");
}

TEST_F(EntryAutoSendTest, DXpeditionModeDoesNotAskForAnEmptyExchange) {
  // The contest name is changed in the world before the window opens, so the window is built with
  // the DXpedition rules.
  session.CurrentContest->Name = std::string(kDxpedition);
  TNewQSOWin& w = OpenWithPlayer();
  ChooseBand("20m");
  w.sbCQClick();  // S&P
  InCall();
  Type("DL2XYZ");
  Key(Qt::Key_Return);
  w.eRcvd()->clear();
  sent().clear();
  Key(Qt::Key_Return);
  // In S&P the empty received field is accepted here: MacroSentNo (8) goes out and the contact is
  // logged.
  EXPECT_EQ(sent(), (std::vector<Sent>{CW(8)}));  // S&P sends the exchange
  EXPECT_EQ(log.size(), 1u);
}

TEST_F(EntryAutoSendTest, AutomaticCallIsSentOnceAndNotForAPreviousDuplicate) {
  autoSend.MacrosAutostart = true;
  autoSend.MacrosAutostartChars = 3;
  Logged("K1ABC", "20m", "CW", "05");
  TNewQSOWin& w = OpenWithPlayer();
  ChooseBand("20m");

  InCall();
  // With MacrosAutostartChars at 3, two characters are not enough to start sending.
  Type("DL");
  EXPECT_TRUE(sent().empty());
  Type("2");
  // The third character sends MacroCallAuto (15) once; "XY" typed after it sends nothing more.
  EXPECT_EQ(sent(), (std::vector<Sent>{CW(15)}));
  Type("XY");
  Key(Qt::Key_Return);
  // Because the automatic start already went, Enter sends MacroAnswerAuto (14) instead of
  // MacroAnswer (2).
  EXPECT_EQ(sent(), (std::vector<Sent>{CW(15), CW(14)}));  // then the answer of the automatic start

  // The check result used is that of the keystroke before: "K1ABC" was a
  // duplicate as "K1ABC" is typed to "K1ABCD".
  autoSend.MacrosAutostartChars = 6;
  InCall();
  Type("K1ABCD");
  EXPECT_TRUE(sent().empty());
  EXPECT_EQ(w.eCall()->text(), "K1ABCD");
}

TEST_F(EntryAutoSendTest, SpeedKeysSendOnlyTheirCode) {
  OpenWithPlayer();
  InCall();
  // Ctrl+= and keypad Ctrl++ are expected to send the same code as PageUp. Ctrl+- and keypad
  // Ctrl+- are expected to send the same code as PageDown. Escape sends code 0.
  const struct {
    Qt::Key key;
    Qt::KeyboardModifiers mods;
    uint32_t code;
  } cases[] = {
      {Qt::Key_Equal, Qt::ControlModifier, 121},
      {Qt::Key_Plus, Qt::ControlModifier | Qt::KeypadModifier, 121},
      {Qt::Key_Minus, Qt::ControlModifier, 120},
      {Qt::Key_Minus, Qt::ControlModifier | Qt::KeypadModifier, 120},
      {Qt::Key_PageUp, Qt::NoModifier, 121},
      {Qt::Key_PageDown, Qt::NoModifier, 120},
      {Qt::Key_Escape, Qt::NoModifier, 0},
  };
  for (const auto& c : cases) {
    sent().clear();
    Key(c.key, c.mods);
    EXPECT_EQ(sent(), (std::vector<Sent>{CW(c.code)})) << c.key;
  }
  // None of these keys leaves a character in the call field.
  EXPECT_EQ(win->eCall()->text(), "");
}

TEST_F(EntryAutoSendTest, VoiceKeyerPlaysEveryModeAndPhoneGoesAsVoiceMessage) {
  TNewQSOWin& w = OpenWithPlayer();
  InCall();
  useVoice = true;
  // With useVoice on, the CQ plays voice message 1 and nothing goes to the CW sender.
  Key(Qt::Key_Return);  // CQ in CW
  EXPECT_EQ(voice->played, (std::vector<int32_t>{1}));
  EXPECT_TRUE(sent().empty());

  useVoice = false;
  ChooseMode("SSB");
  InCall();
  Key(Qt::Key_Return);
  // In SSB without the voice keyer, the same CQ is recorded as SSB(1).
  EXPECT_EQ(sent(), (std::vector<Sent>{SSB(1)}));
  EXPECT_EQ(w.State().Mode(), "SSB");
}

TEST_F(EntryAutoSendTest, TypeAheadKeysTheCallAndWhatFollowsAsTyped) {
  autoSend.InsSendsCall = true;
  TNewQSOWin& w = OpenWithPlayer();
  InCall();
  Type("DL2");
  // With InsSendsCall, Insert puts the call typed so far into the buffer and starts type-ahead,
  // which colours the call field.
  Key(Qt::Key_Insert);
  EXPECT_EQ(buffer.text, "DL2");
  EXPECT_EQ(w.State().CallColor, CallColour::TypeAhead);
  EXPECT_TRUE(w.SendTimers().TypeAhead());
  Type("x");
  // Keys typed during type-ahead reach the buffer as typed, while the field itself shows upper
  // case.
  EXPECT_EQ(buffer.text, "DL2x");  // lower case to the keyer
  EXPECT_EQ(w.eCall()->text(), "DL2X");

  // Firing the timer by hand ends type-ahead: MacroIns (9) is sent and the field's colour goes
  // back to normal.
  w.SendTimers().Timer1Timer();
  EXPECT_EQ(sent(), (std::vector<Sent>{CW(9)}));
  EXPECT_EQ(w.State().CallColor, CallColour::Window);
  Type("Y");
  EXPECT_EQ(buffer.text, "DL2x");  // type-ahead is over

  // Insert in another field sends the call too.
  w.eRcvd()->setFocus();
  Key(Qt::Key_Insert);
  // From the received field, Insert appends the whole current call, "DL2XY", to the "DL2x" already
  // buffered.
  EXPECT_EQ(buffer.text, "DL2xDL2XY");
}

TEST_F(EntryAutoSendTest, AutomaticCQRepeatsUntilAKeyIsTyped) {
  options.Properties.AutoCQ = true;
  options.Properties.MacroAutoCQ = 1;
  // The interval is in seconds: the countdown starts at 30, and one tick shows "00:29".
  options.Properties.AutoCQInterval = 30;
  TNewQSOWin& w = OpenWithPlayer();
  EntrySendTimers& t = w.SendTimers();
  InCall();
  Key(Qt::Key_Return);  // the CQ arms the repetition
  EXPECT_TRUE(t.AutoCQRunning());
  EXPECT_EQ(t.Countdown(), 30);
  t.CQClockCountdownTick();
  EXPECT_EQ(Panel(2), "00:29");
  // Each firing of the CQ timer keys the CQ again and rearms the countdown at the full interval.
  t.CQTimerTimer();
  EXPECT_EQ(sent(), (std::vector<Sent>{CW(1), CW(1)}));
  EXPECT_EQ(t.Countdown(), 30);
  EXPECT_TRUE(t.AutoCQRunning());

  // Any typed character stops the repetition, and the panel goes back to its "A-CQ" label.
  Type("D");
  EXPECT_FALSE(t.AutoCQRunning());
  EXPECT_EQ(Panel(2), "A-CQ");
}

TEST_F(EntryAutoSendTest, AutomaticCQKeysNothingInSPOrOnceSwitchedOff) {
  options.Properties.AutoCQ = true;
  options.Properties.MacroAutoCQ = 1;
  TNewQSOWin& w = OpenWithPlayer();
  EntrySendTimers& t = w.SendTimers();
  InCall();
  Key(Qt::Key_Return);
  ASSERT_TRUE(t.AutoCQRunning());
  sent().clear();

  // Gone searching: the rig is on another station's frequency.
  w.Model().ToggleRunSP();
  ASSERT_TRUE(w.State().SPMode);
  t.CQTimerTimer();
  EXPECT_TRUE(sent().empty());
  w.Model().ToggleRunSP();
  t.CQTimerTimer();
  EXPECT_EQ(sent(), (std::vector<Sent>{CW(1)}));

  // "Auto CQ mode" switched off while the repetition runs.
  sent().clear();
  options.Properties.AutoCQ = false;
  t.CQTimerTimer();
  EXPECT_TRUE(sent().empty());
  EXPECT_FALSE(t.AutoCQRunning());
}

TEST_F(EntryAutoSendTest, PauseAfterTheCallMovesToTheExchange) {
  // ESM is switched off so that this Enter-free path is the only one that can move focus.
  autoSend.ESMEnabled = false;
  autoSend.AutoCallTerminate = true;
  TNewQSOWin& w = OpenWithPlayer();
  EntrySendTimers& t = w.SendTimers();
  InCall();
  Type("D");
  // Deleting the only character still starts the pause timer, even though the field is empty
  // again.
  Key(Qt::Key_Backspace);
  EXPECT_TRUE(t.AutoCallTerminateRunning());
  t.AutoCallTerminateTimerTimer();  // no call yet: waits again
  EXPECT_TRUE(t.AutoCallTerminateRunning());
  EXPECT_EQ(Focus(), w.eCall());
  Type("DL2");
  // Now that the field holds a call, the timer stops and moves the keyboard to the received field.
  t.AutoCallTerminateTimerTimer();
  EXPECT_FALSE(t.AutoCallTerminateRunning());
  EXPECT_EQ(Focus(), w.eRcvd());
}

TEST_F(EntryAutoSendTest, ShiftEnterSpotsTheCallOnlyWithARigReading) {
  RigOn(14025000);
  TNewQSOWin& w = OpenWithPlayer();
  InCall();
  Type("DL2XYZ");
  rig.ready = false;
  // Without a ready rig, Shift+Enter spots nothing and keeps the call.
  Key(Qt::Key_Return, Qt::ShiftModifier);
  EXPECT_TRUE(desk.spots.empty());
  EXPECT_EQ(w.eCall()->text(), "DL2XYZ");

  rig.ready = true;
  std::string line;
  w.OnClusterLine = [&line](const std::string& l) { line = l; };
  Key(Qt::Key_Return, Qt::ShiftModifier | Qt::ControlModifier);
  // Ctrl+Shift+Enter hands a cluster line to OnClusterLine, with 14025000 Hz written as "14025.0"
  // kHz.
  EXPECT_EQ(line, "DX 14025.0 DL2XYZ");
  Key(Qt::Key_Return, Qt::ShiftModifier);
  ASSERT_EQ(desk.spots.size(), 1u);
  EXPECT_NE(desk.spots[0].find("DL2XYZ"), std::string::npos);
  EXPECT_EQ(w.eCall()->text(), "");
  // Spotting clears the call field but writes no contact to the log.
  EXPECT_TRUE(log.empty());
}

}  // namespace
}  // namespace quorva
