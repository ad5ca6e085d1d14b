// SO2R mode inside quorvadesk: the menu item switches between the entry
// windows and takes the station out of network mode.
#include <gtest/gtest.h>

#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QTest>

#include "desk_fixture.h"
#include "engine/contest_names.h"
#include "engine/log_file.h"
#include "windows/cluster_win.h"
#include "windows/desk_app.h"
#include "windows/main_form.h"
#include "windows/new_qso_2r_win.h"
#include "windows/new_qso_win.h"

using namespace quorva;
using namespace quorva::test;

namespace {

TEST(DeskSO2R, TheMenuItemSwitchesTheEntryWindowsAndLeavesNetworkMode) {
  App();
  ASSERT_TRUE(HaveDebianCtyDat()) << "Debian's hamradio-files are not installed (scripts/deps.sh)";
  PreparedDir dir;
  RecordingMessages messages;
  DeskApp app(&messages);
  TMainForm& f = app.MainForm();
  f.show();
  ASSERT_TRUE(WaitFor([&] { return !f.FirstActivation; }));
  QAction* so2r = f.Action("SO2Rmode1");
  QAction* network = f.Action("Networkmode1");
  QAction* sbNew = f.Action("sbNew");
  ASSERT_TRUE(so2r && network && sbNew);
  ASSERT_TRUE(so2r->isEnabled());
  sbNew->setChecked(true);
  network->setChecked(true);

  so2r->trigger();
  EXPECT_TRUE(so2r->isChecked());
  EXPECT_FALSE(network->isChecked());
  EXPECT_FALSE(f.Action("Connecttoserver1")->isEnabled());
  EXPECT_FALSE(qobject_cast<QMenu*>(network->parent())->menuAction()->isEnabled());
  EXPECT_TRUE(app.NewQSO2RWin().isVisible());
  // Both radios have the contest's bands once the window was activated.
  app.NewQSO2RWin().FormActivate();
  EXPECT_FALSE(app.NewQSO2RWin().State().Radio(2).Bands.empty());

  // Esc in the cluster window goes back to the two-radio window's call field.
  app.ClusterWin().show();
  app.ClusterWin().activateWindow();
  QTest::keyClick(&app.ClusterWin(), Qt::Key_Escape);
  EXPECT_TRUE(WaitFor([&] { return app.NewQSO2RWin().isActiveWindow(); }));

  // Ctrl+Down in the right radio steps the right radio's band, nothing else.
  TNewQSO2RWin& two = app.NewQSO2RWin();
  two.eCall(2)->setFocus();
  ASSERT_EQ(two.State().CurRadio, 2);
  const std::string left = two.State().Radio(1).Band();
  const std::string single = app.NewQSOWin().State().Band();
  const int right = two.State().Radio(2).BandIndex;
  const int bands = static_cast<int>(two.State().Radio(2).Bands.size());
  QTest::keyClick(two.eCall(2), Qt::Key_Down, Qt::ControlModifier);
  EXPECT_EQ(two.State().Radio(2).BandIndex, right <= 0 ? bands - 1 : right - 1);
  EXPECT_EQ(two.cbBand(2)->currentIndex(), two.State().Radio(2).BandIndex);
  EXPECT_EQ(two.State().Radio(1).Band(), left);
  EXPECT_EQ(app.NewQSOWin().State().Band(), single);
  QTest::keyClick(two.eCall(2), Qt::Key_Up, Qt::ControlModifier);
  EXPECT_EQ(two.State().Radio(2).BandIndex, right < 0 ? 0 : right);

  // The CQ/S&P command switches the current radio of the two-radio window.
  const bool before = app.NewQSO2RWin().State().Cur().SPTag;
  f.Action("CQSPmodeonoff1")->trigger();
  EXPECT_NE(app.NewQSO2RWin().State().Cur().SPTag, before);

  so2r->trigger();
  EXPECT_FALSE(app.NewQSO2RWin().isVisible());
  EXPECT_TRUE(app.NewQSOWin().isVisible());
  EXPECT_TRUE(qobject_cast<QMenu*>(network->parent())->menuAction()->isEnabled());
  EXPECT_TRUE(messages.Errors.empty());
}

// Serials after the last contact of the log, whichever window saved it.
TEST(DeskSO2R, EverySaveOnEitherWindowGivesBothWindowsTheNextSerial) {
  App();
  ASSERT_TRUE(HaveDebianCtyDat()) << "Debian's hamradio-files are not installed (scripts/deps.sh)";
  PreparedDir dir;
  const int index = ContestIndexOf(kCqWpxCw);
  ASSERT_GE(index, 0);
  dir.Write("default.ini", "[General]\r\nContest=" + std::to_string(index) +
                               "\r\n[StationConfigWin]\r\neCall=K1AR\r\neCountry=K\r\neCont=NA\r\n");
  RecordingMessages messages;
  DeskApp app(&messages);
  StartDesk(app);
  QAction* so2r = app.MainForm().Action("SO2Rmode1");
  TNewQSOWin& one = app.NewQSOWin();
  TNewQSO2RWin& two = app.NewQSO2RWin();
  const TQSODataArr& log = app.Session().LogQSOs;
  auto sentShown = [&] {
    return one.eSent()->text().toStdString() + " " + two.eSent(1)->text().toStdString() + " " +
           two.eSent(2)->text().toStdString();
  };
  // The two-radio window was used once already and is set up.
  so2r->trigger();
  two.FormActivate();
  so2r->trigger();
  ASSERT_EQ(sentShown(), "001 001 001");

  for (const char* call : {"DL1ABC", "OH2BH", "G4BUO"}) {
    one.eCall()->setText(QString::fromLatin1(call));
    one.eRcvd()->setText(QStringLiteral("7"));
    ASSERT_TRUE(one.bSaveClick()) << call;
  }
  EXPECT_EQ(log.back().SentExch, "003");
  EXPECT_EQ(sentShown(), "004 004 004");

  so2r->trigger();
  two.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&two));
  two.FormActivate();
  EXPECT_EQ(sentShown(), "004 004 004");
  const struct {
    int radio;
    const char* call;
    const char* sent;
    const char* next;
  } saves[] = {{1, "K3LR", "004", "005 005 005"}, {2, "VE3AA", "005", "006 006 006"}};
  for (const auto& s : saves) {
    SCOPED_TRACE(s.call);
    // The operator enters that radio's call field.
    two.Model().FieldEntered({s.radio, RadioField::Call});
    ASSERT_EQ(two.State().CurRadio, s.radio);
    two.eCall(s.radio)->setText(QString::fromLatin1(s.call));
    two.eRcvd(s.radio)->setText(QStringLiteral("12"));
    ASSERT_TRUE(two.bSaveClick());
    EXPECT_EQ(log.back().Call, s.call);
    EXPECT_EQ(log.back().SentExch, s.sent);
    EXPECT_EQ(sentShown(), s.next);
  }

  so2r->trigger();
  one.eCall()->setText(QStringLiteral("JA1ABC"));
  one.eRcvd()->setText(QStringLiteral("3"));
  ASSERT_TRUE(one.bSaveClick());
  EXPECT_EQ(log.back().SentExch, "006");
  EXPECT_TRUE(messages.Errors.empty()) << messages.Errors.front();
}


