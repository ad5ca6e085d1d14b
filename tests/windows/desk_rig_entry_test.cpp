// quorvadesk with Hamlib's dummy rig behind rigctld: the entry windows take
// band, mode and reports from the rig whichever window is in front, in the
// contest's own band names, and after the switches of rig control and SO2R.
#include <gtest/gtest.h>

#include <QAction>
#include <QComboBox>
#include <QPushButton>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <memory>
#include <string>

#include "desk_fixture.h"
#include "log_windows_fixture.h"
#include "engine/contest_names.h"
#include "rigctld_process.h"
#include "windows/desk_app.h"
#include "windows/edit_qso_win.h"
#include "windows/main_form.h"
#include "windows/new_qso_2r_win.h"
#include "windows/new_qso_win.h"
#include "windows/qso_list_win.h"

using namespace quorva;
using namespace quorva::test;

namespace {

class DeskRig : public DeskTest {
 protected:
  void SetUp() override {
    DeskTest::SetUp();
    if (IsSkipped()) return;
    ASSERT_TRUE(rigctld_.Start()) << "rigctld (libhamlib-utils) could not be started";
  }
  void TearDown() override {
    app_.reset();
    dir_.reset();
  }

  // The program on the contest of this Name, both radios on the dummy rig.
  void StartOn(std::string_view contest) {
    dir_ = std::make_unique<PreparedDir>();
    const int index = ContestIndexOf(contest);
    ASSERT_GE(index, 0) << contest;
    dir_->Write("default.ini", "[General]\r\nContest=" + std::to_string(index) +
                                   "\r\n[StationConfigWin]\r\neCall=K1AR\r\neCountry=K\r\neCont=NA\r\n");
    app_ = std::make_unique<DeskApp>(&messages_);
    Start(*app_);
    ASSERT_EQ(app_->Session().Contest.CurrentContest->Name, contest);
    DeviceOptions& devices = app_->Session().Options.Devices;
    for (RigEndpoint& r : devices.Rigs) r = {"127.0.0.1", rigctld_.Port()};
    devices.RigPollMs = 100;
  }
  QAction* Item(const char* name) { return app_->MainForm().Action(QString::fromLatin1(name)); }
  void Switch(const char* item, bool on) {
    if (Item(item)->isChecked() != on) Item(item)->trigger();
    ASSERT_EQ(Item(item)->isChecked(), on) << item;
  }
  // A command to the radio from outside the program, as the operator's knob.
  void Radio(const std::string& command) {
    const std::string answer = rigctld_.Ask(command);
    ASSERT_NE(answer.find("RPRT 0"), std::string::npos) << command << ": " << answer;
  }
  TNewQSOWin& Entry() { return app_->NewQSOWin(); }
  std::string FreqShown() { return Entry().findChild<QLineEdit*>(QStringLiteral("eFreq"))->text().toStdString(); }
  std::string MessageShown() { return Entry().findChild<QLabel*>(QStringLiteral("lMessage"))->text().toStdString(); }
  // Another window in front: the log list, as when the operator looks up a contact.
  void AnotherWindowInFront() {
    QWidget& other = app_->QSOListWin();
    other.show();
    other.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
    ASSERT_FALSE(Entry().isActiveWindow());
  }
  const TQSOData& SaveInEntry(const char* call, const char* rcvd) {
    Entry().eCall()->setText(QString::fromLatin1(call));
    Entry().eRcvd()->setText(QString::fromLatin1(rcvd));
    // The own zone or serial as the station sends it (the fixture's station has no zone).
    if (Entry().eSent()->text().isEmpty()) Entry().eSent()->setText(QStringLiteral("14"));
    const std::size_t before = app_->Session().LogQSOs.size();
    EXPECT_TRUE(Entry().bSaveClick()) << (messages_.Questions.empty() ? "" : messages_.Questions.back());
    EXPECT_EQ(app_->Session().LogQSOs.size(), before + 1);
    return app_->Session().LogQSOs.back();
  }

