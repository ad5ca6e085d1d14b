// The single-radio entry without its window: the keys of the call field, the
// move to the exchange, the save and its refusals, clearing and the edit of
// the last contact, driven as the window drives the model.
#include "desk/new_qso_model.h"

#include <gtest/gtest.h>

#include <thread>

#include "desk/entry_world.h"
#include "engine/log_edit.h"

namespace quorva {
namespace {

class EntryModelTest : public ::testing::Test, public test::EntryWorld {
 public:
  // Creates the model and runs its first activation, as the window does.
  EntryModel& Make() {
    EntryPorts ports = Ports();
    ports.Rig = [this] { return &rig; };
    ports.Macros = macros;
    model = std::make_unique<EntryModel>(
        Environment(), ports, Rules());
    model->FormActivate(true);
    Follow();
    return *model;
  }

  // The window's part: the keyboard goes where the model asks; leaving the
  // call field and entering the received field have their handlers.
  void MoveTo(EntryField to) {
    if (focused == to) return;
    if (focused == EntryField::Call) model->CallExit();
    focused = to;
    if (to == EntryField::Rcvd) model->RcvdEnter();
  }
  void Follow() {
    const FocusRequest r = model->TakeFocus();
    if (r.Field != EntryField::None) MoveTo(r.Field);
  }
  // Characters typed into the call field, one change per key.
  void Type(const std::string& keys) {
    MoveTo(EntryField::Call);
    for (char c : keys) model->SetCall(model->State().Call + c);
  }
  void Backspace() {
    std::string call = model->State().Call;
    call.pop_back();
    model->SetCall(call);
  }
  // Enter in the call field: a command, or the sending macro and on as Space.
  void EnterInCall() {
    if (!model->CallCommand() && model->CallEnter()) model->CallSpace();
    Follow();
  }
  // Enter in the received field.
  void EnterInRcvd() {
    model->RcvdReturn();
    Follow();
  }
  bool Save() {
    const bool saved = model->Save();
    Follow();
    return saved;
  }
  void ChooseBand(const std::string& band) {
    const auto& bands = model->State().Bands;
    model->SelectBand(static_cast<int>(std::find(bands.begin(), bands.end(), band) - bands.begin()));
  }
  void ChooseMode(const std::string& mode) {
    const auto& modes = model->State().Modes;
    model->SelectMode(static_cast<int>(std::find(modes.begin(), modes.end(), mode) - modes.begin()));
  }
  std::string KeyerKey(const char* key) {
    keyer.Flush();
    return IniFile(keyer.FileName()).ReadString("QSO", key);
  }
  // What a worker thread reads now.
  EntryState Published() const {
    EntryState s;
    std::thread([&] { s = model->Snapshot(); }).join();
    return s;
  }

