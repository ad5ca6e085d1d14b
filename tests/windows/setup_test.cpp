// What the main window's set-up does beyond the contest: the totals from the
// log, the options and the outside programs.
#include <gtest/gtest.h>

#include <QToolBar>

#include "desk_fixture.h"
#include "engine/log_file.h"
#include "engine/message_box.h"
#include "fake_rig.h"
#include "windows/desk_app.h"
#include "windows/main_form.h"

using namespace quorva;
using namespace quorva::test;

namespace {

// Band map whose presence and answer to Connect each case sets. Show records every visibility it
// is asked for, so a test can check that the map was shown exactly once. Every other call simply
// succeeds.
class FakeBandMap final : public BandMap {
 public:
  bool available = true;
  bool connects = true;
  std::vector<bool> shown;

  bool Available() const override { return available; }
  bool Connect(std::string*) override { return connects; }
  void Disconnect() override {}
  bool IsRunning(std::string*) override { return true; }
  bool Show(bool visible, std::string*) override {
    shown.push_back(visible);
    return true;
  }
  bool SetOptionA(int32_t, std::string*) override { return true; }
  bool SetOptionB(int32_t, std::string*) override { return true; }
  bool SetActiveRadio(int32_t, std::string*) override { return true; }
  int32_t ActiveRadio() const override { return 1; }
  bool AddSpot(const std::string&, int32_t, const std::string&, std::string*) override { return true; }
  bool GoToSpot(bool, std::string*) override { return true; }
  bool Refresh(std::string*) override { return true; }
};

// The app is built separately from Start, so a test can swap devices between Create and Start.
// TearDown drops the app before the prepared directory, so the app is gone before its files are.
class DeskSetUp : public ::testing::Test {
 protected:
  void SetUp() override {
    App();
    ASSERT_TRUE(HaveDebianCtyDat()) << "Debian's hamradio-files are not installed (scripts/deps.sh)";
    dir_ = std::make_unique<PreparedDir>();
  }
  void Create() { app_ = std::make_unique<DeskApp>(&messages_); }
  void Start() {
    if (!app_) Create();
    app_->MainForm().show();
    // Returns only after the form's first activation has run, so the checks that follow see what
    // it set up.
    ASSERT_TRUE(WaitFor([&] { return !app_->MainForm().FirstActivation; }));
  }
  void TearDown() override {
    app_.reset();
    dir_.reset();
  }
  QAction* Item(const char* name) { return app_->MainForm().Action(QString::fromLatin1(name)); }

  RecordingMessages messages_;
  std::unique_ptr<PreparedDir> dir_;
  std::unique_ptr<DeskApp> app_;
};

// A CW contact at 12:00 with 599 both ways. The received exchange is the zone, and points and the
// multiplier string are given as they would stand in the log file.
TQSOData Contact(const char* call, const char* band, const char* zone, int points, const char* mults) {
  TQSOData q;
  q.QSOTime = "12:00";
  q.Call = call;
  q.Band = band;
  q.Mode = "CW";
  q.RSTSent = "599";
  q.SentExch = "14";
  q.RSTRcvd = "599";
  q.RcvdExch = zone;
  q.Points = points;
  q.MultString = mults;
  q.Mark = "C";
  return q;
}

}  // namespace

// The points are 1 + 3 + 2 + 1 = 7. The fourth contact carries "- -" as its multiplier string, so
// it adds points but no multiplier.
TEST_F(DeskSetUp, TotalsComeFromTheWholeLogAndARerunDoesNotCountTwice) {
  const std::string log = dir_->File("default.qdk");
  for (const TQSOData& q : {Contact("DL1ABC", "20m", "14", 1, "14 DL"), Contact("JA1XYZ", "20m", "25", 3, "25 JA"),
                            Contact("K1ABC", "40m", "5", 2, "5 K"), Contact("DL2XX", "20m", "14", 1, "- -")})
    ASSERT_TRUE(AppendLogRecord(log, q));
  Start();
  DeskSession& s = app_->Session();
  const ScoringState& scoring = s.Contest.Scoring;
  EXPECT_EQ(scoring.TotalPoints, 7);
  EXPECT_GT(scoring.TotalMults, 0);
  EXPECT_EQ(scoring.Stat.lblTotalQSO, "4");
  const int32_t mults = scoring.TotalMults;

  // Forcing the first-activation path again repeats the rebuild. The totals staying at 7 and at
  // the same multiplier count show that it starts from zero.
  app_->MainForm().FirstActivation = true;
  app_->MainForm().FormActivate();
  EXPECT_EQ(scoring.TotalPoints, 7);
  EXPECT_EQ(scoring.TotalMults, mults);

  // What the rebuild derived again is in the file as well.
  std::string name = log;
  // The reloaded file must equal the log in memory, so whatever the rebuild recomputed was written
  // back to disk.
  TQSODataArr onDisk;
  ASSERT_TRUE(LoadLogFile(name, onDisk));
  EXPECT_EQ(onDisk, s.LogQSOs);
  EXPECT_TRUE(messages_.Errors.empty());
}

