// The station, contest-selection and tour-length dialogs driven through the
// main window's commands: what OK and Cancel keep.
#include <gtest/gtest.h>

#include <QTest>
#include <algorithm>

#include "contests/contest_selection.h"
#include "desk_fixture.h"
#include "engine/contest_names.h"
#include "engine/ini_file.h"
#include "windows/contest_select_win.h"
#include "windows/desk_app.h"
#include "windows/main_form.h"
#include "windows/station_config_win.h"
#include "windows/tour_length_win.h"

using namespace quorva;
using namespace quorva::test;

namespace {

class DeskDialogs : public ::testing::Test {
 protected:
  void SetUp() override {
    App();
    ASSERT_TRUE(HaveDebianCtyDat()) << "Debian's hamradio-files are not installed (scripts/deps.sh)";
    // The application writes into this directory; ContestIni reads default.ini from it, so it is
    // made before the DeskApp and dropped after it.
    dir_ = std::make_unique<PreparedDir>();
    app_ = std::make_unique<DeskApp>(&messages_);
    app_->MainForm().show();
    // FirstActivation turns false once the main window's first activation has run. Later steps
    // rely on that, so a timeout ends the test here.
    ASSERT_TRUE(WaitFor([&] { return !app_->MainForm().FirstActivation; }));
  }
  void TearDown() override {
    // The application goes first, as it writes into the directory that is dropped next.
    app_.reset();
    dir_.reset();
  }

  DeskSession& Session() { return app_->Session(); }
  TMainForm& Main() { return app_->MainForm(); }
  TStationConfigWin& Station() { return app_->StationConfigWin(); }
  TContestSelectWin& Select() { return app_->ContestSelectWin(); }
  TTourLengthWin& Tour() { return app_->TourLengthWin(); }
  std::string Caption() { return Main().windowTitle().toStdString(); }
  // A fresh IniFile on each call, so each read sees the file as it is at that moment.
  IniFile ContestIni() { return IniFile(dir_->File("default.ini")); }

  // A name that is missing records a failure and returns the list's size, an index one past the
  // end.
  int IndexOf(std::string_view name) {
    const auto& names = Session().ContestNames;
    auto it = std::find(names.begin(), names.end(), std::string(name));
    // A failure here is non-fatal, so the calling test runs on.
    EXPECT_NE(it, names.end()) << name;
    return static_cast<int>(it - names.begin());
  }

  // The station command with what the operator does in the window.
  void StationCommand(std::function<void()> inWindow) {
    // The callback is armed before the command because the command opens the window. The test only
    // gets control back from inside the open window.
    WhenModal(&Station(), std::move(inWindow));
    Main().Station1Click();
  }
  void ContestCommand(std::function<void()> inWindow) {
    // The same order is used for the contest-selection window.
    WhenModal(&Select(), std::move(inWindow));
    Main().Contest1Click();
  }
  void TypeCall(const QString& call) {
    Station().eCall->clear();  // as a selection overwritten by the first key
    // keyClicks types one key at a time, so the window's per-keystroke lookup runs as it would for
    // an operator.
    QTest::keyClicks(Station().eCall, call);
  }
  void ChooseCountry(const QString& prefix) {
    const int i = Station().cbCountry->findText(prefix);
    // A fatal assertion in a void helper only leaves the helper; the calling test carries on.
    ASSERT_GE(i, 0) << prefix.toStdString();
    Station().cbCountry->setCurrentIndex(i);
    // A plain setCurrentIndex does not emit activated, so the signal is sent by hand to run the
    // window's handler for a chosen country.
    emit Station().cbCountry->activated(i);
  }

  // Both applications made in a test share this recorder, which lists the questions asked and
  // supplies the queued Answers.
  RecordingMessages messages_;
  std::unique_ptr<PreparedDir> dir_;
  std::unique_ptr<DeskApp> app_;
};

}  // namespace

TEST_F(DeskDialogs, TypedCallFillsTheStationFieldsAndAChosenCountryOverwritesThem) {
  // The window is driven without the station command, so its fields change but nothing is saved,
  // as the last check confirms.
  TStationConfigWin& w = Station();
  QTest::keyClicks(w.eCall, "dl1");
  // Lower-case keys come out upper case, and the prefix alone fills the country, zones and
  // continent.
  EXPECT_EQ(w.eCall->text(), QStringLiteral("DL1"));
  EXPECT_EQ(w.eCountry->text(), QStringLiteral("DL"));
  EXPECT_EQ(w.cbCountry->currentText(), QStringLiteral("DL"));
  EXPECT_EQ(w.eCQ->text(), QStringLiteral("14"));
  EXPECT_EQ(w.eITU->text(), QStringLiteral("28"));
  EXPECT_EQ(w.eCont->text(), QStringLiteral("EU"));
  EXPECT_FALSE(w.lblCountryName->text().isEmpty());
  EXPECT_FALSE(w.eLat->text().isEmpty());

  // A chosen country overwrites what the typed call had filled in.
  ChooseCountry(QStringLiteral("JA"));
  EXPECT_EQ(w.eCountry->text(), QStringLiteral("JA"));
  EXPECT_EQ(w.eCont->text(), QStringLiteral("AS"));
  EXPECT_EQ(w.eCQ->text(), QStringLiteral("25"));

  // An unknown call empties the place and keeps the country.
  TypeCall(QStringLiteral("Q"));
  EXPECT_EQ(w.eCont->text(), QString());
  EXPECT_EQ(w.eCQ->text(), QString());
  EXPECT_EQ(w.eCountry->text(), QStringLiteral("JA"));
  // An empty call empties the country too.
  QTest::keyClick(w.eCall, Qt::Key_Backspace);
  EXPECT_EQ(w.eCountry->text(), QString());
  // -1 means that no country is selected in the box.
  EXPECT_EQ(w.cbCountry->currentIndex(), -1);
  // None of this reached the station data.
  EXPECT_EQ(Session().Contest.StationCFG, TStationCFG{});
}

