#include <gtest/gtest.h>

#include <QLabel>
#include <QTimer>

#include "engine/contest_names.h"
#include "engine/file_util.h"
#include "keyer_fixture.h"
#include "windows/keyer_desk.h"

namespace quorva {
namespace {

// The main window's keyer side over a single-radio entry window.
class KeyerDeskTest : public ::testing::Test, public test::KeyerFixture {
 protected:
  KeyerDeskTest() {
    options.Devices.KeyerDir = dir.Path();
    autoSend.MacroCQ = 1;
    autoSend.MacroMyCall = 2;
  }

  TNewQSOWin& OpenDesk() {
    TNewQSOWin& w = OpenWithPlayer();
    entry = MakeMacroEntry(w);
    desk = std::make_unique<KeyerDesk>(devices, options, autoSend, session, *team, &net);
    desk->UseVoiceKeyer = [this] { return useVoice; };
    desk->ActiveEntry = [this] { return entry.get(); };
    desk->Entry = &w.Model();
    desk->SaveEntry = [&w] { return w.bSaveClick(); };
    desk->EntryChanged = [&w] { w.Refresh(); };
    desk->FocusEntries = [&w](bool callField) { (callField ? w.eCall() : w.eRcvd())->setFocus(); };
    desk->ShowTXState = [&w](bool tx) { w.ShowTXState(tx); };
    desk->Attach(keyerMessages);
    return w;
  }
  void LogInput(const std::string& text) { ASSERT_TRUE(WriteFileAtomically(dir.File("loginput.ini"), text)); }
  void Command(uint32_t w, int32_t mask = 0) { keyerMessages->Deliver(devices.MessageIds.CwTypeMsgId, w, mask); }
  QString Panel(int i) const { return Child<QLabel>(QString("Panel%1").arg(i).toLatin1().constData())->text(); }
  // A contact ready to be saved.
  void Fill(TNewQSOWin& w) {
    ChooseBand("20m");
    w.eCall()->setFocus();
    Type("DL2XYZ");
    w.eRcvd()->setText("15");
  }

  // A connected team station that takes its serial with the CQ (F1) and
  // S&P (F2) macros.
  void LockSerialsByMacros() {
    net.LockByMacros = true;
    net.CQMacroIndex = 1;
    net.SPMacroIndex = 2;
    team->connected = true;
    team->lockByMacros = true;
  }

