// Start-up and shut-down of quorvadesk in a prepared working directory.
#include <gtest/gtest.h>

#include <QMenu>
#include <QTest>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <thread>

#include "contests/contest_selection.h"
#include "desk_fixture.h"
#include "engine/contest_names.h"
#include "engine/file_util.h"
#include "engine/ini_file.h"
#include "engine/translate.h"
#include "windows/contest_select_win.h"
#include "windows/desk_app.h"
#include "windows/main_form.h"
#include "windows/station_config_win.h"

using namespace quorva;
using namespace quorva::test;

namespace {

// The Name that a selection name gives, selected on its own.
std::string ContestNameOf(std::string_view selectionName) {
  ContestSession s;
  SetContest(s, selectionName);
  return s.CurrentContest ? s.CurrentContest->Name : std::string();
}

// Shows the main window and waits for its set-up.
class DeskStart : public ::testing::Test {
 protected:
  void SetUp() override {
    App();
    ASSERT_TRUE(HaveDebianCtyDat()) << "Debian's hamradio-files are not installed (scripts/deps.sh)";
  }
};

}  // namespace

TEST_F(DeskStart, FirstStartCreatesLogAndSettingsSelectsFirstContestAndSavesOnClose) {
  PreparedDir dir;
  RecordingMessages messages;
  std::string firstName;
  {
    DeskApp app(&messages);
    StartDesk(app);
    DeskSession& s = app.Session();
    EXPECT_TRUE(dir.Exists("default.qdk"));
    EXPECT_TRUE(dir.Exists("default.ini"));
    EXPECT_EQ(s.LogFileName, dir.File("default.qdk"));
    EXPECT_EQ(s.ContestIni->FileName(), dir.File("default.ini"));
    EXPECT_EQ(s.Contest.ContestIniFileName, dir.File("default.ini"));

    ASSERT_FALSE(s.ContestNames.empty());
    firstName = ContestNameOf(s.ContestNames.front());
    ASSERT_FALSE(firstName.empty());
    ASSERT_TRUE(s.Contest.CurrentContest);
    EXPECT_EQ(s.Contest.CurrentContest->Name, firstName);
    EXPECT_EQ(s.Contest.CurrentContest->BandLimit, 0);
    EXPECT_EQ(s.Contest.CurrentContest->SingleMode, 0);
    EXPECT_EQ(app.MainForm().windowTitle().toStdString(), "Quorva -  - " + firstName);
    EXPECT_EQ(app.ContestSelectWin().Tag(), 0);
    EXPECT_FALSE(s.Contest.Countries.Countries.empty());
    EXPECT_TRUE(messages.Errors.empty()) << messages.Errors.front();
    EXPECT_TRUE(app.MainForm().close());
  }
  // quorva.ini starts with its title line and remembers the log.
  const std::vector<std::string> lines = SplitLines(dir.Read("quorva.ini"));
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines.front(), ";;Quorva configuration file");
  IniFile main(dir.File("quorva.ini"));
  EXPECT_EQ(main.ReadString("Form1", "eQSOFile"), dir.File("default.qdk"));
  EXPECT_TRUE(main.ReadBool("Form1", "sbNew", false));
  // The contest settings file holds the selection window's choice.
  IniFile contest(dir.File("default.ini"));
  EXPECT_EQ(contest.ReadInteger("ContestSelectWin", "lbContestList.Tag", -1), 0);

  // A second start finds the same log and the same contest.
  DeskApp again(&messages);
  StartDesk(again);
  EXPECT_EQ(again.Session().LogFileName, dir.File("default.qdk"));
  EXPECT_EQ(again.Session().Contest.CurrentContest->Name, firstName);
}