  EntryField focused = EntryField::None;
  std::unique_ptr<EntryModel> model;
};

// The bands of the world: 160m 80m 40m 20m 15m 10m; 20m is index 3.
TEST_F(EntryModelTest, EveryKeyOfTheCallShowsCountryCheckMultipliersAndThePredictedExchange) {
  session.Scoring.Mults1[0].Bands[0] = BandBit(3);  // K already worked on 20m CW
  Logged("K1ABC", "20m", "CW", "05");
  EntryModel& m = Make();
  ChooseBand("20m");
  EXPECT_EQ(m.State().MultHeader, (std::vector<std::string>{"160", "80", "40", "20", "15", "10"}));

  Type("K");
  EXPECT_EQ(m.State().Labels, CountryLabels{});  // one character is no country yet

  Type("1");
  EXPECT_EQ(m.State().Labels.Country, "[NA] United States");
  EXPECT_EQ(m.State().Labels.ITU, "08");
  EXPECT_EQ(m.State().Labels.CQ, "05");
  EXPECT_NE(m.State().Labels.Distance, "???");
  EXPECT_NE(m.State().Labels.Head, "???");
  EXPECT_EQ(m.State().CallCountry.Prefix, "K");
  EXPECT_EQ(m.State().Rcvd, "05");  // the zone, predicted
  using M = MultMark;
  const auto row = [](const char* name, std::vector<M> bands) { return MultGridRow{name, std::move(bands)}; };
  EXPECT_EQ(m.State().MultRows,
            (std::vector<MultGridRow>{
                row("K", {M::NeededElsewhere, M::NeededElsewhere, M::NeededElsewhere, M::Worked, M::NeededElsewhere,
                          M::NeededElsewhere}),
                row("05", {M::NeededElsewhere, M::NeededElsewhere, M::NeededElsewhere, M::NeededHere,
                           M::NeededElsewhere, M::NeededElsewhere})}));
  EXPECT_EQ(m.State().Message, "");
  EXPECT_TRUE(m.State().CallValid);
  EXPECT_EQ(desk.multsUpdated, 1);  // the multipliers window follows the lists, not the keys

  Type("ABC");
  EXPECT_EQ(m.State().Message, kMsgDupe);
  EXPECT_TRUE(m.State().MessageRed);
  EXPECT_EQ(m.State().CheckResult, 1);
  EXPECT_FALSE(m.State().CallValid);
  EXPECT_EQ(m.State().CallColor, CallColour::Dupe);
  // The earlier contact on 20m CW fills the 20m square.
  EXPECT_EQ(m.State().WorkedBands, (std::vector<bool>{false, false, false, true, false, false}));
  ASSERT_EQ(prev.size(), 1u);
  EXPECT_EQ(KeyerKey("Call"), "K1ABC");
  // What a worker thread reads is the state after the key.
  EXPECT_EQ(Published().Call, "K1ABC");
  EXPECT_EQ(Published().Message, kMsgDupe);

  Backspace();
  EXPECT_EQ(m.State().Message, "");
  EXPECT_TRUE(m.State().CallValid);
  EXPECT_EQ(m.State().CallColor, CallColour::Window);
  EXPECT_EQ(m.State().WorkedBands, std::vector<bool>(6, false));
  EXPECT_TRUE(prev.empty());
  EXPECT_EQ(Published().Call, "K1AB");
}

TEST_F(EntryModelTest, PredictionFollowsTheCallUntilTheOperatorTypesTheExchange) {
  Logged("K1ABC", "20m", "CW", "04");  // it sent 04 last time, though its country says 05
  EntryModel& m = Make();
  Type("K1AB");
  EXPECT_EQ(m.State().Rcvd, "05");
  Type("C");
  EXPECT_EQ(m.State().Rcvd, "04");

  // Once the exchange is typed only an empty field is filled again.
  EnterInCall();
  EXPECT_EQ(focused, EntryField::Rcvd);
  m.SetRcvdTyped();
  m.SetField(EntryField::Rcvd, "047");
  Type("X");
  EXPECT_EQ(m.State().Rcvd, "047");
  m.SetField(EntryField::Rcvd, "");
  Backspace();
  EXPECT_EQ(m.State().Rcvd, "05");  // an emptied field is filled again
}

// Enter in the call field moves to the exchange, at its end or, where the
// exchange is typed from its start, before it; a number is a frequency for
// the rig and a leading backslash a chat line for the team.
TEST_F(EntryModelTest, EnterInTheCallFieldMovesToTheExchangeOrRunsItsCommand) {
  struct Case {
    std::string_view contest;
    bool atStart;
  };
  for (const Case& c : {Case{kCqWwDxCw, false}, Case{kIota, true}}) {
    session.CurrentContest->Name = std::string(c.contest);
    EntryModel& m = Make();
    focused = EntryField::None;
    Type("K1ABC");
    ASSERT_TRUE(m.CallEnter());
    m.CallSpace();
    const FocusRequest r = m.TakeFocus();
    EXPECT_EQ(r.Field, EntryField::Rcvd) << c.contest;
    EXPECT_EQ(r.AtStart, c.atStart) << c.contest;
  }
  session.CurrentContest->Name = std::string(kCqWwDxCw);

  // Without "Enter moves to the exchange" the key stays in the call field.
  autoSend.EnterMovesToRcvd = false;
  EntryModel& m = Make();
  Type("K1ABC");
  EXPECT_FALSE(m.CallEnter());
  autoSend.EnterMovesToRcvd = true;

  team->connected = true;
  m.SetCall("\\hello all");
  EXPECT_TRUE(m.CallCommand());
  EXPECT_EQ(m.State().Call, "");

  switches.UseKelvado = true;
  rig.ready = true;
  rig.commands.clear();
  for (const char* typed : {"7030", "0", "-5", "99999999999"}) {
    m.SetCall(typed);
    EXPECT_TRUE(m.CallCommand()) << typed;
    EXPECT_EQ(m.State().Call, "") << typed;
  }
  EXPECT_EQ(rig.commands, (std::vector<test::FakeRig::Command>{{"freq", 7030000}}));
  // Too long for a number: a call, and Enter goes on to the exchange.
  m.SetCall("99999999999999999999999");
  EXPECT_FALSE(m.CallCommand());
  EXPECT_EQ(m.State().Call, "99999999999999999999999");
}

TEST_F(EntryModelTest, TypedFrequencySearchIsBoundedAndNeverTunesOutsideTheBands) {
  const TBandPlan plan = test::TestBandPlan();
  struct Case {
    int64_t typed;
    std::optional<int32_t> hz;
  };
  const Case cases[] = {
      {7030, 7030000},      {14025, 14025000},       {3510, 3510000},      {18, 1800000},
      {7030000, 7030000},   {0, std::nullopt},        {-7030, std::nullopt}, {3, std::nullopt},
      {99999999999, std::nullopt}, {INT64_MAX, std::nullopt}, {29700001, std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(EntryModel::TypedFrequency(plan, 29700000, c.typed), c.hz) << c.typed;
  EXPECT_EQ(EntryModel::TypedFrequency({}, 0, 7030), std::nullopt);  // no band plan
}

TEST_F(EntryModelTest, SaveLogsTheContactEverywhereAndPreparesTheNext) {
  EntryModel& m = Make();
  ChooseBand("20m");
  m.SetField(EntryField::Sent, "14");
  Type("JA1XYZ");
  EnterInCall();
  EXPECT_EQ(focused, EntryField::Rcvd);
  EXPECT_EQ(m.State().Rcvd, "25");
  EnterInRcvd();  // Enter in the received field saves

  TQSOData expected;
  const TDateTime t = clock.NowUtc();
  expected.QSOId = MakeQSOId(3, t);
  expected.QSODate = EncodeDateTime(2024, 11, 30);
  expected.QSOTime = "12:34";
  expected.Call = "JA1XYZ";
  expected.Band = "20m";
  expected.Freq = 14000000;  // no rig: the start of the band
  expected.Mode = "CW";
  expected.RSTSent = "599";
  expected.SentExch = "14";
  expected.RSTRcvd = "599";
  expected.RcvdExch = "25";
  expected.Points = 3;
  expected.MultString = "JA 25";
  expected.DXPrefix = "JA";
  expected.ModTime = t;
  expected.Mark = "C";
  ASSERT_EQ(log.size(), 1u);
  EXPECT_EQ(log[0], expected);
  const QSOBytes bytes = EncodeQSO(expected);
  EXPECT_EQ(LogBytes(), std::string(bytes.begin(), bytes.end()));
  ASSERT_EQ(grid.rows.size(), 1u);
  EXPECT_EQ(grid.rows[0], std::pair(expected, -1));
  EXPECT_EQ(desk.colorsApplied, 1);  // the first contact of the log
  EXPECT_EQ(desk.spotUpdates, 1);
  EXPECT_EQ(session.Scoring.TotalPoints, 3);
  EXPECT_EQ(session.Scoring.TotalMults, 2);
  EXPECT_EQ(session.Scoring.Stat.lblScore, "6");
  EXPECT_EQ(session.Scoring.Stat.DifCalls, "1");
  EXPECT_EQ(KeyerKey("OldCall"), "JA1XYZ");

  // The entry is ready for the next contact.
  EXPECT_EQ(m.State().Call, "");
  EXPECT_EQ(m.State().Rcvd, "");
  EXPECT_EQ(m.State().Sent, "14");
  EXPECT_FALSE(m.State().RcvdTyped);
  EXPECT_EQ(focused, EntryField::Call);
  EXPECT_TRUE(prev.empty());
  EXPECT_EQ(Published().Call, "");

  // The multiplier is worked now; the second contact gets its own identifier.
  Type("JA2");
  EXPECT_EQ(m.State().MultRows[0].Bands[3], MultMark::Worked);
  EXPECT_EQ(m.State().MultRows[1].Bands[3], MultMark::Worked);
  clock.Advance(1.0 / 86400);
  EnterInCall();
  EnterInRcvd();
  ASSERT_EQ(log.size(), 2u);
  EXPECT_NE(log[1].QSOId, log[0].QSOId);
  EXPECT_EQ(log[1].MultString, "- -");
  EXPECT_EQ(desk.colorsApplied, 1);
  EXPECT_EQ(LogBytes().size(), 2 * kQSORecordSize);
}

// A save the entry refuses says why, puts the keyboard where the fault is and
// leaves the log, the file, the grid, the team and the fields as they were.
TEST_F(EntryModelTest, ARefusedSaveSaysWhyAndChangesNothing) {
  struct Case {
    const char* name;
    std::function<void(EntryModelTest&)> setUp;
    const char* call;
    std::vector<std::string> errors, questions;
    EntryField focus;
  };
  const std::vector<Case> cases = {
      {"empty call", {}, "", {"Callsign field is empty!"}, {}, EntryField::Call},
      {"empty exchange, answered No", {}, "XX9XX", {}, {"Received number is empty! Save anyway?"}, EntryField::Rcvd},
      {"rig off the bands",
       [](EntryModelTest& t) {
         t.rig.freq = 10110000;
         t.model->PollRig(true);
       },
       "K1ABC", {"Band field is empty!"}, {}, EntryField::Band},
      {"rig in a mode the contest has not",
       [](EntryModelTest& t) {
         t.rig.mode = kRigModeAM;
         t.model->PollRig(true);
       },
       "K1ABC", {"Mode field is empty!"}, {}, EntryField::Mode},
      {"post-contest hour 24",
       [](EntryModelTest& t) {
         t.switches.PostContest = true;
         t.model->SetField(EntryField::Time, "24:00");
       },
       "K1ABC", {"Wrong date or time format!"}, {}, EntryField::Date},
      {"post-contest minute 60",
       [](EntryModelTest& t) {
         t.switches.PostContest = true;
         t.model->SetField(EntryField::Time, "12:60");
       },
       "K1ABC", {"Wrong date or time format!"}, {}, EntryField::Date},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    dialogs.errors.clear();
    dialogs.questions.clear();
    switches = {};
    switches.UseKelvado = true;
    team->connected = true;
    rig.ready = true;
    rig.freq = 14025000;
    rig.mode = kRigModeCWU;
    EntryModel& m = Make();
    if (c.setUp) c.setUp(*this);
    focused = EntryField::None;
    m.SetCall(c.call);
    const EntryState before = m.State();
    EXPECT_FALSE(Save());
    EXPECT_EQ(dialogs.errors, c.errors);
    EXPECT_EQ(dialogs.questions, c.questions);
    EXPECT_EQ(focused, c.focus);
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(LogBytes(), "");
    EXPECT_TRUE(grid.rows.empty());
    EXPECT_TRUE(team->added.empty());
    EXPECT_EQ(session.Scoring.TotalPoints, 0);
    EXPECT_EQ(m.State().Call, before.Call);
    EXPECT_EQ(m.State().Rcvd, before.Rcvd);
  }
}

TEST_F(EntryModelTest, AnEmptyExchangeIsSavedOnTheOperatorsWord) {
  team->connected = true;
  EntryModel& m = Make();
  Type("XX9XX");  // no country, so nothing is predicted
  ASSERT_EQ(m.State().Rcvd, "");
  dialogs.answers = {true};
  EXPECT_TRUE(Save());
  ASSERT_EQ(log.size(), 1u);
  EXPECT_EQ(log[0].Call, "XX9XX");
  EXPECT_EQ(team->added, log);
  EXPECT_EQ(m.State().Call, "");
}

TEST_F(EntryModelTest, APostContestContactTakesTheTypedDateAndTime) {
  switches.PostContest = true;
  EntryModel& m = Make();
  m.SetDate(EncodeDateTime(2024, 11, 29));
  m.SetField(EntryField::Time, "23:59");
  Type("K1ABC");
  EXPECT_TRUE(Save());
  ASSERT_EQ(log.size(), 1u);
  EXPECT_EQ(log[0].QSOTime, "23:59");
  EXPECT_EQ(log[0].QSODate, EncodeDateTime(2024, 11, 29));
  EXPECT_EQ(log[0].ModTime, clock.NowUtc());
  EXPECT_EQ(focused, EntryField::Time);  // the next contact begins with its time
  // The clock does not move the typed date.
  clock.Set(EncodeDateTime(2024, 12, 1, 0, 0, 1));
  m.DateTick();
  EXPECT_EQ(m.State().Date, EncodeDateTime(2024, 11, 29));
  switches.PostContest = false;
  m.DateTick();
  EXPECT_EQ(m.State().Date, EncodeDateTime(2024, 12, 1));
}

TEST_F(EntryModelTest, ALogFileThatRefusesTheContactKeepsTheEntryAndSendsNothing) {
  team->connected = true;
  logFile = dir.File("missing/test.qdk");  // a directory that does not exist
  EntryModel& m = Make();
  ChooseBand("20m");
  Type("K1ABC");
  EnterInCall();
  EXPECT_FALSE(Save());
  ASSERT_EQ(dialogs.errors.size(), 1u);
  EXPECT_NE(dialogs.errors[0].find("Error writing QSO to log file!"), std::string::npos);
  EXPECT_TRUE(log.empty());
  EXPECT_TRUE(grid.rows.empty());
  EXPECT_TRUE(team->added.empty());
  EXPECT_EQ(session.Scoring.TotalPoints, 0);
  EXPECT_EQ(desk.spotUpdates, 0);
  EXPECT_EQ(m.State().Call, "K1ABC");
  EXPECT_EQ(m.State().Rcvd, "05");
  EXPECT_EQ(focused, EntryField::Rcvd);
}

TEST_F(EntryModelTest, ATeamThatRefusesTheContactIsToldAndTheContactStaysLogged) {
  team->connected = true;
  team->failAdd = true;
  team->allowLock = false;  // "Never lock serial exchange"
  EntryModel& m = Make();
  m.SetField(EntryField::Sent, "001");  // the serial the server gave
  Type("K1ABC");
  EnterInCall();
  EXPECT_TRUE(team->locks.empty());  // entering the exchange takes no serial then
  EnterInRcvd();
  EXPECT_EQ(dialogs.errors, std::vector<std::string>{"Error writing QSO to server! Check your network settings"});
  ASSERT_EQ(log.size(), 1u);
  EXPECT_EQ(grid.rows.size(), 1u);
  EXPECT_EQ(m.State().Call, "");
  // With the serial never locked, the server's counter moves on after every contact.
  EXPECT_EQ(team->locks, std::vector<uint8_t>{0});
  EXPECT_FALSE(team->locked);
}

TEST_F(EntryModelTest, RunAndSearchAndPounceMarkTheContactAndTheSerialTaken) {
  team->connected = true;
  EntryModel& m = Make();
  m.SetField(EntryField::Sent, "001");  // the serial the server gave
  EXPECT_FALSE(m.State().SPMode);  // every start is RUN
  Type("K1ABC");
  EnterInCall();
  EXPECT_EQ(team->locks, std::vector<uint8_t>{0});
  EnterInRcvd();
  EXPECT_FALSE(team->locked);  // the contact used it
  m.ToggleRunSP();
  EXPECT_TRUE(autoSend.SPMode);
  Type("JA1XYZ");
  EnterInCall();
  EXPECT_EQ(team->locks, (std::vector<uint8_t>{0, 1}));
  MoveTo(EntryField::Call);
  MoveTo(EntryField::Rcvd);
  EXPECT_EQ(team->locks.size(), 2u);  // still locked: no second serial
  EnterInRcvd();
  ASSERT_EQ(team->added.size(), 2u);
  EXPECT_EQ(team->added[0].Mark, "C");
  EXPECT_EQ(team->added[1].Mark, "S");
  EXPECT_EQ(team->added[1], log[1]);
  EXPECT_TRUE(dialogs.errors.empty());
}

// A link that died without a word: the server's serial never comes, and the
// contact is logged with the station's own next serial, not an empty one. A
// connection lost while the field waits shows that number at once; a number
// in the field, or a contest that does not ask the server, stays as it is.
TEST_F(EntryModelTest, WithoutTheServersSerialTheStationsOwnNextIsLogged) {
  session.CurrentContest->Name = std::string(kCqWpxCw);
  LoggedByTheTeam("041");
  team->connected = true;
  EntryModel& m = Make();
  EXPECT_EQ(m.State().Sent, "");  // the server was asked; its answer never comes
  Type("K1ABC");
  EnterInCall();
  EXPECT_EQ(team->locks, std::vector<uint8_t>{0});
  m.SetField(EntryField::Rcvd, "005");
  EnterInRcvd();
  ASSERT_EQ(log.size(), 2u);
  EXPECT_EQ(log.back().SentExch, "042");
  ASSERT_EQ(team->added.size(), 1u);
  EXPECT_EQ(team->added.back().SentExch, "042");
  EXPECT_TRUE(dialogs.errors.empty());

  EXPECT_EQ(m.State().Sent, "");  // asked again
  team->connected = false;        // the loss is noticed
  m.OwnSerialWhenTheServerIsSilent();
  EXPECT_EQ(m.State().Sent, "043");
  m.SetField(EntryField::Sent, "050");
  m.OwnSerialWhenTheServerIsSilent();
  EXPECT_EQ(m.State().Sent, "050");

  session.CurrentContest->Name = std::string(kCqWwDxCw);
  m.SetField(EntryField::Sent, "");
  m.OwnSerialWhenTheServerIsSilent();
  EXPECT_EQ(m.State().Sent, "");
}

// The team server's serial goes into the sent field only where the contest
// takes its serial from the server, in the contest's layout; a zone, a fixed
// text or the home side's own exchange stays what the station sends.
TEST_F(EntryModelTest, TheServersSerialIsTakenOnlyWhereTheContestTakesItsSerialFromTheServer) {
  struct Case {
    std::string_view contest;
    const char* country;
    uint8_t serialNo;
    const char* shown;  // the sent field once the server's "004" came
  };
  session.StationCFG.State = "26";
  for (const Case& c : {Case{kCqWwDxCw, "DL", 0, "14"}, Case{kCqWpxCw, "DL", 1, "004"},
                        Case{kUralCup, "DL", 1, "26004"}, Case{kSpDx, "SP", 0, "26"},
                        Case{kKingOfSpainCw, "DL", 1, "001"}}) {
    SCOPED_TRACE(c.contest);
    session.CurrentContest->Name = std::string(c.contest);
    session.CurrentContest->SerialNo = c.serialNo;
    session.StationCFG.Country = c.country;
    team->connected = true;
    EntryModel& m = Make();
    m.NextSentExchange();
    m.TakeServerSerial("004");
    EXPECT_EQ(m.State().Sent, c.shown);
    Type("K1ABC");
    m.SetField(EntryField::Rcvd, "005");
    ASSERT_TRUE(m.Save());
    EXPECT_EQ(log.back().SentExch, c.shown);
    ASSERT_FALSE(team->added.empty());
    EXPECT_EQ(team->added.back().SentExch, c.shown);
    log.clear();
  }
}

TEST_F(EntryModelTest, ABackslashIsTheSlashForTheCheckThePointsAndTheLog) {
  Logged("K1ABC/P", "20m", "CW", "05");
  EntryModel& m = Make();
  ChooseBand("20m");
  Type("K1ABC\\P");
  EXPECT_EQ(m.State().Call, "K1ABC\\P");
  EXPECT_EQ(m.State().Message, kMsgDupe);
  EXPECT_EQ(m.State().Labels.Country, "[NA] United States");
  EXPECT_TRUE(Save());  // saved anyway
  ASSERT_EQ(log.size(), 2u);
  EXPECT_EQ(log[1].Call, "K1ABC/P");
  EXPECT_EQ(log[1].Points, 0);  // a repeat scores nothing
  EXPECT_EQ(KeyerKey("OldCall"), "K1ABC\\P");  // the keyer gets what was typed

  Type("JA1XYZ\\P");
  EXPECT_TRUE(Save());
  ASSERT_EQ(log.size(), 3u);
  EXPECT_EQ(log[2].Call, "JA1XYZ/P");
  EXPECT_EQ(log[2].Points, 3);
  EXPECT_EQ(log[2].DXPrefix, "JA");
}

TEST_F(EntryModelTest, BandAndModeChangesCheckTheCallAgainAndSetTheReports) {
  Logged("K1ABC", "15m", "CW", "05");
  EntryModel& m = Make();
  ChooseBand("20m");
  Type("K1ABC");
  EXPECT_EQ(m.State().Message, "");
  ChooseBand("15m");
  EXPECT_EQ(m.State().Message, kMsgDupe);
  EXPECT_EQ(m.State().LastBand, "15m");
  EXPECT_EQ(Published().Band(), "15m");

  ChooseMode("SSB");
  EXPECT_EQ(m.State().Message, kMsgDupe);  // a repeat on the band whatever the mode
  EXPECT_EQ(m.State().RSTSent, "59");
  EXPECT_EQ(m.State().RSTRcvd, "59");
  EXPECT_EQ(m.State().WorkedBands, std::vector<bool>(6, false));  // none in SSB

  ChooseBand("40m");
  EXPECT_EQ(m.State().Message, "");
  Logged("K1ABC", "40m", "CW", "05");
  ChooseMode("CW");  // checked against the log as it stands now
  EXPECT_EQ(m.State().Message, kMsgDupe);
  EXPECT_EQ(m.State().RSTSent, "599");
}

TEST_F(EntryModelTest, ClearEmptiesTheEntry) {
  Logged("K1ABC", "160m", "CW", "05");
  EntryModel& m = Make();
  Type("K1ABC");
  EnterInCall();
  m.SetRcvdTyped();
  m.SetField(EntryField::Rcvd, "3");
  m.SetField(EntryField::Note, "note");
  m.SetField(EntryField::RSTSent, "579");
  ASSERT_EQ(m.State().CallColor, CallColour::Dupe);
  ASSERT_FALSE(prev.empty());
  m.Clear();
  Follow();
  EXPECT_EQ(m.State().Call, "");
  EXPECT_EQ(m.State().Rcvd, "");
  EXPECT_EQ(m.State().Note, "");
  EXPECT_EQ(m.State().RSTSent, "599");
  EXPECT_FALSE(m.State().RcvdTyped);
  EXPECT_EQ(m.State().CallColor, CallColour::Window);
  EXPECT_EQ(m.State().CheckResult, 0);
  EXPECT_TRUE(prev.empty());
  EXPECT_EQ(focused, EntryField::Call);
  EXPECT_EQ(log.size(), 1u);
}

// The last contact taken out of the log for a correction: its fields come
// back, the exchange as received stays, and the save logs the corrected one.
TEST_F(EntryModelTest, TheLastContactEditedComesBackCorrected) {
  EntryModel& m = Make();
  ChooseBand("20m");
  Type("K1ABC");
  EnterInCall();
  m.SetField(EntryField::Note, "QRM");
  EnterInRcvd();
  ASSERT_EQ(log.size(), 1u);
  const TQSOData last = log.back();

  ASSERT_TRUE(RemoveLogRecord(log, session.Scoring.LogIndex, logFile, 0));
  deleted.push_back(last);
  m.LoadForEdit(last);
  EXPECT_EQ(m.State().Call, "K1ABC");
  EXPECT_EQ(m.State().Rcvd, "05");
  EXPECT_EQ(m.State().Note, "QRM");
  EXPECT_TRUE(m.State().RcvdTyped);
  EXPECT_EQ(m.State().Labels.Country, "[NA] United States");  // analysed as if typed
  EXPECT_EQ(m.State().Message, "");  // no longer in the log: no repeat

  // The corrected exchange: no prediction takes it back.
  m.SetField(EntryField::Rcvd, "04");
  m.CallExit();
  EXPECT_EQ(m.State().Rcvd, "04");
  EXPECT_TRUE(Save());
  ASSERT_EQ(log.size(), 1u);
  EXPECT_EQ(log[0].Call, "K1ABC");
  EXPECT_EQ(log[0].RcvdExch, "04");
  EXPECT_EQ(log[0].Note, "QRM");
  EXPECT_TRUE(deleted.empty());  // saved: the old form never comes back
  EXPECT_EQ(LogBytes().size(), kQSORecordSize);
}

TEST_F(EntryModelTest, MovingAwayFromTheCQFrequencySwitchesToSearchAndPounce) {
  switches.UseKelvado = true;
  switches.CQFreq = 14025000;
  options.Properties.AutoSwitchToSP = true;
  options.Properties.AutoSwitchToSPHz = 300;
  rig.ready = true;
  rig.freq = 14025300;
  EntryModel& m = Make();
  m.PollRig(true);
  EXPECT_FALSE(m.State().SPMode);  // not more than the distance
  rig.freq = 14025301;
  m.PollRig(true);
  EXPECT_TRUE(m.State().SPMode);
  EXPECT_TRUE(autoSend.SPMode);
}

}  // namespace
}  // namespace quorva
