#include <gtest/gtest.h>

#include "engine/contest_names.h"
#include "engine/ini_file.h"
#include "engine/log_file.h"
#include "engine/file_rewrites.h"
#include "platform/cw_keyboard/cw_keyboard.h"
#include "desk/entry_world.h"
#include "desk/new_qso_2r_model.h"

namespace quorva {
namespace {

class RecordingCwKeyboard final : public CwKeyboard {
 public:
  bool Available() const override { return true; }
  bool Connect(std::string*) override { return true; }
  void Disconnect() override {}
  bool SetTransmitRadio(int32_t radio, std::string*) override {
    radios.push_back(radio);
    return true;
  }
  std::vector<int32_t> radios;
};

// What the previous-contact window was asked, in order.
class RecordingPrev final : public PrevQSOView {
 public:
  void ShowPrevious(const std::string& call) override { calls.push_back("show " + call); }
  void ClearList() override { calls.push_back("clear"); }
  std::vector<std::string> calls;
};

class TwoRadioModelTest : public ::testing::Test, public test::EntryWorld {
 protected:
  TwoRadioModelTest() {
    rig.ready = rig2.ready = true;
    rig2.freq = 7030000;
    autoSend.MacroCQ = 1;
    autoSend.MacroMyCall = 2;
    autoSend.MacroAnswer = 3;
    autoSend.MacroCFM = 4;
    autoSend.MacroSentNo = 5;
    autoSend.MacroAskNR = 6;
    autoSend.MacroDupe = 7;
    options.Properties.MacroAutoCQ = 8;
    options.Properties.AutoCQInterval = 20;
  }

  TwoRadioModel& Make(bool tag1 = false, bool tag2 = true) {
    TwoRadioPorts ports;
    ports.Entry = Ports();
    ports.Entry.Previous = &prevView;
    ports.Rigs = [this](int n) -> RigControl* { return n == 2 ? &rig2 : &rig; };
    ports.Messages = [this] { return &messages; };
    ports.Ids = ids;
    ports.CwKeyboardProgram = [this] { return &cwKeyboard; };
    ports.Voice = [this] { return &voice; };
    ports.SO2RMode = [this] { return so2r; };
    ports.UseVoiceKeyer = [this] { return voiceOn; };
    ports.KeyerBuffer = [this] { return &buffer; };
    ports.TelnetSend = [this](const std::string& line) { telnet.push_back(line); };
    model = std::make_unique<TwoRadioModel>(
        Environment(), ports, Rules());
    model->RestoreRunState(tag1, tag2);
    model->FormActivate();
    Follow();
    return *model;
  }

  // The window's part: the keyboard goes where the model asks, leaving a
  // call field first.
  void MoveTo(RadioFocus target) {
    const RadioFocus had = model->State().Focused;
    if (had == target) return;
    if (had.Field == RadioField::Call) model->CallExit();
    model->FieldEntered(target);
  }
  void Follow() {
    const RadioFocus r = model->TakeFocus();
    if (r.Field != RadioField::None) MoveTo(r);
  }
  void TypeCall(int radio, const std::string& call) {
    MoveTo({radio, RadioField::Call});
    for (std::size_t i = 1; i <= call.size(); ++i) model->SetCall(radio, call.substr(0, i));
  }
  void Band(int radio, const char* band) {
    const auto& bands = model->State().Radio(radio).Bands;
    model->SelectBand(radio, static_cast<int>(std::find(bands.begin(), bands.end(), band) - bands.begin()));
  }
  std::vector<uint32_t> Sent(uint16_t msg) const {
    std::vector<uint32_t> v;
    for (const auto& m : messages.sent)
      if (m.msg == msg) v.push_back(m.wParam);
    return v;
  }
  std::string KeyerKey(const char* key) {
    keyer.Flush();
    return IniFile(dir.File("dorvik.INI")).ReadString("QSO", key);
  }