// "Edit last QSO" puts the contact into the one entry window it is edited in.
// Once that window saves or clears it, no copy is left in the other window,
// hidden or shown, to be logged again or typed onto, whichever SO2R mode the
// operator then works in.
TEST(DeskSO2R, AnEditedContactIsHeldByTheWindowItIsEditedInAlone) {
  App();
  ASSERT_TRUE(HaveDebianCtyDat()) << "Debian's hamradio-files are not installed (scripts/deps.sh)";
  const struct {
    const char* name;
    bool so2r;       // SO2R mode while the contact is edited
    bool inTwo;      // edited in the two-radio window, else in the single-radio one
    bool backspace;  // Backspace in the window's empty call field, else the menu item
    bool cleared;    // the edit is given up with Clear, else saved corrected
  } cases[] = {
      {"menu, SO2R off, saved", false, false, false, false},
      {"Backspace, SO2R off, cleared", false, false, true, true},
      {"menu, SO2R on, saved", true, true, false, false},
      {"Backspace in the two-radio window, cleared", true, true, true, true},
      {"Backspace in the single-radio window while SO2R is on, saved", true, false, true, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    PreparedDir dir;
    const int index = ContestIndexOf(kCqWpxCw);
    ASSERT_GE(index, 0);
    dir.Write("default.ini", "[General]\r\nContest=" + std::to_string(index) +
                                 "\r\n[StationConfigWin]\r\neCall=K1AR\r\neCountry=K\r\neCont=NA\r\n");
    int serial = 0;
    for (const char* call : {"ES1SOA", "ES1SOB", "ES1SOC"}) {
      TQSOData q;
      q.QSOId = "0_" + std::to_string(++serial);
      q.QSODate = EncodeDateTime(2024, 3, 5);
      q.QSOTime = "12:0" + std::to_string(serial);
      q.Call = call;
      q.Band = "20m";
      q.Freq = 14025000;
      q.Mode = "CW";
      q.RSTSent = q.RSTRcvd = "599";
      q.SentExch = "00" + std::to_string(serial);
      q.RcvdExch = "15";
      q.Points = 1;
      ASSERT_TRUE(AppendLogRecord(dir.File("default.qdk"), q));
    }
    RecordingMessages messages;
    DeskApp app(&messages);
    StartDesk(app);
    app.Session().Options.Properties.BackspaceEditsLast = true;
    QAction* so2r = app.MainForm().Action("SO2Rmode1");
    QAction* sbNew = app.MainForm().Action("sbNew");
    ASSERT_TRUE(so2r && sbNew);
    if (!sbNew->isChecked()) sbNew->trigger();
    TNewQSOWin& one = app.NewQSOWin();
    TNewQSO2RWin& two = app.NewQSO2RWin();
    auto setSO2R = [&](bool on) {
      if (so2r->isChecked() != on) so2r->trigger();
      if (on) two.FormActivate();
    };
    auto calls = [&] {
      return one.eCall()->text().toStdString() + "|" + two.eCall(1)->text().toStdString() + "|" +
             two.eCall(2)->text().toStdString();
    };
    auto logged = [](const TQSODataArr& log) {
      std::string s;
      for (const TQSOData& q : log) s += q.Call + " ";
      return s;
    };
    setSO2R(c.so2r);
    QWidget& window = c.inTwo ? static_cast<QWidget&>(two) : static_cast<QWidget&>(one);
    ASSERT_TRUE(window.isVisible());
    // The operator works in that window: it has the keyboard.
    app.MainForm().GiveBackKeyboard(&window);
    ASSERT_TRUE(WaitFor([&] { return window.isActiveWindow(); }));
    const int radio = two.State().CurRadio;
    QLineEdit* call = c.inTwo ? two.eCall(radio) : one.eCall();
    messages.Answers = {true};
    if (c.backspace) {
      call->setFocus();
      QTest::keyClick(call, Qt::Key_Backspace);
    } else {
      app.MainForm().Action("EditlastQSO1")->trigger();
    }
    ASSERT_EQ(app.Session().LogQSOs.size(), 2u);
    const std::string held = c.inTwo ? (radio == 1 ? "|ES1SOC|" : "||ES1SOC") : "ES1SOC||";
    EXPECT_EQ(calls(), held);

    if (c.cleared) {
      if (c.inTwo)
        two.ClearButtonClick();
      else
        one.ClearButtonClick();
    } else {
      call->setText(QStringLiteral("ES1SOD"));
      ASSERT_TRUE(c.inTwo ? two.bSaveClick() : one.bSaveClick());
    }
    const std::string expected = c.cleared ? "ES1SOA ES1SOB " : "ES1SOA ES1SOB ES1SOD ";
    EXPECT_EQ(logged(app.Session().LogQSOs), expected);
    EXPECT_EQ(calls(), "||");

    // The operator goes on in either SO2R mode: every window is empty, and
    // Enter in any of them logs nothing.
    setSO2R(true);
    for (int n : {1, 2}) {
      two.Model().FieldEntered({n, RadioField::Call});
      EXPECT_FALSE(two.bSaveClick()) << "radio " << n;
    }
    setSO2R(false);
    EXPECT_FALSE(one.bSaveClick());
    EXPECT_EQ(calls(), "||");
    EXPECT_EQ(logged(app.Session().LogQSOs), expected);
    TQSODataArr disk;
    std::string file = dir.File("default.qdk");
    ASSERT_TRUE(LoadLogFile(file, disk));
    EXPECT_EQ(logged(disk), expected);
  }
}

}  // namespace