TEST_F(DeskSetUp, StoredOptionsHideTheToolbarAndNarrowTheWindow) {
  dir_->Write("quorva.ini", "[PropertiesWin]\r\ncbHideToolbar=1\r\n");
  Start();
  TMainForm& form = app_->MainForm();
  EXPECT_TRUE(app_->Session().Options.Properties.HideToolbar);
  EXPECT_TRUE(form.findChild<QToolBar*>()->isHidden());
  // With the toolbar hidden, the minimum width drops to 200 and the height is the form's
  // MainHeight.
  EXPECT_EQ(form.minimumWidth(), 200);
  EXPECT_EQ(form.height(), form.MainHeight);
}

TEST_F(DeskSetUp, SlowModeFollowsTheFlagFile) {
  dir_->Write("slow.flg", "");
  Start();
  EXPECT_TRUE(app_->Session().Options.Properties.SlowMode);
}

TEST_F(DeskSetUp, BandMapIsUsedOnlyWhenItIsThereAndAnswers) {
  struct Case {
    const char* what;
    bool available, connects;
    bool checked, visible;
    int minWidth;
  };
  // The minimum width is 460 without a band map and 520 when one is connected and shown. An
  // installed map that fails to connect ends up unchecked, as if it were absent.
  const Case cases[] = {
      {"not installed", false, false, false, false, 460},
      {"answers", true, true, true, true, 520},
      {"does not answer", true, false, false, false, 460},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    dir_->Write("quorva.ini", "[Form1]\r\nUseBandMaster=1\r\nsbBandmap=1\r\nsbBandmap.Visible=1\r\n");
    Create();
    auto fake = std::make_unique<FakeBandMap>();
    fake->available = c.available;
    fake->connects = c.connects;
    FakeBandMap* map = fake.get();
    // Only an installed map is handed to the devices. Otherwise the app keeps its own, which these
    // checks expect to report itself unavailable.
    if (c.available) app_->Devices().BandMapProgram = std::move(fake);
    Start();
    EXPECT_EQ(Item("UseBandMaster")->isEnabled(), c.available);
    EXPECT_EQ(Item("UseBandMaster")->isChecked(), c.checked);
    EXPECT_EQ(Item("sbBandmap")->isVisible(), c.visible);
    EXPECT_EQ(app_->MainForm().minimumWidth(), c.minWidth);
    if (c.visible) {
      EXPECT_EQ(map->shown, std::vector<bool>{true});
    }
    // Each case gets a fresh app that reads the same settings file.
    app_.reset();
  }
}

TEST_F(DeskSetUp, OutsideProgramsThatCannotBeReachedAreUnchecked) {
  for (bool rigAnswers : {false, true}) {
    SCOPED_TRACE(rigAnswers);
    dir_->Write("quorva.ini", "[Form1]\r\nUseKelvado=1\r\nUseSoniket1=1\r\nUseCluster=1\r\n");
    Create();
    auto rig = std::make_unique<FakeRig>();
    rig->connectable = rigAnswers;
    FakeRig* r = rig.get();
    // The fake replaces the first rig before Start, so the set-up tries to connect to the fake and
    // reports whether it answered.
    app_->Devices().Rigs[0] = std::move(rig);
    Start();
    EXPECT_EQ(Item("UseKelvado")->isChecked(), rigAnswers);
    EXPECT_EQ(r->ready, rigAnswers);
    // The voice keyer and the cluster monitor have no counterpart here.
    EXPECT_FALSE(Item("UseSoniket1")->isChecked());
    EXPECT_FALSE(Item("UseCluster")->isChecked());
    EXPECT_TRUE(messages_.Errors.empty());
    // What the set-up unchecked is what the next start finds.
    app_->MainForm().close();
    app_.reset();
    IniFile ini(dir_->File("quorva.ini"));
    EXPECT_EQ(ini.ReadBool("Form1", "UseKelvado", !rigAnswers), rigAnswers);
    EXPECT_FALSE(ini.ReadBool("Form1", "UseSoniket1", true));
  }
}

TEST_F(DeskSetUp, ItemsOfProgramsThatAreNotHereSayWhyTheyDoNothing) {
  Start();
  const struct {
    const char* item;
    const char* why;
  } cases[] = {
      {"UseSoniket1", "The voice keyer is not available on this computer."},
      {"UseCluster", "The cluster monitor is not available on this computer."},
      {"Contents1", "The help file is not there:"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.item);
    messages_.Errors.clear();
    // Triggering an item whose program is absent leaves it unchecked and reports exactly one error
    // containing the reason. The help item's message only has to start with its fixed text.
    Item(c.item)->trigger();
    EXPECT_FALSE(Item(c.item)->isChecked());
    ASSERT_EQ(messages_.Errors.size(), 1u);
    EXPECT_NE(messages_.Errors[0].find(c.why), std::string::npos) << messages_.Errors[0];
  }
  // Switched off, they say nothing.
  messages_.Errors.clear();
  // Triggering a checked item turns it off, and switching off produces no message.
  Item("UseSoniket1")->setChecked(true);
  Item("UseSoniket1")->trigger();
  EXPECT_TRUE(messages_.Errors.empty());
}

TEST_F(DeskSetUp, MessagesOfContestRulesReachTheOperatorWhileTheProgramRuns) {
  Create();
  // While an app exists, the global message sink reaches its recorder. Once the app is destroyed,
  // the sink no longer reaches it.
  Messages().ShowError("rule message");
  EXPECT_TRUE(messages_.AnyErrorMentions("rule message"));
  app_.reset();
  Messages().ShowError("after the end");  // no box any more: goes nowhere
  EXPECT_FALSE(messages_.AnyErrorMentions("after the end"));
}