  TNetwork net;
  std::unique_ptr<MacroEntryWindow> entry;
  std::unique_ptr<KeyerDesk> desk;
};

TEST_F(KeyerDeskTest, MacroKeysFollowTheModeAndWaitWhileTheTeamTransmits) {
  session.CurrentContest->Modes = {"CW", "SSB", "RTTY"};
  TNewQSOWin& w = OpenDesk();
  options.Properties.AutoCQ = true;
  options.Properties.MacroAutoCQ = 5;

  // Another station transmits: nothing is sent and nothing changes.
  team->txBusy = true;
  w.StartAutoCQ();
  desk->RunMacros(5);
  EXPECT_TRUE(sent().empty());
  EXPECT_TRUE(w.SendTimers().AutoCQRunning());
  EXPECT_EQ(w.SendTimers().Countdown(), 30);
  team->txBusy = false;

  const struct {
    const char* mode;
    bool voice;
    std::vector<Sent> messages;
    std::vector<int32_t> played;
  } cases[] = {
      {"RTTY", false, {CW(5)}, {}},
      {"CW", true, {CW(5)}, {}},  // the voice keyer is for phone only
      {"SSB", false, {SSB(5)}, {}},
      {"SSB", true, {}, {5}},  // its failure brings no other message
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.mode);
    ChooseMode(c.mode);
    useVoice = c.voice;
    sent().clear();
    voice->played.clear();
    desk->RunMacros(5);
    EXPECT_EQ(sent(), c.messages);
    EXPECT_EQ(voice->played, c.played);
    EXPECT_TRUE(w.SendTimers().AutoCQRunning());  // F5 is the automatic CQ here
  }
  desk->RunMacros(6);
  EXPECT_FALSE(w.SendTimers().AutoCQRunning());
  EXPECT_EQ(Panel(2), "A-CQ");
}

TEST_F(KeyerDeskTest, CQMacroMarksTheFrequencySwitchesToRunAndTakesTheTeamSerial) {
  switches.UseKelvado = true;
  rig.ready = true;
  rig.freq = 7000025;
  session.CurrentContest->SerialNo = 1;
  options.Properties.AutoSwitchCQ = true;
  LockSerialsByMacros();
  TNewQSOWin& w = OpenDesk();
  w.sbCQClick();  // S&P

  desk->RunMacros(1);  // CQ in S&P: the frequency, RUN, and no serial (it was S&P)
  EXPECT_EQ(switches.CQFreq, 7000025);
  EXPECT_EQ(Child<QLabel>("lblLastCQ")->text(), "7000.025");
  EXPECT_FALSE(w.State().SPMode);
  EXPECT_TRUE(team->locks.empty());

  desk->RunMacros(1);  // CQ in RUN takes the serial
  EXPECT_EQ(team->locks, (std::vector<uint8_t>{0}));
  desk->RunMacros(1);  // locked already
  EXPECT_EQ(team->locks.size(), 1u);

  desk->RunMacros(2);  // own call in RUN: S&P
  EXPECT_TRUE(w.State().SPMode);
}

// "Lock by macros" with a server that does not answer (a link that died
// without a word): the exchange macro goes out with the station's own next
// serial, written for the keyer before it plays, never with an empty one.
TEST_F(KeyerDeskTest, ExchangeMacroSendsTheStationsOwnSerialWhenTheServerIsSilent) {
  session.CurrentContest->Name = std::string(kCqWpxCw);
  session.CurrentContest->SerialNo = 1;
  LoggedByTheTeam("041");
  LockSerialsByMacros();
  TNewQSOWin& w = OpenDesk();
  EXPECT_EQ(w.State().Sent, "");  // the server was asked; its answer never comes

  desk->RunMacros(1);
  EXPECT_EQ(team->locks, (std::vector<uint8_t>{0}));
  EXPECT_EQ(w.State().Sent, "042");
  EXPECT_EQ(sent(), (std::vector<Sent>{CW(1)}));
  EXPECT_EQ(w.eSent()->text(), "042");
}

TEST_F(KeyerDeskTest, TransmitStateIsShownAndSentToTheTeam) {
  TNewQSOWin& w = OpenDesk();
  Command('o');
  EXPECT_EQ(Panel(3), "TX");
  EXPECT_TRUE(team->txStates.empty());  // not connected
  team->connected = true;
  Command(0x100 | 'n');  // only the low byte counts
  EXPECT_EQ(Panel(3), "");
  Command('o');
  EXPECT_EQ(team->txStates, (std::vector<uint8_t>{1, 0}));
  EXPECT_TRUE(sent().empty());
  (void)w;
}

TEST_F(KeyerDeskTest, FillCommandTakesTheCallInCapitalsAndAnalysesIt) {
  TNewQSOWin& w = OpenDesk();
  ChooseBand("20m");
  LogInput("[QSO]\r\nCall=k1abc\r\nNumberRcvd=\r\n");
  Command(0x1200 | kCmdFill, 0x4);
  EXPECT_EQ(w.eCall()->text(), "K1ABC");
  EXPECT_EQ(Child<QLabel>("lblCountry")->text(), "[NA] United States");
  EXPECT_EQ(w.eRcvd()->text(), "05");  // predicted when the call field was left
  EXPECT_EQ(QApplication::focusWidget(), w.eRcvd());
  EXPECT_EQ(sent(), (std::vector<Sent>{CW(0x1200 | kCmdFill, 1)}));  // the whole command comes back
}

TEST_F(KeyerDeskTest, FieldBitsFillAndReset) {
  TNewQSOWin& w = OpenDesk();
  ChooseBand("20m");
  LogInput(
      "[QSO]\r\nMode=SSB\r\nBand=15m\r\nRprtSent= \r\nRprtRcvd=579\r\nNote=qrp\r\nNumberSent=0042\r\n"
      "NumberRcvd=14\r\n");
  Command(kCmdFill2, 0x8 | 0x10 | 0x20 | 0x40 | 0x400 | 0x80000 | 0x100000 | 0x2 | 0x800);
  const EntryState& s = w.State();
  EXPECT_EQ(s.Mode(), "SSB");
  EXPECT_EQ(s.Band(), "15m");
  EXPECT_EQ(s.RSTSent, "59");  // blank: the default report of the mode
  EXPECT_EQ(s.RSTRcvd, "579");
  EXPECT_EQ(s.Note, "qrp");
  EXPECT_EQ(s.Sent, "0042");
  EXPECT_EQ(s.Rcvd, "14");
  EXPECT_TRUE(s.RcvdTyped);

  LogInput("[QSO]\r\nRprtSent=\r\n");
  Command(kCmdFill2, 0x20000);  // the report as it stands, empty included
  EXPECT_EQ(w.State().RSTSent, "");

  // Reset: the default report even though the file holds another; the mode stays.
  Command(kCmdReset, 0x8 | 0x10 | 0x40 | 0x400 | 0x100000);
  EXPECT_EQ(s.Mode(), "SSB");
  EXPECT_EQ(s.Band(), "");
  EXPECT_EQ(s.RSTRcvd, "59");
  EXPECT_EQ(s.Note, "");
  EXPECT_EQ(s.Rcvd, "");
  EXPECT_EQ(sent().back(), CW(kCmdReset, 1));

  LogInput("[QSO]\r\nRprtSent=339\r\n");
  Command(kCmdReset, 0x20);
  EXPECT_EQ(w.State().RSTSent, "59");
}

TEST_F(KeyerDeskTest, SaveIsRefusedForAnIncompleteEntry) {
  TNewQSOWin& w = OpenDesk();
  Fill(w);
  w.Model().SetField(EntryField::RSTSent, " ");
  Command(kCmdSave);
  EXPECT_EQ(sent(), (std::vector<Sent>{CW(kCmdSave, 0)}));
  EXPECT_FALSE(desk->TykorinTimer()->isActive());
  EXPECT_TRUE(log.empty());

  // Fill and save: the fields stay as filled when the entry is incomplete.
  LogInput("[QSO]\r\nCall=dl3abc\r\n");
  sent().clear();
  Command(kCmdFillSave, 0x4);
  EXPECT_EQ(sent(), (std::vector<Sent>{CW(kCmdFillSave, 0)}));
  EXPECT_EQ(w.eCall()->text(), "DL3ABC");
}

TEST_F(KeyerDeskTest, TwoSaveCommandsWithinTheDelaySaveOnce) {
  TNewQSOWin& w = OpenDesk();
  Fill(w);
  Command(kCmdSave);
  Command(kCmdFillSave2);
  EXPECT_TRUE(sent().empty());
  EXPECT_TRUE(log.empty());
  ASSERT_TRUE(desk->TykorinTimer()->isActive());
  EXPECT_EQ(desk->TykorinTimer()->interval(), 50);
  ASSERT_TRUE(QTest::qWaitFor([&] { return !desk->TykorinTimer()->isActive(); }, 2000));
  EXPECT_EQ(log.size(), 1u);
  EXPECT_EQ(sent(), (std::vector<Sent>{CW(kCmdFillSave2, 1)}));
  EXPECT_EQ(w.eCall()->text(), "");

  // A save the window refuses is reported as refused.
  ChooseBand("20m");
  w.eCall()->setFocus();
  Type("DL4AAA");
  w.eRcvd()->clear();  // the question "save anyway?" is answered No
  sent().clear();
  Command(kCmdSave);
  desk->TykorinTimerTimer();
  EXPECT_EQ(sent(), (std::vector<Sent>{CW(kCmdSave, 0)}));
  EXPECT_EQ(log.size(), 1u);
}

}  // namespace
}  // namespace quorva

namespace quorva {
namespace {

TEST_F(KeyerDeskTest, LogInputWhileASaveWaitsIsRefused) {
  TNewQSOWin& w = OpenDesk();
  Fill(w);
  LogInput("[QSO]\r\nCall=dl3abc\r\n");
  // A command that comes while the save's question is open.
  desk->SaveEntry = [&] {
    Command(kCmdFill, 0x4);
    return w.bSaveClick();
  };
  Command(kCmdSave);
  desk->TykorinTimerTimer();
  EXPECT_EQ(sent(), (std::vector<Sent>{CW(kCmdFill, 0), CW(kCmdSave, 1)}));
  ASSERT_EQ(log.size(), 1u);
  EXPECT_EQ(log[0].Call, "DL2XYZ");
}

}  // namespace
}  // namespace quorva