  KeyerMessageIds ids = RegisterKeyerMessages();
  test::FakeRig rig2;
  test::RecordingKeyerMessages messages;
  RecordingCwKeyboard cwKeyboard;
  test::RecordingVoiceKeyer voice;
  test::RecordingCharBuffer buffer;
  std::vector<std::string> telnet;
  RecordingPrev prevView;
  bool so2r = true, voiceOn = false;
  std::unique_ptr<TwoRadioModel> model;
};

TEST_F(TwoRadioModelTest, AtMostOneRadioRunsAndSPModeFollowsTheCurrentRadio) {
  TwoRadioModel& m = Make(true, true);  // both in S&P
  EXPECT_TRUE(m.State().Radio(1).SPTag);
  EXPECT_TRUE(autoSend.SPMode);

  m.ToggleRunSP(2);  // the right radio's button takes the keyboard there
  Follow();
  EXPECT_EQ(m.State().CurRadio, 2);
  EXPECT_FALSE(m.State().Radio(2).SPTag);
  EXPECT_TRUE(m.State().Radio(1).SPTag);
  EXPECT_FALSE(autoSend.SPMode);

  m.ToggleRunSP(1);
  Follow();
  EXPECT_EQ(m.State().CurRadio, 1);
  EXPECT_FALSE(m.State().Radio(1).SPTag);
  EXPECT_TRUE(m.State().Radio(2).SPTag);  // back to S&P
  EXPECT_FALSE(autoSend.SPMode);

  // Restored tags that both say RUN leave the right radio in S&P.
  TwoRadioModel& again = Make(false, false);
  EXPECT_TRUE(again.State().Radio(2).SPTag);
}

TEST_F(TwoRadioModelTest, FocusSwitchAlternatesBetweenTheRadiosLastFields) {
  TwoRadioModel& m = Make();
  EXPECT_EQ(m.State().Focused, (RadioFocus{1, RadioField::Call}));
  m.ChangeRXFocus();
  Follow();
  EXPECT_EQ(m.State().CurRadio, 2);
  MoveTo({2, RadioField::Rcvd});
  m.ChangeRXFocus();
  Follow();
  EXPECT_EQ(m.State().Focused, (RadioFocus{1, RadioField::Call}));
  m.ChangeRXFocus();
  Follow();
  EXPECT_EQ(m.State().Focused, (RadioFocus{2, RadioField::Rcvd}));  // the field the right radio was left in

  // Entering a box of a radio clears its rig flag, so the operator's band reaches the rig.
  switches.UseKelvado = true;
  m.PollRigs(true);
  EXPECT_TRUE(m.State().Radio(1).BandFromRig);
  MoveTo({1, RadioField::Band});
  EXPECT_FALSE(m.State().Radio(1).BandFromRig);
  EXPECT_EQ(m.State().CurRadio, 1);
}

TEST_F(TwoRadioModelTest, EachRadioReadsItsOwnRig) {
  switches.UseKelvado = true;
  TwoRadioModel& m = Make();
  m.PollRigs(true);
  const TwoRadioState& s = m.State();
  EXPECT_EQ(s.Radio(1).Band(), "20m");
  EXPECT_EQ(s.Radio(2).Band(), "40m");
  EXPECT_EQ(s.Radio(1).Caption, "Left Radio - 14025.000");
  EXPECT_EQ(s.Radio(2).Caption, "Right Radio - 7030.000");
  EXPECT_EQ(s.Message, "");

  // A band the contest does not have: the message, and no band on that radio only.
  rig2.freq = 50100000;
  m.PollRigs(true);
  EXPECT_EQ(s.Message, "Wrong band on TRX");
  EXPECT_EQ(s.Radio(2).BandIndex, -1);
  EXPECT_EQ(s.Radio(1).Band(), "20m");
  EXPECT_EQ(s.Radio(2).Caption, "Right Radio - 50100.000");

  // Changing the band of the right radio tunes rig 2, not rig 1.
  rig.commands.clear();
  rig2.commands.clear();
  MoveTo({2, RadioField::Band});
  Band(2, "15m");
  ASSERT_EQ(rig2.commands.size(), 1u);
  EXPECT_EQ(rig2.commands[0], (test::FakeRig::Command{"freq", 21000000}));
  EXPECT_TRUE(rig.commands.empty());
}

TEST_F(TwoRadioModelTest, BandSteppingMovesTheRadioBeingWorkedAndItsOwnRig) {
  switches.UseKelvado = true;
  TwoRadioModel& m = Make();
  m.PollRigs(true);  // the bands come from the rigs: 20 m left, 40 m right
  MoveTo({2, RadioField::Call});
  rig.commands.clear();
  rig2.commands.clear();
  m.StepBand(false);
  EXPECT_EQ(m.State().Radio(2).Band(), "80m");
  EXPECT_EQ(m.State().Radio(1).Band(), "20m");
  EXPECT_EQ(rig2.commands, (std::vector<test::FakeRig::Command>{{"freq", 3500000}}));
  EXPECT_TRUE(rig.commands.empty());

  MoveTo({1, RadioField::Call});
  m.StepBand(true);
  EXPECT_EQ(m.State().Radio(1).Band(), "15m");
  EXPECT_EQ(m.State().Radio(2).Band(), "80m");
  EXPECT_EQ(rig.commands, (std::vector<test::FakeRig::Command>{{"freq", 21000000}}));
  // Round the list: the last band steps up to the first.
  Band(1, "10m");
  m.StepBand(true);
  EXPECT_EQ(m.State().Radio(1).Band(), "160m");
}

TEST_F(TwoRadioModelTest, DigitalModesKeepTheirBoxButOthersFollowTheRig) {
  session.CurrentContest->Modes = {"CW", "SSB", "RTTY", "QPSK"};
  switches.UseKelvado = true;
  const struct {
    const char* shown;
    bool kept;
  } cases[] = {{"RTTY", true}, {"QPSK", false}, {"CW", false}};
  for (const auto& c : cases) {
    TwoRadioModel& m = Make();
    const auto& modes = m.State().Radio(1).Modes;
    m.SelectMode(1, static_cast<int>(std::find(modes.begin(), modes.end(), c.shown) - modes.begin()));
    rig.mode = kRigModeSSBU;
    m.PollRigs(true);
    EXPECT_EQ(m.State().Radio(1).Mode(), c.kept ? c.shown : "SSB") << c.shown;
    EXPECT_EQ(m.State().Radio(1).Caption, "Left Radio - 14025.000") << c.shown;
  }
}

TEST_F(TwoRadioModelTest, CallAnalysisChecksTheCurrentRadiosBand) {
  Logged("K1ABC", "20m", "CW", "05");
  TwoRadioModel& m = Make();
  Band(1, "20m");
  Band(2, "40m");
  TypeCall(1, "K1ABC");
  EXPECT_EQ(m.State().CheckResult, 1);
  EXPECT_EQ(m.State().Message, "Dupe");
  EXPECT_EQ(m.State().Radio(1).CallColor, CallColour::Dupe);
  EXPECT_EQ(m.State().Radio(1).Rcvd, "05");  // predicted from the earlier contact

  TypeCall(2, "K1ABC");
  EXPECT_EQ(m.State().CurRadio, 2);
  EXPECT_EQ(m.State().CheckResult, 0);
  EXPECT_EQ(m.State().Message, "");
  EXPECT_EQ(m.State().Radio(2).CallColor, CallColour::Window);
  ASSERT_FALSE(m.State().Radio(2).MultRows.empty());
  EXPECT_EQ(m.State().Radio(2).MultRows[0].Name, "K");
}

TEST_F(TwoRadioModelTest, OnlyTheTransmittingRadioWritesTheKeyersCall) {
  TwoRadioModel& m = Make();
  TypeCall(2, "DL2XYZ");  // the left radio transmits
  EXPECT_EQ(KeyerKey("Call"), "DL2XYZ");
  EXPECT_NE(KeyerKey("mCall"), "DL2XYZ");

  m.SwitchTXRadio();
  EXPECT_EQ(m.State().TXRadio, 2);
  EXPECT_EQ(KeyerKey("mCall"), "DL2XYZ");
  EXPECT_EQ(Sent(ids.CWMsgId), std::vector<uint32_t>{35});
  EXPECT_EQ(cwKeyboard.radios, std::vector<int32_t>{1});

  // A key of the transmitting radio's call writes its call for both keyer
  // keys and what follows from it in one rewrite of the file.
  test::FileRewrites rewrites(dir.Path());
  ASSERT_TRUE(rewrites.Watching());
  for (const char* call : {"DL2XYZ/", "DL2XYZ/P"}) {
    m.SetCall(2, call);
    keyer.Flush();
    EXPECT_EQ(rewrites.Take("dorvik.INI"), 1) << call;
  }
  EXPECT_EQ(KeyerKey("mCall"), "DL2XYZ/P");
  EXPECT_EQ(KeyerKey("Call"), "DL2XYZ/P");
}

TEST_F(TwoRadioModelTest, PreviousContactsShowWhenTheCallFieldIsLeft) {
  TwoRadioModel& m = Make();
  TypeCall(1, "K1A");
  ASSERT_FALSE(prevView.calls.empty());
  EXPECT_EQ(prevView.calls.back(), "clear");  // emptied again after every key
  m.CallExit();
  EXPECT_EQ(prevView.calls.back(), "show K1A");
}

TEST_F(TwoRadioModelTest, ContactsFromBothRadiosGoIntoTheOneLog) {
  switches.UseKelvado = true;
  team->connected = true;
  TwoRadioModel& m = Make();
  m.PollRigs(true);
  TypeCall(1, "K1ABC");
  ASSERT_TRUE(m.Save());
  Follow();
  EXPECT_EQ(m.State().Focused, (RadioFocus{1, RadioField::Call}));
  EXPECT_EQ(m.State().Radio(1).Call, "");

  TypeCall(2, "JA1XYZ");
  model->SetRcvd(2, "25");
  ASSERT_TRUE(m.Save());

  ASSERT_EQ(log.size(), 2u);
  EXPECT_EQ(log[0].Call, "K1ABC");
  EXPECT_EQ(log[0].Band, "20m");
  EXPECT_EQ(log[0].Freq, 14025000);
  EXPECT_EQ(log[0].Mark, "C");  // the left radio runs
  EXPECT_EQ(log[0].RSTSent, "599");
  EXPECT_EQ(log[1].Call, "JA1XYZ");
  EXPECT_EQ(log[1].Band, "40m");
  EXPECT_EQ(log[1].Freq, 7030000);  // rig 2
  EXPECT_EQ(log[1].Mark, "S");
  EXPECT_EQ(LogBytes().size(), 2 * kQSORecordSize);
  EXPECT_EQ(team->added.size(), 2u);
  EXPECT_EQ(team->locks, (std::vector<uint8_t>{2, 2}));
  EXPECT_EQ(grid.rows.size(), 2u);
}

TEST_F(TwoRadioModelTest, SaveAsksForTheExchangeAndRefreshesBothSentFields) {
  TwoRadioModel& m = Make();
  model->SetSent(1, "X");
  model->SetSent(2, "Y");
  TypeCall(1, "DL9AA");
  model->SetRcvd(1, "");
  EXPECT_FALSE(m.Save());  // the question is answered No
  EXPECT_EQ(dialogs.questions.size(), 1u);
  Follow();
  EXPECT_EQ(m.State().Focused, (RadioFocus{1, RadioField::Rcvd}));

  dialogs.answers = {true};
  ASSERT_TRUE(m.Save());
  EXPECT_EQ(log.size(), 1u);
  EXPECT_NE(m.State().Radio(1).Sent, "X");
  EXPECT_EQ(m.State().Radio(1).Sent, m.State().Radio(2).Sent);
}

// As with one radio: a server whose serial never comes leaves the station's
// own next serial in the contact, not an empty exchange.
TEST_F(TwoRadioModelTest, WithoutTheServersSerialTheStationsOwnNextIsLogged) {
  session.CurrentContest->Name = std::string(kCqWpxCw);
  LoggedByTheTeam("041");
  team->connected = true;
  TwoRadioModel& m = Make();
  m.NextSentExchange();
  EXPECT_EQ(m.State().Radio(1).Sent, "");  // the server was asked; its answer never comes
  TypeCall(1, "K1ABC");
  model->SetRcvd(1, "005");
  ASSERT_TRUE(m.Save());
  ASSERT_EQ(log.size(), 2u);
  EXPECT_EQ(log.back().SentExch, "042");
  ASSERT_EQ(team->added.size(), 1u);
  EXPECT_EQ(team->added.back().SentExch, "042");

  // A number in the field stays.
  m.NextSentExchange();
  model->SetSent(2, "050");
  m.OwnSerialWhenTheServerIsSilent();
  EXPECT_EQ(m.State().Radio(1).Sent, "043");
  EXPECT_EQ(m.State().Radio(2).Sent, "050");
}

// A connection left open into SO2R mode (network mode off): both radios
// take the server's serial where the contest takes its serial from the
// server, a zone stays; a serial that does not come (the station locked the
// one after its contact) leaves the station's own next serial in the contact.
TEST_F(TwoRadioModelTest, TheServersSerialFillsBothRadiosOnlyWhereTheContestTakesIt) {
  team->connected = true;
  team->networkModeOff = true;
  TwoRadioModel& ww = Make();
  ww.NextSentExchange();
  ww.TakeServerSerial("004");
  EXPECT_EQ(ww.State().Radio(1).Sent, "14");
  EXPECT_EQ(ww.State().Radio(2).Sent, "14");

  session.CurrentContest->Name = std::string(kCqWpxCw);
  LoggedByTheTeam("041");
  TwoRadioModel& m = Make();
  m.NextSentExchange();
  EXPECT_EQ(m.State().Radio(1).Sent, "");  // asked
  m.TakeServerSerial("042");
  EXPECT_EQ(m.State().Radio(1).Sent, "042");
  EXPECT_EQ(m.State().Radio(2).Sent, "042");
  TypeCall(1, "K1ABC");
  model->SetRcvd(1, "005");
  ASSERT_TRUE(m.Save());
  EXPECT_EQ(log.back().SentExch, "042");
  m.NextSentExchange();  // asked again; the answer is held back by the lock
  TypeCall(2, "K2ABC");
  model->SetRcvd(2, "006");
  ASSERT_TRUE(m.Save());
  EXPECT_EQ(log.back().SentExch, "043");
  ASSERT_EQ(team->added.size(), 2u);
  EXPECT_EQ(team->added.back().SentExch, "043");
}

TEST_F(TwoRadioModelTest, PointsGoByTheSavedRadiosOwnCheck) {
  Logged("K1ABC", "40m", "CW", "05");
  TwoRadioModel& m = Make();
  Band(1, "20m");
  Band(2, "40m");
  TypeCall(1, "K2AAA");
  model->SetRcvd(1, "05");
  // The cluster window puts a dupe into the right radio and checks it.
  model->SetCall(2, "K1ABC");
  m.CheckRadioDupe(2);
  EXPECT_EQ(m.State().CheckResult, 1);
  ASSERT_TRUE(m.Save());
  EXPECT_GT(log.back().Points, 0);
}

TEST_F(TwoRadioModelTest, EnterKeysSendTheMacroOfTheSituation) {
  autoSend.ESMEnabled = true;
  TwoRadioModel& m = Make(true, false);  // left S&P, right RUN
  // S&P, empty call: my call, and the keyboard stays.
  EXPECT_FALSE(m.CallEnter());
  EXPECT_EQ(m.TakeFocus().Field, RadioField::None);
  EXPECT_EQ(Sent(ids.CWMsgId), std::vector<uint32_t>{2});

  // RUN, empty call: CQ, and the keyboard goes to the other radio until the
  // CW keyboard program says the CQ is out.
  MoveTo({2, RadioField::Call});
  messages.sent.clear();
  EXPECT_FALSE(m.CallEnter());
  Follow();
  EXPECT_EQ(m.State().CurRadio, 1);
  EXPECT_TRUE(m.State().PendingRXSwitch);
  // The right radio was made transmitting first.
  EXPECT_EQ(Sent(ids.CWMsgId), (std::vector<uint32_t>{35, 1}));
  m.EndPendingRXSwitch();
  Follow();
  EXPECT_EQ(m.State().CurRadio, 2);
  EXPECT_FALSE(m.State().PendingRXSwitch);

  // RUN, a new call: answer, and Enter goes on as Space.
  TypeCall(2, "K1ABC");
  messages.sent.clear();
  EXPECT_TRUE(m.CallEnter());
  EXPECT_EQ(Sent(ids.CWMsgId), std::vector<uint32_t>{3});

  // Phone modes go to the voice keyer when it is on, else as a voice message.
  model->SelectMode(2, 1);
  messages.sent.clear();
  m.SendMacro2R(4);
  EXPECT_EQ(Sent(ids.SSBMsgId), std::vector<uint32_t>{4});
  voiceOn = true;
  m.SendMacro2R(4);
  EXPECT_EQ(voice.played, std::vector<int32_t>{4});
}

TEST_F(TwoRadioModelTest, ReceivedEnterSavesEvenWhileAnotherStationTransmits) {
  autoSend.ESMEnabled = true;
  TwoRadioModel& m = Make();
  TypeCall(1, "K1ABC");
  model->SetRcvd(1, "05");
  team->txBusy = true;
  m.RcvdReturn();
  EXPECT_TRUE(messages.sent.empty());
  EXPECT_EQ(log.size(), 1u);

  // A "?" in the exchange asks again and saves nothing.
  team->txBusy = false;
  TypeCall(1, "K2ABC");
  model->SetRcvd(1, "0?");
  m.RcvdReturn();
  EXPECT_EQ(Sent(ids.CWMsgId), std::vector<uint32_t>{6});
  EXPECT_EQ(log.size(), 1u);
}

TEST_F(TwoRadioModelTest, InsertTypesTheCallAheadIntoTheCWBuffer) {
  autoSend.InsSendsCall = true;
  autoSend.MacroIns = 9;
  TwoRadioModel& m = Make();
  TypeCall(2, "DL1");
  m.InsertSendsCall();
  EXPECT_EQ(m.State().Radio(2).CallColor, CallColour::TypeAhead);
  EXPECT_TRUE(m.TypeAheadChar('a'));
  EXPECT_FALSE(m.TypeAheadChar('-'));
  EXPECT_EQ(buffer.text, "DL1a");
  m.TypeAheadTimer();
  EXPECT_EQ(m.State().Radio(2).CallColor, CallColour::Window);
  EXPECT_EQ(Sent(ids.CWMsgId), (std::vector<uint32_t>{35, 9}));  // the right radio transmits it
}

TEST_F(TwoRadioModelTest, EscDuringTypeAheadStopsTheInsertMacroAndCWMacrosKeyTheStoredMessages) {
  autoSend.InsSendsCall = true;
  autoSend.MacroIns = 13;
  TwoRadioModel& m = Make();
  TypeCall(2, "DL1");
  m.InsertSendsCall();
  m.SendMacro2R(0);  // Esc
  EXPECT_EQ(buffer.aborts, 1);
  EXPECT_FALSE(m.State().TypeAheadOn);
  EXPECT_EQ(m.State().Radio(2).CallColor, CallColour::Window);
  m.TypeAheadTimer();  // its timer, had it fired all the same
  EXPECT_EQ(Sent(ids.CWMsgId), (std::vector<uint32_t>{35, 0}));
  EXPECT_TRUE(buffer.messages.empty());

  // In CW the CW sender keys the stored message as well as the keyer programs
  // hearing it; in another mode only they do.
  ASSERT_EQ(m.State().Radio(2).Mode(), "CW");
  m.SendMacro2R(3);
  EXPECT_EQ(buffer.messages, std::vector<int>{3});
  EXPECT_EQ(Sent(ids.CWMsgId).back(), 3u);
  m.SelectMode(2, 1);
  ASSERT_NE(m.State().Radio(2).Mode(), "CW");
  m.SendMacro2R(4);
  EXPECT_EQ(buffer.messages, std::vector<int>{3});
}

TEST_F(TwoRadioModelTest, TheStopAndSpeedKeysReachTheCWSender) {
  TwoRadioModel& m = Make();
  m.CWSpeed(true);
  m.CWSpeed(true);
  m.CWSpeed(false);
  EXPECT_EQ(buffer.speed, 1);
  EXPECT_EQ(Sent(ids.CWMsgId), (std::vector<uint32_t>{121, 121, 120}));
  // Esc stops this station's CW even while another station transmits.
  team->txBusy = true;
  m.SendMacro2R(0);
  EXPECT_EQ(buffer.aborts, 1);
  m.SendMacro2R(1);
  EXPECT_EQ(buffer.aborts, 1);
}

TEST_F(TwoRadioModelTest, SpotsGoOutWithTheCurrentRadiosFrequency) {
  switches.UseKelvado = true;
  TwoRadioModel& m = Make();
  TypeCall(2, "JA1XYZ");
  m.SendDXToCluster();
  EXPECT_EQ(telnet, std::vector<std::string>{"DX 7030.0 JA1XYZ"});
  m.SpotCurrentCall();
  ASSERT_EQ(desk.spots.size(), 1u);
  EXPECT_NE(desk.spots[0].find("JA1XYZ"), std::string::npos);
  EXPECT_NE(desk.spots[0].find("7030"), std::string::npos);
  EXPECT_EQ(m.State().Radio(2).Call, "");
  EXPECT_TRUE(m.TakeSkipKeyPress());

  // Without a rig reading nothing is spotted and the entry stays.
  TypeCall(2, "JA2XYZ");
  rig2.ready = false;
  m.SpotCurrentCall();
  EXPECT_EQ(desk.spots.size(), 1u);
  EXPECT_EQ(m.State().Radio(2).Call, "JA2XYZ");
}

TEST_F(TwoRadioModelTest, SwappingTheRigsTwiceRestoresThem) {
  switches.UseKelvado = true;
  TwoRadioModel& m = Make();
  m.SelectMode(2, 1);  // the right radio on SSB
  const int32_t mode1 = rig.mode, mode2 = rig2.mode;
  m.SwapRigs();
  EXPECT_EQ(rig.freq, 7030000);
  EXPECT_EQ(rig2.freq, 14025000);
  EXPECT_EQ(rig2.mode, mode1);
  EXPECT_EQ(rig.mode, RigModeOfMode("#SSB", 7030000));
  m.SwapRigs();
  EXPECT_EQ(rig.freq, 14025000);
  EXPECT_EQ(rig2.freq, 7030000);
  EXPECT_EQ(rig.mode, mode1);
  EXPECT_EQ(rig2.mode, mode2);
}

TEST_F(TwoRadioModelTest, AutomaticCQRunsOnButSendsNothingWithBothRadiosInSP) {
  options.Properties.AutoCQ = true;
  TwoRadioModel& m = Make(false, true);
  m.SendMacro2R(8);
  EXPECT_TRUE(m.State().CQTimerOn);
  EXPECT_EQ(m.State().CQIntervalMs, 20000);
  m.CQClockTick();
  EXPECT_EQ(m.State().Panel2, "00:19");
  m.CQTimerTimer();
  EXPECT_EQ(Sent(ids.CWMsgId), (std::vector<uint32_t>{8, 8}));

  m.ToggleRunSP(1);  // both in S&P now
  messages.sent.clear();
  m.CQTimerTimer();
  EXPECT_TRUE(m.State().CQTimerOn);
  EXPECT_TRUE(messages.sent.empty());

  m.StopAutoCQ();
  EXPECT_FALSE(m.State().CQTimerOn);
  EXPECT_EQ(m.State().Panel2, "A-CQ");
}

TEST_F(TwoRadioModelTest, AutomaticCQSwitchedOffWhileRunningKeysNoMore) {
  options.Properties.AutoCQ = true;
  TwoRadioModel& m = Make(false, false);
  m.SendMacro2R(8);
  ASSERT_TRUE(m.State().CQTimerOn);
  messages.sent.clear();
  options.Properties.AutoCQ = false;
  m.CQTimerTimer();
  EXPECT_TRUE(messages.sent.empty());
  EXPECT_FALSE(m.State().CQTimerOn);
}

}  // namespace
}  // namespace quorva