  Rigctld rigctld_;
  RecordingMessages messages_;
  std::unique_ptr<PreparedDir> dir_;
  std::unique_ptr<DeskApp> app_;
};

TEST_F(DeskRig, VhfContestTakesItsBandsFromTheRigAndTheReportsFollowTheModeWithAnotherWindowInFront) {
  Radio("F 50150000");
  Radio("M CW 500");
  StartOn(kCqVhf);
  Switch("UseKelvado", true);
  // The plan's "6m" is the contest's "6".
  ASSERT_TRUE(WaitFor([&] { return Entry().cbBand()->currentText() == "6" && FreqShown() == "50150.000"; }))
      << Entry().State().Message << " " << FreqShown();
  EXPECT_EQ(FreqShown(), "50150.000");
  EXPECT_EQ(Entry().cbMode()->currentText(), "CW");
  EXPECT_EQ(Entry().State().RSTSent, "599");

  AnotherWindowInFront();
  Radio("F 144300000");
  Radio("M USB 2400");
  ASSERT_TRUE(WaitFor([&] { return Entry().cbMode()->currentText() == "SSB" && Entry().cbBand()->currentText() == "2"; }))
      << Entry().State().Message;
  EXPECT_EQ(Entry().State().RSTSent, "59");
  EXPECT_EQ(Entry().State().RSTRcvd, "59");
  const TQSOData& phone = SaveInEntry("W1AW", "FN31");
  EXPECT_EQ(phone.Band, "2");
  EXPECT_EQ(phone.Mode, "SSB");
  EXPECT_EQ(phone.RSTSent, "59");
  EXPECT_EQ(phone.RSTRcvd, "59");
  EXPECT_EQ(phone.Freq, 144300000);

  AnotherWindowInFront();
  Radio("M CW 500");
  ASSERT_TRUE(WaitFor([&] { return Entry().cbMode()->currentText() == "CW"; }));
  EXPECT_EQ(Entry().State().RSTSent, "599");
  EXPECT_EQ(Entry().State().RSTRcvd, "599");
  const TQSOData& cw = SaveInEntry("K3LR", "FN10");
  EXPECT_EQ(cw.Band, "2");
  EXPECT_EQ(cw.Mode, "CW");
  EXPECT_EQ(cw.RSTSent, "599");
  // Counted on its band and dupe-checked there.
  Entry().eCall()->setText(QStringLiteral("K3LR"));
  EXPECT_EQ(Entry().State().Message, "Dupe");
  Entry().ClearButtonClick();

  // Moved to "6" in the contact editor, the contact takes the start of the plan's 6m.
  const TQSOData edited = cw;
  WhenModalOpens<TEditQSOWin>([](TEditQSOWin& e) {
    auto* band = e.findChild<QComboBox*>(QStringLiteral("cbBand"));
    band->setCurrentIndex(band->findText(QStringLiteral("6")));
    QTest::mouseClick(e.findChild<QPushButton*>(QStringLiteral("Button1")), Qt::LeftButton);
  });
  ASSERT_TRUE(app_->QSOListWin().EditQSORecord(edited));
  EXPECT_EQ(app_->Session().LogQSOs.back().Band, "6");
  EXPECT_EQ(app_->Session().LogQSOs.back().Freq, 50000000);

  // A band chosen in the box tunes the rig to the plan's band of that name.
  Entry().activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&Entry()));
  Entry().cbBandChange(Entry().cbBand()->findText(QStringLiteral("6")));
  EXPECT_TRUE(WaitFor([&] { return rigctld_.Ask("f").find("50150000") != std::string::npos; }))
      << rigctld_.Ask("f");
}

TEST_F(DeskRig, SingleRadioWindowReadsTheRigAfterRigControlWasSwitchedOffAndOnInSO2R) {
  Radio("F 14025000");
  Radio("M CW 500");
  StartOn(kCqWwDxCw);
  Switch("UseKelvado", true);
  ASSERT_TRUE(WaitFor([&] { return FreqShown() == "14025.000"; })) << FreqShown();

  Switch("SO2Rmode1", true);
  TNewQSO2RWin& two = app_->NewQSO2RWin();
  two.FormActivate();
  ASSERT_TRUE(WaitFor([&] { return two.gb(1)->title().contains(QStringLiteral("14025.000")); }))
      << two.gb(1)->title().toStdString();
  Switch("UseKelvado", false);
  Switch("UseKelvado", true);
  Radio("F 14031000");
  ASSERT_TRUE(WaitFor([&] { return two.gb(1)->title().contains(QStringLiteral("14031.000")); }))
      << two.gb(1)->title().toStdString();

  Switch("SO2Rmode1", false);
  ASSERT_TRUE(Entry().isVisible());
  EXPECT_TRUE(WaitFor([&] { return FreqShown() == "14031.000"; })) << FreqShown();
  EXPECT_EQ(Entry().cbBand()->currentText(), "20m");
  const TQSOData& q = SaveInEntry("W1AW", "5");
  EXPECT_EQ(q.Band, "20m");
  EXPECT_EQ(q.Freq, 14031000);
}