TEST_F(DeskStart, StoredContestBandRuleSingleModeAndStationComeBack) {
  PreparedDir dir;
  dir.Write("default.ini",
            "[General]\r\nContest=2\r\nBandLimit=2\r\nSingleMode=1\r\n"
            "[StationConfigWin]\r\neCall=DL1ABC\r\neCountry=DL\r\neITU=14\r\neCQ=14\r\neCont=EU\r\ncb2=3\r\n");
  RecordingMessages messages;
  DeskApp app(&messages);
  StartDesk(app);
  const DeskSession& s = app.Session();
  const std::string name = ContestNameOf(s.ContestNames.at(2));
  EXPECT_EQ(s.Contest.CurrentContest->Name, name);
  EXPECT_EQ(s.Contest.CurrentContest->BandLimit, 2);
  EXPECT_EQ(s.Contest.CurrentContest->SingleMode, 1);
  EXPECT_EQ(app.ContestSelectWin().Tag(), 2);
  EXPECT_EQ(app.ContestSelectWin().BandRule(), 2);
  EXPECT_EQ(s.Contest.StationCFG.Call, "DL1ABC");
  EXPECT_EQ(s.Contest.StationCFG.CatMode, "MIXED");
  EXPECT_EQ(app.MainForm().windowTitle().toStdString(), "Quorva - DL1ABC - " + name);
  EXPECT_TRUE(messages.Errors.empty());
}

TEST_F(DeskStart, StoredIndexOutsideTheListFallsBackToTheFirstContest) {
  PreparedDir dir;
  dir.Write("default.ini", "[General]\r\nContest=100000\r\n");
  RecordingMessages messages;
  DeskApp app(&messages);
  StartDesk(app);
  EXPECT_EQ(app.Session().Contest.CurrentContest->Name, ContestNameOf(app.Session().ContestNames.front()));
  EXPECT_EQ(app.ContestSelectWin().Tag(), 0);
}

TEST_F(DeskStart, LogNamedInQuorvaIniBringsItsOwnContestSettings) {
  PreparedDir dir;
  std::filesystem::create_directory(dir.File("logs"));
  dir.Write("quorva.ini", ";;Quorva configuration file\r\n[Form1]\r\neQSOFile=" + dir.File("logs/cq.qdk") + "\r\n");
  dir.Write("logs/cq.ini", "[General]\r\nContest=1\r\n");
  RecordingMessages messages;
  DeskApp app(&messages);
  StartDesk(app);
  EXPECT_TRUE(dir.Exists("logs/cq.qdk"));
  EXPECT_FALSE(dir.Exists("default.qdk"));
  EXPECT_EQ(app.Session().Contest.ContestIniFileName, dir.File("logs/cq.ini"));
  EXPECT_EQ(app.Session().Contest.CurrentContest->Name, ContestNameOf(app.Session().ContestNames.at(1)));
}

TEST_F(DeskStart, LogThatCannotBeOpenedIsNamedAndTheDefaultLogTakesOver) {
  PreparedDir dir;
  const std::string gone = dir.File("gone/cq.qdk");
  dir.Write("quorva.ini", "[Form1]\r\neQSOFile=" + gone + "\r\n");
  RecordingMessages messages;
  DeskApp app(&messages);
  StartDesk(app);
  ASSERT_EQ(messages.Errors.size(), 1u);
  EXPECT_TRUE(messages.AnyErrorMentions(gone));
  EXPECT_TRUE(messages.AnyErrorMentions(dir.File("default.qdk")));
  EXPECT_EQ(app.Session().LogFileName, dir.File("default.qdk"));
  EXPECT_EQ(app.Session().Contest.ContestIniFileName, dir.File("default.ini"));
  EXPECT_TRUE(dir.Exists("default.qdk"));
}

TEST_F(DeskStart, MissingReferenceFilesAreNamedAndTheProgramStillRuns) {
  struct Case {
    Prepare what;
    const char* named;
  };
  const Case cases[] = {
      {{.ContestList = false}, "Contests.dorvik"},
      {{.CountryList = false}, "CTY.DAT"},
      {{.BandPlan = false}, "bandplan.dorvik"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.named);
    PreparedDir dir(c.what);
    RecordingMessages messages;
    DeskApp app(&messages);
    StartDesk(app);
    EXPECT_TRUE(messages.AnyErrorMentions(c.named));
    EXPECT_EQ(messages.Errors.size(), 1u);
    // Still a contest to log in.
    ASSERT_TRUE(app.Session().Contest.CurrentContest);
    EXPECT_FALSE(app.Session().Contest.CurrentContest->Name.empty());
    EXPECT_TRUE(app.MainForm().windowTitle().startsWith("Quorva -  - "));
    EXPECT_TRUE(dir.Exists("default.qdk"));
  }
}

