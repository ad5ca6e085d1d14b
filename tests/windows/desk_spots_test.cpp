// The spot table inside quorvadesk: the station on the rig's frequency in the
// entry window, marks dropped after a save, and the main window's commands
// that move the radio.
#include <gtest/gtest.h>

#include <cmath>

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QTest>

#include "desk_fixture.h"
#include "fake_rig.h"
#include "windows/cluster_win.h"
#include "windows/desk_app.h"
#include "windows/main_form.h"
#include "windows/new_qso_win.h"
#include "windows/properties_win.h"

using namespace quorva;
using namespace quorva::test;

namespace {

// Records what the program asks of the band map.
class RecordingBandMap final : public BandMap {
 public:
  bool Available() const override { return true; }
  bool Connect(std::string*) override { return true; }
  void Disconnect() override {}
  bool IsRunning(std::string*) override { return true; }
  bool Show(bool, std::string*) override { return true; }
  bool SetOptionA(int32_t, std::string*) override { return true; }
  bool SetOptionB(int32_t, std::string*) override { return true; }
  bool SetActiveRadio(int32_t, std::string*) override { return true; }
  int32_t ActiveRadio() const override { return 1; }
  bool AddSpot(const std::string&, int32_t, const std::string&, std::string*) override { return true; }
  bool GoToSpot(bool next, std::string*) override {
    steps.push_back(next);
    return true;
  }
  bool Refresh(std::string*) override {
    ++refreshes;
    return true;
  }
  std::vector<bool> steps;
  int refreshes = 0;
};

// A cluster monitor that is there and counts its connections.
class RecordingClusterMonitor final : public ClusterMonitor {
 public:
  bool Available() const override { return true; }
  bool Connect(std::string*) override {
    connected = true;
    return true;
  }
  void Disconnect() override { connected = false; }
  bool RequestUpdate(std::string*) override { return true; }
  bool connected = false;
};

class DeskSpots : public ::testing::Test {
 protected:
  void SetUp() override {
    App();
    ASSERT_TRUE(HaveDebianCtyDat()) << "Debian's hamradio-files are not installed (scripts/deps.sh)";
    dir_ = std::make_unique<PreparedDir>();
    dir_->Write("default.ini",
                "[StationConfigWin]\r\neCall=DL1ABC\r\neCountry=DL\r\neITU=28\r\neCQ=14\r\neCont=EU\r\n");
    app_ = std::make_unique<DeskApp>(&messages_);
    auto rig = std::make_unique<FakeRig>();
    rig_ = rig.get();
    app_->Devices().Rigs[0] = std::move(rig);
    app_->MainForm().show();
    ASSERT_TRUE(WaitFor([&] { return !app_->MainForm().FirstActivation; }));
    app_->Session().Options.Properties.SpotWidthCW = 1000;
  }
  void TearDown() override {
    app_.reset();
    dir_.reset();
  }

  TNewQSOWin& Entry() { return app_->NewQSOWin(); }
  QAction* Item(const char* name) { return app_->MainForm().Action(QString::fromLatin1(name)); }
  QLineEdit* OnFreq() { return Entry().findChild<QLineEdit*>(QStringLiteral("eOnFreq")); }
  // Rig control on, the radio at hz and read by the entry window.
  void Tune(int32_t hz) {
    Item("UseKelvado")->setChecked(true);
    rig_->Connect(nullptr);
    rig_->freq = hz;
    Entry().PollRig();
  }
  // A spot received secondsAgo before now.
  SpotKey AddSpot(const char* call, int32_t hz, const char* band, bool mult = false, int secondsAgo = 0) {
    TSpot s;
    s.dx = call;
    s.freq = hz;
    s.band = band;
    s.mode = "CW";
    s.mult = mult ? "*" : "";
    const TDateTime at = UtcClock().NowUtc() - secondsAgo / 86400.0;
    s.dt = std::floor(at);
    s.rtm = at - s.dt;
    return app_->Spots().Append(s);
  }
  void Save(const char* call) {
    QTest::keyClicks(Entry().eCall(), call);
    QTest::keyClick(Entry().eCall(), Qt::Key_Return);
    QTest::keyClick(Entry().eRcvd(), Qt::Key_Return);
  }