TEST_F(DeskRig, ARigThatGoesAwayIsShownAndReadAgainWhenItIsBackInBothWindows) {
  Radio("F 14025000");
  Radio("M CW 500");
  StartOn(kCqWwDxCw);
  Switch("UseKelvado", true);
  ASSERT_TRUE(WaitFor([&] { return FreqShown() == "14025.000"; })) << FreqShown();
  auto* freq = Entry().findChild<QLineEdit*>(QStringLiteral("eFreq"));
  const int port = rigctld_.Port();

  // Gone: told at once, in the rig field and the status line, with rig control still on.
  rigctld_.Kill();
  ASSERT_TRUE(WaitFor([&] { return MessageShown() == "Rig 1 does not answer"; }))
      << MessageShown();
  EXPECT_EQ(FreqShown(), "No CAT");
  EXPECT_EQ(freq->styleSheet(), "color: red;");
  EXPECT_TRUE(Item("UseKelvado")->isChecked());
  EXPECT_EQ(Entry().cbBand()->currentText(), "20m");
  // Meanwhile a contact takes the band shown and its start, as without rig control.
  const TQSOData& away = SaveInEntry("W1AW", "5");
  EXPECT_EQ(away.Band, "20m");
  EXPECT_EQ(away.Freq, GetStartFreq(app_->Session().BandPlan.BandPlan, "20m"));
  EXPECT_NE(away.Freq, 0);
  EXPECT_TRUE(messages_.Errors.empty());

  // Back, with the radio moved to 40 m meanwhile: followed without a click.
  ASSERT_TRUE(rigctld_.Start(port));
  Radio("F 7015000");
  Radio("M CW 500");
  ASSERT_TRUE(WaitFor([&] { return FreqShown() == "7015.000"; })) << FreqShown();
  EXPECT_EQ(Entry().cbBand()->currentText(), "40m");
  EXPECT_EQ(freq->styleSheet(), "");
  EXPECT_EQ(MessageShown(), "");
  const TQSOData& back = SaveInEntry("K1ABC", "5");
  EXPECT_EQ(back.Band, "40m");
  EXPECT_EQ(back.Freq, 7015000);

  // The two-radio window: each radio's title says so, and both come back.
  Switch("SO2Rmode1", true);
  TNewQSO2RWin& two = app_->NewQSO2RWin();
  two.FormActivate();
  ASSERT_TRUE(WaitFor([&] { return two.gb(2)->title().contains(QStringLiteral("7015.000")); }))
      << two.gb(2)->title().toStdString();
  rigctld_.Kill();
  ASSERT_TRUE(WaitFor([&] {
    return two.gb(1)->title().contains(QStringLiteral("No CAT")) && two.gb(2)->title().contains(QStringLiteral("No CAT"));
  })) << two.gb(1)->title().toStdString() << " / " << two.gb(2)->title().toStdString();
  EXPECT_TRUE(two.gb(1)->styleSheet().contains(QStringLiteral("background: red")));
  EXPECT_EQ(two.lMessage()->text(), "Rigs 1 and 2 do not answer");
  ASSERT_TRUE(rigctld_.Start(port));
  Radio("F 21025000");
  Radio("M CW 500");
  EXPECT_TRUE(WaitFor([&] {
    return two.gb(1)->title().contains(QStringLiteral("21025.000")) &&
           two.gb(2)->title().contains(QStringLiteral("21025.000"));
  })) << two.gb(1)->title().toStdString() << " / " << two.gb(2)->title().toStdString();
  EXPECT_FALSE(two.gb(1)->styleSheet().contains(QStringLiteral("background: red")));
  EXPECT_EQ(two.lMessage()->text(), "");
}

}  // namespace
