// The entry window inside quorvadesk: created with the other windows, set up
// by the main window, saving into the program's log.
#include <gtest/gtest.h>

#include <QAction>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QTableView>
#include <QLineEdit>
#include <QTest>

#include "desk_fixture.h"
#include "engine/ini_file.h"
#include "windows/desk_app.h"
#include "windows/main_form.h"
#include "windows/new_qso_win.h"
#include "windows/prev_qso_win.h"
#include "windows/qso_list_win.h"

using namespace quorva;
using namespace quorva::test;

namespace {

class DeskEntry : public DeskTest {
 protected:
  static void Start(DeskApp& app) {
    DeskTest::Start(app);
    if (::testing::Test::HasFatalFailure()) return;
    TNewQSOWin& w = app.NewQSOWin();
    ASSERT_TRUE(w.isVisible());  // its toolbar button is down on a first start
    w.activateWindow();
    (void)QTest::qWaitForWindowActive(&w);
    w.FormActivate();
    w.eCall()->setFocus();
  }
};

// With rig control off there is no rig to miss: the rig field says nothing.
TEST_F(DeskEntry, WithRigControlOffTheRigFieldIsEmpty) {
  PreparedDir dir;
  RecordingMessages messages;
  DeskApp app(&messages);
  Start(app);
  ASSERT_FALSE(app.MainForm().Action(QStringLiteral("UseKelvado"))->isChecked());
  auto* freq = app.NewQSOWin().findChild<QLineEdit*>(QStringLiteral("eFreq"));
  ASSERT_NE(freq, nullptr);
  EXPECT_EQ(freq->text(), "");
  EXPECT_EQ(app.NewQSOWin().State().FreqText, "");
}

TEST_F(DeskEntry, ATypedContactIsInTheLogAndStillThereAfterARestart) {
  PreparedDir dir;
  dir.Write("default.ini",
            "[StationConfigWin]\r\neCall=DL1ABC\r\neCountry=DL\r\neITU=28\r\neCQ=14\r\neCont=EU\r\n");
  RecordingMessages messages;
  {
    DeskApp app(&messages);
    Start(app);
    TNewQSOWin& w = app.NewQSOWin();
    EXPECT_EQ(w.eSent()->text(), "14");  // the set-up gave the exchange to send
    EXPECT_EQ(w.cbBand()->currentText(), "160m");
    QTest::keyClicks(w.eCall(), "K1ABC");
    EXPECT_EQ(w.findChild<QLabel*>("lblCountry")->text(), "[NA] United States of America");
    EXPECT_EQ(w.eRcvd()->text(), "05");  // its zone, predicted
    QTest::keyClick(w.eCall(), Qt::Key_Return);
    QTest::keyClick(w.eRcvd(), Qt::Key_Return);

    const DeskSession& s = app.Session();
    ASSERT_EQ(s.LogQSOs.size(), 1u);
    EXPECT_EQ(s.LogQSOs[0].Call, "K1ABC");
    EXPECT_EQ(s.LogQSOs[0].RcvdExch, "05");
    EXPECT_EQ(s.LogQSOs[0].SentExch, "14");
    EXPECT_EQ(s.LogQSOs[0].Points, 3);
    EXPECT_EQ(s.Contest.Scoring.TotalPoints, 3);
    EXPECT_GT(s.Contest.Scoring.TotalMults, 0);
    EXPECT_EQ(dir.Read("default.qdk").size(), kQSORecordSize);
    EXPECT_EQ(w.eCall()->text(), "");
    // The log grid shows it.
    const QAbstractItemModel* grid = app.QSOListWin().Grid()->model();
    ASSERT_EQ(grid->rowCount(), 1);
    EXPECT_EQ(grid->index(0, 2).data().toString(), "K1ABC");
    EXPECT_TRUE(messages.Errors.empty()) << messages.Errors.front();
    EXPECT_TRUE(app.MainForm().close());
  }
  IniFile keyer(dir.File("dorvik.INI"));
  EXPECT_EQ(keyer.ReadString("QSO", "MyCall"), "DL1ABC");
  EXPECT_EQ(keyer.ReadString("QSO", "OldCall"), "K1ABC");

  DeskApp again(&messages);
  Start(again);
  ASSERT_EQ(again.Session().LogQSOs.size(), 1u);
  EXPECT_EQ(again.Session().Contest.Scoring.TotalPoints, 3);
  TNewQSOWin& w = again.NewQSOWin();
  QTest::keyClicks(w.eCall(), "K1ABC");
  EXPECT_EQ(w.findChild<QLabel*>("lMessage")->text(), "Dupe");
  EXPECT_EQ(Caption(again.PrevQSOWin()), "Previous QSO - K1ABC (1)");
  ASSERT_EQ(again.Session().PrevQSOs.size(), 1u);
  EXPECT_TRUE(w.findChild<QFrame*>("shp1")->property("worked").toBool());  // 160m, the band it was worked on

  // Closing the window raises its toolbar button; pressing it shows the window again.
  QAction* button = again.MainForm().Action("sbNew");
  w.close();
  EXPECT_FALSE(button->isChecked());
  button->trigger();
  EXPECT_TRUE(w.isVisible());
}

TEST_F(DeskEntry, ACyrillicNoteIsTypedAndTheBackQuoteClearsOnlyOutsideTheNote) {
  PreparedDir dir;
  RecordingMessages messages;
  DeskApp app(&messages);
  Start(app);
  TNewQSOWin& w = app.NewQSOWin();
  auto* note = w.findChild<QLineEdit*>("eNote");
  ASSERT_TRUE(note);
  QTest::keyClicks(w.eCall(), "K1ABC");
  note->setFocus();
  // "Ёж" on a Russian layout: the first letter lies on the back-quote key.
  QTest::sendKeyEvent(QTest::Click, note, static_cast<Qt::Key>(0x401), QStringLiteral("Ё"), Qt::ShiftModifier);
  QTest::sendKeyEvent(QTest::Click, note, static_cast<Qt::Key>(0x416), QStringLiteral("ж"), Qt::NoModifier);
  QTest::keyClick(note, Qt::Key_QuoteLeft);
  EXPECT_EQ(note->text(), QStringLiteral("Ёж`"));
  EXPECT_EQ(w.eCall()->text(), "K1ABC");

  // In the call field the key clears the contact.
  w.eCall()->setFocus();
  QTest::keyClick(w.eCall(), Qt::Key_QuoteLeft);
  EXPECT_EQ(w.eCall()->text(), "");
  EXPECT_EQ(note->text(), "");
}

}  // namespace