// A reference file that is there but loads nothing usable is named as a
// missing one is, and the program still runs.
TEST_F(DeskStart, ReferenceFilesThatLoadNothingAreNamedLikeMissingOnes) {
  const std::string rubbish("\x01\x02\x7f\xff garbage \x00\x10 without any separator \x03\r\n\x04", 48);
  struct Case {
    const char* file;
    std::string bytes;
  };
  const Case cases[] = {
      {"CTY.DAT", rubbish},
      {"CTY.DAT", "Sov Mil Order of Malta:   15:  2"},  // cut inside its first entity
      {"Contests.dorvik", ""},
      {"Contests.dorvik", "\r\n  \r\n"},
      {"bandplan.dorvik", rubbish},
      {"trans.dic", rubbish},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    PreparedDir dir;
    dir.Write(c.file, c.bytes);
    RecordingMessages messages;
    DeskApp app(&messages);
    StartDesk(app);
    ASSERT_EQ(messages.Errors.size(), 1u) << messages.Errors.back();
    EXPECT_TRUE(messages.AnyErrorMentions(dir.File(c.file))) << messages.Errors[0];
    ASSERT_TRUE(app.Session().Contest.CurrentContest);
    EXPECT_FALSE(app.Session().Contest.CurrentContest->Name.empty());
  }
}

// A directory given as the log is told once, and another log is asked for.
TEST_F(DeskStart, ADirectoryAsTheLogIsToldOnceAndAnotherLogIsAskedFor) {
  PreparedDir dir;
  std::filesystem::create_directory(dir.File("logs"));
  dir.Write("quorva.ini", "[Form1]\r\neQSOFile=" + dir.File("logs") + "\r\n");
  RecordingMessages messages;
  messages.Inputs = {dir.File("logs"), dir.File("logs/cq")};
  DeskApp app(&messages);
  StartDesk(app);
  // Given again, the directory is told again; then the new log is taken.
  ASSERT_EQ(messages.Errors.size(), 2u);
  EXPECT_TRUE(messages.AnyErrorMentions(dir.File("logs")));
  EXPECT_EQ(messages.Questions.size(), 2u);
  EXPECT_EQ(app.Session().LogFileName, dir.File("logs/cq.qdk"));
  EXPECT_TRUE(dir.Exists("logs/cq.qdk"));
  EXPECT_FALSE(dir.Exists("default.qdk"));
  EXPECT_EQ(app.Session().Contest.ContestIniFileName, dir.File("logs/cq.ini"));
}

// Settings that cannot be saved are told when it happens, once a file.
TEST_F(DeskStart, SettingsThatCannotBeSavedAreToldOnce) {
  PreparedDir dir;
  RecordingMessages messages;
  DeskApp app(&messages);
  StartDesk(app);
  ASSERT_TRUE(messages.Errors.empty());
  // A place that takes no file, for root too: a directory where the file
  // was, which no new file can be renamed over.
  IniFile& ini = app.Session().QuorvaIni;
  const std::string path = ini.FileName();
  std::filesystem::remove(path);
  std::filesystem::create_directory(path);
  EXPECT_FALSE(ini.WriteString("Form1", "Probe", "1"));
  EXPECT_FALSE(ini.WriteString("Form1", "Probe", "2"));
  ASSERT_TRUE(WaitFor([&] { return !messages.Errors.empty(); }));
  QTest::qWait(20);
  ASSERT_EQ(messages.Errors.size(), 1u);
  EXPECT_TRUE(messages.AnyErrorMentions(path)) << messages.Errors[0];
  // Once it can be written again, a new failure is told again.
  std::filesystem::remove(path);
  EXPECT_TRUE(ini.WriteString("Form1", "Probe", "3"));
  std::filesystem::remove(path);
  std::filesystem::create_directory(path);
  EXPECT_FALSE(ini.WriteString("Form1", "Probe", "4"));
  ASSERT_TRUE(WaitFor([&] { return messages.Errors.size() == 2; }));
  std::filesystem::remove(path);
}

TEST_F(DeskStart, HeightIsFixedAndWidthHasItsMinimum) {
  PreparedDir dir;
  RecordingMessages messages;
  DeskApp app(&messages);
  StartDesk(app);
  TMainForm& form = app.MainForm();
  ASSERT_GT(form.MainHeight, 0);
  form.resize(300, 900);
  EXPECT_EQ(form.height(), form.MainHeight);
  EXPECT_EQ(form.width(), 460);
}