  RecordingMessages messages_;
  std::unique_ptr<PreparedDir> dir_;
  std::unique_ptr<DeskApp> app_;
  FakeRig* rig_ = nullptr;
};

TEST_F(DeskSpots, TheStationOnFrequencyIsShownAndStruckOutOnceWorked) {
  AddSpot("K1ABC", 14000000, "20m");
  AddSpot("W1AW", 14001000, "20m");
  Tune(14000500);  // both 500 Hz away: the lower one
  ASSERT_TRUE(WaitFor([&] { return OnFreq()->text() == "14000.0 - K1ABC"; })) << OnFreq()->text().toStdString();
  EXPECT_FALSE(OnFreq()->font().strikeOut());
  EXPECT_EQ(Entry().cbBand()->currentText(), "20m");

  Save("K1ABC");
  ASSERT_EQ(app_->Session().LogQSOs.size(), 1u);
  Entry().PollRig();
  ASSERT_TRUE(WaitFor([&] { return OnFreq()->font().strikeOut(); }));
  EXPECT_EQ(OnFreq()->text(), "14000.0 - K1ABC");

  // "=" takes the call from the field.
  Entry().SpotToCall();
  EXPECT_EQ(Entry().eCall()->text(), "K1ABC");

  // The tolerance is half the spot width of the mode.
  app_->Session().Options.Properties.SpotWidthCW = 300;
  Tune(14000200);
  ASSERT_TRUE(WaitFor([&] { return OnFreq()->text() == "No Data"; })) << OnFreq()->text().toStdString();
  EXPECT_FALSE(OnFreq()->font().strikeOut());
}

TEST_F(DeskSpots, ASpotOlderThanTheSpotLifeIsNotOnFrequency) {
  app_->Session().Options.SpotLifeTime = 300;
  AddSpot("W1OLD", 7010000, "40m", false, 400);
  Tune(7010000);
  ASSERT_TRUE(WaitFor([&] { return OnFreq()->text() == "No Data"; })) << OnFreq()->text().toStdString();

  // Shown while it is in the cluster list; gone from the field when it ages
  // out of the list, the rig still where it was.
  const SpotKey k = AddSpot("K1ABC", 7010200, "40m", false, 200);
  app_->ClusterWin().Timer1Timer();
  ASSERT_TRUE(WaitFor([&] { return OnFreq()->text() == "7010.2 - K1ABC"; })) << OnFreq()->text().toStdString();
  app_->Spots().Edit(k, [](TSpot& s) {
    const TDateTime at = UtcClock().NowUtc() - 301 / 86400.0;
    s.dt = std::floor(at);
    s.rtm = at - s.dt;
  });
  app_->ClusterWin().Timer1Timer();
  ASSERT_TRUE(WaitFor([&] { return OnFreq()->text() == "No Data"; })) << OnFreq()->text().toStdString();
  EXPECT_TRUE(app_->ClusterWin().ShownSpots().empty());
}

TEST_F(DeskSpots, MarksOfSpotsThatNoLongerBringAMultiplierGoAfterASave) {
  Tune(14025000);
  const SpotKey worked = AddSpot("K1ABC", 14010000, "20m", true);
  const SpotKey otherBand = AddSpot("K1XYZ", 7010000, "40m", true);
  const SpotKey noBand = AddSpot("K1QQQ", 144300000, "2m", true);
  int refreshed = 0;
  app_->OnSpotsChanged = [&] { ++refreshed; };
  EXPECT_TRUE(app_->IsSpotNewMult("K1ABC", "20m", "CW"));

  Save("K1ABC");
  ASSERT_EQ(app_->Session().LogQSOs.size(), 1u);
  ASSERT_TRUE(WaitFor([&] { return app_->Spots().Get(worked)->mult.empty(); }));
  EXPECT_TRUE(app_->Spots().Get(noBand)->mult.empty());  // a band the entry window lacks
  EXPECT_EQ(app_->Spots().Get(otherBand)->mult, "*");    // still needed on 40 m
  EXPECT_GE(refreshed, 1);
}

TEST_F(DeskSpots, BandAndModeStepGoRoundTheEntryWindowsLists) {
  const QStringList bands = [&] {
    QStringList l;
    for (int i = 0; i < Entry().cbBand()->count(); ++i) l << Entry().cbBand()->itemText(i);
    return l;
  }();
  ASSERT_GE(bands.size(), 2);
  ASSERT_EQ(Entry().cbBand()->currentIndex(), 0);
  Item("BandDn1")->trigger();  // before the first: the last
  EXPECT_EQ(Entry().cbBand()->currentText(), bands.back());
  Item("BandUp1")->trigger();  // after the last: the first
  EXPECT_EQ(Entry().cbBand()->currentText(), bands.front());
  // The log windows' Ctrl+Up is the same command.
  app_->MainForm().LogHost().BandUp();
  EXPECT_EQ(Entry().cbBand()->currentText(), bands[1]);

  // With rig control on the rig goes to the band's last frequency.
  Tune(14025000);
  rig_->commands.clear();
  Item("BandUp1")->trigger();
  ASSERT_FALSE(rig_->commands.empty());
  EXPECT_EQ(rig_->commands.front().what, "freq");

  // Going round the modes comes back to the mode shown.
  const int modes = Entry().cbMode()->count();
  ASSERT_GE(modes, 1);
  const QString mode = Entry().cbMode()->currentText();
  rig_->commands.clear();
  for (int i = 0; i < modes; ++i) Item("Showmults1")->trigger();
  EXPECT_EQ(Entry().cbMode()->currentText(), mode);
  EXPECT_EQ(rig_->commands.size(), static_cast<std::size_t>(modes));  // the rig follows each step
}

TEST_F(DeskSpots, SpotJumpsNeedRigControlAndReturnGoesBack) {
  std::vector<bool> jumps;
  app_->GoToClusterSpot = [&](bool forward) { jumps.push_back(forward); };
  Item("Gotonextfreqspot1")->trigger();
  EXPECT_TRUE(jumps.empty());
  EXPECT_EQ(app_->MainForm().SavedFreq, -1);

  Tune(7012000);
  rig_->commands.clear();
  // Before any spot was taken only the mode is set.
  Item("Returntopreviousfreq1")->trigger();
  EXPECT_EQ(rig_->commands, (std::vector<FakeRig::Command>{{"mode", 1}}));

  rig_->mode = kRigModeSSBU;
  Item("Gotonextfreqspot1")->trigger();
  Item("Gotopreviousfreqspot1")->trigger();
  EXPECT_EQ(jumps, (std::vector<bool>{true, false}));
  EXPECT_EQ(app_->MainForm().SavedFreq, 7012000);
  rig_->freq = 7030000;
  rig_->commands.clear();
  Item("Returntopreviousfreq1")->trigger();
  EXPECT_EQ(rig_->commands, (std::vector<FakeRig::Command>{{"freq", 7012000}, {"mode", kRigModeSSBU}}));

  // Tuning by rig number: no second rig without SO2R.
  std::string error;
  EXPECT_TRUE(app_->SetFreq(1, 7025000, &error)) << error;
  EXPECT_EQ(rig_->freq, 7025000);
  EXPECT_FALSE(app_->SetFreq(2, 7025000, &error));
  EXPECT_FALSE(error.empty());
}

TEST_F(DeskSpots, SwitchingRigControlOffClearsTheRigTexts) {
  Tune(14025000);
  EXPECT_NE(Entry().State().FreqText, "No CAT");
  Item("UseKelvado")->trigger();  // checked before: now off
  EXPECT_FALSE(Item("UseKelvado")->isChecked());
  EXPECT_EQ(Entry().State().FreqText, "");  // "No CAT" is for a rig on that does not answer
  EXPECT_EQ(Entry().State().LastCQText, "");
  EXPECT_FALSE(rig_->ready);
}

TEST_F(DeskSpots, TheBandMapStepsSpotsAndIsRefreshedAfterASave) {
  // No band-map program here: the button's show fails with the box.
  Item("sbBandmap")->trigger();
  EXPECT_TRUE(messages_.AnyErrorMentions("Sorry Band Master not found!"));

  auto map = std::make_unique<RecordingBandMap>();
  RecordingBandMap* m = map.get();
  app_->Devices().BandMapProgram = std::move(map);
  Item("UseBandMaster")->setChecked(true);
  std::vector<bool> jumps;
  app_->GoToClusterSpot = [&](bool forward) { jumps.push_back(forward); };
  Tune(14025000);
  Item("Gotonextfreqspot1")->trigger();
  Item("Gotopreviousfreqspot1")->trigger();
  EXPECT_EQ(m->steps, (std::vector<bool>{true, false}));
  EXPECT_TRUE(jumps.empty());  // the band map steps instead of the cluster window
  Save("K1ABC");
  EXPECT_EQ(m->refreshes, 1);
}

TEST_F(DeskSpots, ClosingTheMainWindowEndsTheSpotThreads) {
  EXPECT_GE(app_->Workers().Count(), 2u);  // on-frequency search and spot update among them
  AddSpot("K1ABC", 14000000, "20m", true);
  Tune(14000000);
  app_->MainForm().close();
  EXPECT_EQ(app_->Workers().Count(), 0u);
  // Requests after the end are taken and go nowhere.
  Entry().PollRig();
  app_->SpotWorkers().StartSpotUpdate();
  QTest::qWait(20);
}

TEST_F(DeskSpots, SO2RModeSwitchesTheNetworkModeOff) {
  QAction* network = Item("Networkmode1");
  network->trigger();
  ASSERT_TRUE(network->isChecked());
  ASSERT_TRUE(Item("Connecttoserver1")->isEnabled());
  QMenu* menu = app_->MainForm().findChild<QMenu*>(QStringLiteral("Network1"));
  ASSERT_NE(menu, nullptr);

  Item("SO2Rmode1")->trigger();
  EXPECT_TRUE(Item("SO2Rmode1")->isChecked());
  EXPECT_FALSE(network->isChecked());
  EXPECT_FALSE(menu->menuAction()->isEnabled());
  EXPECT_FALSE(Item("Connecttoserver1")->isEnabled());
  EXPECT_FALSE(Item("Sinhronize1")->isEnabled());
  EXPECT_TRUE(Entry().isVisible());

  Item("SO2Rmode1")->trigger();
  EXPECT_FALSE(Item("SO2Rmode1")->isChecked());
  EXPECT_TRUE(menu->menuAction()->isEnabled());
  EXPECT_TRUE(Entry().isVisible());
}

}  // namespace

namespace {

TEST_F(DeskSpots, TheInternalTelnetClientAndTheClusterMonitorExcludeEachOther) {
  auto monitor = std::make_unique<RecordingClusterMonitor>();
  RecordingClusterMonitor* m = monitor.get();
  app_->Devices().ClusterMon = std::move(monitor);
  QAction* use = Item("UseCluster");
  use->trigger();
  ASSERT_TRUE(use->isChecked());
  ASSERT_TRUE(m->connected);

  auto* internal = app_->PropertiesWin().findChild<QCheckBox*>(QStringLiteral("cbInternalTelnet"));
  ASSERT_NE(internal, nullptr);
  internal->setChecked(true);
  app_->PropertiesWin().bOKClick();
  EXPECT_FALSE(use->isEnabled());
  EXPECT_FALSE(m->connected);

  internal->setChecked(false);
  app_->PropertiesWin().bOKClick();
  EXPECT_TRUE(use->isEnabled());
  EXPECT_TRUE(use->isChecked());
  EXPECT_TRUE(m->connected);
}

}  // namespace