TEST_F(DeskDialogs, StationSaveGoesIntoStationDataCaptionAndFileCancelLeavesAllAsItWas) {
  StationCommand([&] {
    TypeCall(QStringLiteral("dl1abc"));
    QTest::keyClicks(Station().eState, "b36");
    // The expectations below tie these rows to stored texts: row 3 of the first box to
    // CatOperator, and row 1 of the fourth box to CatBand. A box left untouched stores an empty
    // text, as CatMode shows.
    Station().cbCategories[0]->setCurrentIndex(3);
    Station().cbCategories[3]->setCurrentIndex(1);
    Station().bSave->click();
  });
  const TStationCFG& cfg = Session().Contest.StationCFG;
  EXPECT_EQ(cfg.Call, "DL1ABC");
  EXPECT_EQ(cfg.Country, "DL");
  EXPECT_EQ(cfg.CQ, "14");
  EXPECT_EQ(cfg.State, "B36");
  EXPECT_EQ(cfg.CatOperator, "SINGLE-OP-ASSISTED");
  EXPECT_EQ(cfg.CatBand, "160M");
  EXPECT_EQ(cfg.CatMode, "");
  const std::string contestName = Session().Contest.CurrentContest->Name;
  // The caption reads "Quorva", then the call, then the contest name, separated by " - ".
  EXPECT_EQ(Caption(), "Quorva - DL1ABC - " + contestName);
  EXPECT_EQ(ReadStationSettings(ContestIni()), cfg);

  // cfg refers to the live session data, so a copy is kept to compare against after Cancel.
  const TStationCFG saved = cfg;
  StationCommand([&] {
    TypeCall(QStringLiteral("ua9xyz"));
    ChooseCountry(QStringLiteral("JA"));
    Station().cbCategories[0]->setCurrentIndex(0);
    Station().bCancel->click();
  });
  EXPECT_EQ(Session().Contest.StationCFG, saved);
  EXPECT_EQ(Caption(), "Quorva - DL1ABC - " + contestName);
  EXPECT_EQ(ReadStationSettings(ContestIni()), saved);
  // The window shows the kept values when it opens again.
  EXPECT_EQ(Station().StationOfControls(), saved);

  // And the next start finds them in the log's settings file.
  app_->MainForm().close();
  app_.reset();
  DeskApp again(&messages_);
  again.MainForm().show();
  ASSERT_TRUE(WaitFor([&] { return !again.MainForm().FirstActivation; }));
  EXPECT_EQ(again.Session().Contest.StationCFG, saved);
  // The reopened station window shows the stored country in its box as well.
  EXPECT_EQ(again.StationConfigWin().cbCountry->currentText(), QStringLiteral("DL"));
}

TEST_F(DeskDialogs, ContestSelectWritesTheChoiceAndTheSetUpSelectsIt) {
  const int index = IndexOf(kCqWwDxSsb);
  // The stored choice below carries the contest index, band rule 1 and these preset values 2 and
  // 1.
  Tour().Preset(2, 1);  // a non-custom contest stores the dialog's values all the same
  ContestCommand([&] {
    Select().lbContestList->setCurrentRow(index);
    Select().rgBandRules->SetItemIndex(1);
    Select().bSelect->click();
  });
  const ContestChoice stored = ReadContestChoice(ContestIni());
  EXPECT_EQ(stored, (ContestChoice{index, 1, 2, 1, false}));
  ASSERT_TRUE(Session().Contest.CurrentContest);
  const std::string name = Session().Contest.CurrentContest->Name;
  EXPECT_EQ(name, kCqWwDxSsb);
  EXPECT_EQ(Session().Contest.CurrentContest->BandLimit, 1);
  // The empty part between the dashes is the call, since no station was saved in this test.
  EXPECT_EQ(Caption(), "Quorva -  - " + name);
  EXPECT_EQ(Select().Tag(), index);
  // No question is asked for this contest, unlike the multi-mode one below.
  EXPECT_TRUE(messages_.Questions.empty());
  EXPECT_FALSE(Main().FirstActivation);
}