TEST_F(DeskStart, ClosingJoinsTheWorkerThreadsAndRefusesNewOnes) {
  PreparedDir dir;
  RecordingMessages messages;
  DeskApp app(&messages);
  StartDesk(app);
  std::atomic<bool> running{false}, ended{false};
  const TQSODataArr* log = &app.Session().LogQSOs;
  ASSERT_TRUE(app.Workers().Start([&, log](std::stop_token stop) {
    running = true;
    while (!stop.stop_requested()) {
      (void)log->size();  // what the on-frequency search reads
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ended = true;
  }));
  ASSERT_TRUE(WaitFor([&] { return running.load(); }));
  EXPECT_TRUE(app.MainForm().close());
  EXPECT_TRUE(ended);
  EXPECT_EQ(app.Workers().Count(), 0u);
  EXPECT_FALSE(app.Workers().Start([](std::stop_token) {}));
}

TEST_F(DeskStart, ActivationAfterTheSetUpDoesNotSelectAgain) {
  PreparedDir dir;
  RecordingMessages messages;
  DeskApp app(&messages);
  StartDesk(app);
  auto contest = app.Session().Contest.CurrentContest;
  app.MainForm().FormActivate();
  EXPECT_EQ(app.Session().Contest.CurrentContest, contest);
  app.MainForm().FirstActivation = true;
  app.MainForm().FormActivate();
  EXPECT_NE(app.Session().Contest.CurrentContest, contest);
  EXPECT_FALSE(app.MainForm().FirstActivation);
}

// The commands are given to the menu items by the items' names: every name
// the program uses at start is an item.
TEST_F(DeskStart, EveryMenuCommandFindsItsItem) {
  PreparedDir dir;
  RecordingMessages messages;
  DeskApp app(&messages);
  StartDesk(app);
  TMainForm& form = app.MainForm();
  EXPECT_EQ(form.UnknownItemNames(), std::vector<QString>{});
#ifdef QT_NO_DEBUG
  // A name mistyped is noted (a debug build stops at it instead).
  form.ConnectCommand(QStringLiteral("CWterminal"), [] {});
  EXPECT_EQ(form.UnknownItemNames(), std::vector<QString>{QStringLiteral("CWterminal")});
#endif
}

TEST_F(DeskStart, DictionaryTranslatesEveryWindowAndStaysOpenForMessages) {
  PreparedDir dir;
  dir.Write("trans.dic",
            "[Lang]\r\nStation configuration=Stationsdaten\r\nCancel=Abbrechen\r\n&Contest=&Wettbewerb\r\n"
            "Files=Dateien\r\n");
  RecordingMessages messages;
  {
    DeskApp app(&messages);
    EXPECT_EQ(app.StationConfigWin().windowTitle(), QStringLiteral("Stationsdaten"));
    EXPECT_EQ(app.StationConfigWin().bCancel->text(), QStringLiteral("Abbrechen"));
    EXPECT_EQ(app.ContestSelectWin().bCancel->text(), QStringLiteral("Abbrechen"));
    EXPECT_EQ(app.MainForm().Action("Contest1")->text(), QStringLiteral("&Wettbewerb"));
    // Written for the menu's title before it had its letter: found all the same, and given one.
    EXPECT_EQ(app.MainForm().findChild<QMenu*>("Files1")->title(), QStringLiteral("&Dateien"));
    EXPECT_TRUE(DictionaryActive());
    EXPECT_EQ(Translate("Cancel"), "Abbrechen");
  }
  EXPECT_FALSE(DictionaryActive());
  // Texts without a translation were added for the translator.
  IniFile dic(dir.File("trans.dic"));
  EXPECT_TRUE(dic.ValueExists("Lang", "Save"));
  EXPECT_TRUE(dic.ValueExists("Lang", "Contest selection"));
  EXPECT_TRUE(dic.ValueExists("Lang", " Band changes rules "));
  // A translated text is not looked up a second time.
  EXPECT_FALSE(dic.ValueExists("Lang", "Dateien"));
  EXPECT_FALSE(dic.ValueExists("Lang", "Abbrechen"));
}

TEST_F(DeskStart, WithoutDictionaryNothingIsTranslated) {
  PreparedDir dir;
  RecordingMessages messages;
  DeskApp app(&messages);
  EXPECT_FALSE(DictionaryActive());
  EXPECT_FALSE(dir.Exists("trans.dic"));
  EXPECT_EQ(app.StationConfigWin().windowTitle(), QStringLiteral("Station configuration"));
}