TEST_F(DeskDialogs, ContestCancelChangesNothingAndSelectWithoutChoiceKeepsTheStoredOne) {
  auto before = Session().Contest.CurrentContest;
  ContestCommand([&] {
    // Row 5 and band rule 2 are dropped by Cancel, leaving the selection window's Tag and BandRule
    // at the start's 0.
    Select().lbContestList->setCurrentRow(5);
    Select().rgBandRules->SetItemIndex(2);
    Select().bCancel->click();
  });
  EXPECT_EQ(Session().Contest.CurrentContest, before);
  EXPECT_EQ(Select().Tag(), 0);
  EXPECT_EQ(Select().BandRule(), 0);
  EXPECT_EQ(ReadContestChoice(ContestIni()), ContestChoice{});  // the start's choice, recorded

  ContestCommand([&] {
    // With no row selected, Select still stores contest 0, the one chosen at start, and the
    // current contest keeps its name.
    Select().lbContestList->clearSelection();
    Select().bSelect->click();
  });
  EXPECT_EQ(ContestIni().ReadInteger("General", "Contest", -1), 0);
  EXPECT_EQ(Session().Contest.CurrentContest->Name, before->Name);
}

TEST_F(DeskDialogs, CustomContestAsksForTourLengthWhoseCancelKeepsTheSelectionOpen) {
  const int index = IndexOf(kCustomHf);
  bool stayedOpen = false;
  ContestCommand([&] {
    Select().lbContestList->setCurrentRow(index);
    // The tour window opens from Select while the selection window is itself modal, so its
    // callback is armed inside the selection callback.
    WhenModal(&Tour(), [&] {
      Tour().ElRadioGroup1->SetItemIndex(5);
      Tour().bCancel->click();
    });
    Select().bSelect->click();
    // Checked right after the tour window was cancelled: the selection window must still be the
    // active modal one.
    stayedOpen = Select().isVisible() && QApplication::activeModalWidget() == &Select();
    EXPECT_EQ(Tour().TourLengthIndex(), 0);  // Cancel put the preset back
    WhenModal(&Tour(), [&] {
      Tour().ElRadioGroup1->SetItemIndex(3);  // 20 minutes
      Tour().ElRadioGroup2->SetItemIndex(1);  // serial number
      Tour().bSet->click();
    });
    // This time the tour window's Set lets Select finish and close the selection window.
    Select().bSelect->click();
  });
  EXPECT_TRUE(stayedOpen);
  const ContestChoice stored = ReadContestChoice(ContestIni());
  EXPECT_EQ(stored.Contest, index);
  EXPECT_EQ(stored.TourLength, 3);
  EXPECT_EQ(stored.SerialNo, 1);
  ASSERT_TRUE(Session().Contest.CurrentContest);
  EXPECT_EQ(Session().Contest.CurrentContest->Name, kCustomHf);
  EXPECT_EQ(Session().Contest.CurrentContest->TourLength, 3);
  EXPECT_EQ(Session().Contest.CurrentContest->SerialNo, 1);

  // The next custom selection starts from the stored values.
  ContestCommand([&] {
    Select().lbContestList->setCurrentRow(index);
    WhenModal(&Tour(), [&] {
      EXPECT_EQ(Tour().TourLengthIndex(), 3);
      EXPECT_EQ(Tour().SerialNoIndex(), 1);
      Tour().bSet->click();
    });
    Select().bSelect->click();
  });
}

TEST_F(DeskDialogs, MultiModeContestWithoutTourLengthAsksForSingleModeEachTime) {
  const int index = IndexOf(kRdxc);
  // Each pass queues exactly one answer, so a second question would find none; both answers are
  // checked.
  for (bool answer : {true, false}) {
    SCOPED_TRACE(answer);
    messages_.Questions.clear();
    messages_.Answers = {answer};
    ContestCommand([&] {
      Select().lbContestList->setCurrentRow(index);
      Select().bSelect->click();
    });
    ASSERT_EQ(messages_.Questions.size(), 1u);
    EXPECT_EQ(messages_.Questions.front(), "Is it single mode entry?");
    // The default is the opposite of the answer, so a missing key fails the check.
    EXPECT_EQ(ContestIni().ReadBool("General", "SingleMode", !answer), answer);
    EXPECT_EQ(Session().Contest.CurrentContest->SingleMode, answer ? 1 : 0);
  }
}

TEST_F(DeskDialogs, TourLengthPresetOutsideItsItemsChoosesTheFirst) {
  // Values outside the items, 9 and -1, fall back to the first item; the in-range 6 and 1 are
  // kept.
  Tour().Preset(9, -1);
  EXPECT_EQ(Tour().TourLengthIndex(), 0);
  EXPECT_EQ(Tour().SerialNoIndex(), 0);
  Tour().Preset(6, 1);
  EXPECT_EQ(Tour().TourLengthIndex(), 6);
  EXPECT_EQ(Tour().SerialNoIndex(), 1);
}
