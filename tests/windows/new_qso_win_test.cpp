#include <gtest/gtest.h>

#include <QDateEdit>
#include <QFrame>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QProxyStyle>
#include <QStyleFactory>
#include <QStyleOption>
#include <QTest>
#include <QPushButton>
#include <QScrollBar>
#include <QTableWidget>
#include <QToolButton>
#include <set>
#include <thread>

#include "engine/log_totals.h"
#include "entry_fixture.h"
#include "windows/entry_widgets.h"

namespace quorva {
namespace {

class NewQSOWinTest : public ::testing::Test, public test::EntryFixture {
 protected:
  QString Label(const char* name) const { return Child<QLabel>(name)->text(); }
  QTableWidgetItem* MultCell(int row, int col) const { return Child<QTableWidget>("sgMults")->item(row, col); }
  QColor CallColour() const { return win->eCall()->palette().color(QPalette::Base); }
  // A contact typed and saved the way the operator does it: call, Enter, exchange, Enter.
  void TypeContact(const QString& call, const QString& rcvd = {}) {
    win->eCall()->setFocus();
    Type(call);
    Key(Qt::Key_Return);
    Type(rcvd);
  }
};

TEST_F(NewQSOWinTest, TypingACallShowsCountryCheckAndMultipliersOnEveryKey) {
  session.Scoring.Mults1[0].Bands[0] = BandBit(3);  // K already worked on 20m CW
  Logged("K1ABC", "20m", "CW", "05");
  TNewQSOWin& w = Open();
  ChooseBand("20m");

  Type("K");
  EXPECT_EQ(Label("lblCountry"), "???");  // one character is no country yet
  EXPECT_EQ(Label("lblITU"), "??");

  Type("1");
  EXPECT_EQ(Label("lblCountry"), "[NA] United States");
  EXPECT_EQ(Label("lblITU"), "08");
  EXPECT_EQ(Label("lblCQ"), "05");
  EXPECT_NE(Label("lblDistance"), "???");
  EXPECT_EQ(w.eRcvd()->text(), "05");  // the zone, predicted
  // Row 1 the country, row 2 the zone; column 4 is 20m, column 5 15m.
  EXPECT_EQ(MultCell(0, 4)->text(), "20");
  EXPECT_EQ(MultCell(1, 0)->text(), "K");
  EXPECT_EQ(MultCell(1, 4)->text(), "w");
  EXPECT_EQ(MultCell(1, 5)->text(), "!");
  EXPECT_EQ(MultCell(1, 5)->foreground().color(), QColor(Qt::blue));
  EXPECT_EQ(MultCell(2, 0)->text(), "05");
  EXPECT_EQ(MultCell(2, 4)->text(), "!");
  EXPECT_EQ(MultCell(2, 4)->foreground().color(), QColor(Qt::red));
  EXPECT_EQ(Label("lMessage"), "");

  Type("ABC");
  EXPECT_EQ(Label("lMessage"), "Dupe");
  EXPECT_EQ(w.State().CheckResult, 1);
  EXPECT_FALSE(w.State().CallValid);
  EXPECT_EQ(CallColour(), QColor(0xFF, 0x8C, 0x8C));
  // The earlier contact on 20m CW fills the 20m square.
  EXPECT_TRUE(Child<QFrame>("shp4")->property("worked").toBool());
  EXPECT_FALSE(Child<QFrame>("shp5")->property("worked").toBool());
  EXPECT_TRUE(Child<QFrame>("shp6")->isVisible());
  EXPECT_FALSE(Child<QFrame>("shp7")->isVisible());

  Key(Qt::Key_Backspace);
  EXPECT_EQ(w.eCall()->text(), "K1AB");
  EXPECT_EQ(Label("lMessage"), "");
  EXPECT_TRUE(w.State().CallValid);
  EXPECT_NE(CallColour(), QColor(0xFF, 0x8C, 0x8C));
  // The window's colours again, in every state of the field (disabled too).
  EXPECT_TRUE(w.eCall()->palette() == w.palette());
  EXPECT_FALSE(Child<QFrame>("shp4")->property("worked").toBool());
}

TEST_F(NewQSOWinTest, SaveAppendsTheRecordUpdatesTotalsAndPreparesTheNextContact) {
  TNewQSOWin& w = Open();
  ChooseBand("20m");
  w.eSent()->setFocus();
  Type("14");
  TypeContact("JA1XYZ");
  EXPECT_EQ(QApplication::focusWidget(), w.eRcvd());
  EXPECT_EQ(w.eRcvd()->text(), "25");
  Key(Qt::Key_Return);  // Enter in the received field saves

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
  EXPECT_EQ(grid.rows[0].first, expected);
  EXPECT_EQ(grid.rows[0].second, -1);
  EXPECT_EQ(desk.colorsApplied, 1);  // the first contact of the log
  EXPECT_EQ(session.Scoring.TotalPoints, 3);
  EXPECT_EQ(session.Scoring.TotalMults, 2);
  EXPECT_EQ(session.Scoring.Stat.lblScore, "6");
  EXPECT_EQ(session.Scoring.Stat.DifCalls, "1");

  EXPECT_EQ(w.eCall()->text(), "");
  EXPECT_EQ(w.eRcvd()->text(), "");
  EXPECT_EQ(w.eSent()->text(), "14");  // the next exchange
  EXPECT_EQ(QApplication::focusWidget(), w.eCall());
  EXPECT_TRUE(prev.empty());
  keyer.Flush();
  IniFile keyerIni(keyer.FileName());
  EXPECT_EQ(keyerIni.ReadString("QSO", "OldCall"), "JA1XYZ");

  // The multiplier is worked now: the same country shows it so on 20m.
  Type("JA2");
  EXPECT_EQ(MultCell(1, 4)->text(), "w");
  EXPECT_EQ(MultCell(2, 4)->text(), "w");
  // The second contact gets its own identifier and the grid keeps its colours.
  clock.Advance(1.0 / 86400);
  Key(Qt::Key_Return);
  Key(Qt::Key_Return);
  ASSERT_EQ(log.size(), 2u);
  EXPECT_NE(log[1].QSOId, log[0].QSOId);
  EXPECT_EQ(log[1].MultString, "- -");
  EXPECT_EQ(desk.colorsApplied, 1);
  EXPECT_EQ(LogBytes().size(), 2 * kQSORecordSize);
}

TEST_F(NewQSOWinTest, EmptyExchangeIsAskedAboutAndNoKeepsEverything) {
  team->connected = true;
  TNewQSOWin& w = Open();
  w.eCall()->setFocus();
  Type("XX9XX");  // no country, so nothing is predicted
  ASSERT_EQ(w.eRcvd()->text(), "");
  Key(Qt::Key_Return, Qt::ControlModifier);
  ASSERT_EQ(dialogs.questions.size(), 1u);
  EXPECT_EQ(dialogs.questions[0], "Received number is empty! Save anyway?");
  EXPECT_TRUE(log.empty());
  EXPECT_EQ(LogBytes(), "");
  EXPECT_TRUE(grid.rows.empty());
  EXPECT_TRUE(team->added.empty());
  EXPECT_EQ(w.eCall()->text(), "XX9XX");
  EXPECT_EQ(QApplication::focusWidget(), w.eRcvd());

  dialogs.answers = {true};
  Key(Qt::Key_Return, Qt::ControlModifier);
  ASSERT_EQ(log.size(), 1u);
  EXPECT_EQ(log[0].Call, "XX9XX");
  EXPECT_EQ(team->added.size(), 1u);
  EXPECT_EQ(w.eCall()->text(), "");
}

TEST_F(NewQSOWinTest, EmptyCallIsRefused) {
  TNewQSOWin& w = Open();
  Key(Qt::Key_Return, Qt::ControlModifier);
  EXPECT_EQ(dialogs.errors, std::vector<std::string>{"Callsign field is empty!"});
  EXPECT_TRUE(dialogs.questions.empty());
  EXPECT_TRUE(log.empty());
  EXPECT_EQ(QApplication::focusWidget(), w.eCall());
}

TEST_F(NewQSOWinTest, AContactWithoutBandOrModeIsRefused) {
  switches.UseKelvado = true;
  rig.ready = true;
  TNewQSOWin& w = Open();
  // A rig off the contest's bands, then in a mode the contest has not.
  struct {
    int32_t freq, mode;
    const char* error;
    QComboBox* box;
  } cases[] = {{10110000, kRigModeCWU, "Band field is empty!", w.cbBand()},
               {14025000, kRigModeAM, "Mode field is empty!", w.cbMode()}};
  for (const auto& c : cases) {
    rig.freq = c.freq;
    rig.mode = c.mode;
    w.PollRig();
    w.eCall()->setFocus();
    Type("K1ABC");
    Key(Qt::Key_Return, Qt::ControlModifier);
    EXPECT_EQ(dialogs.errors, std::vector<std::string>{c.error});
    EXPECT_TRUE(dialogs.questions.empty());
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(LogBytes(), "");
    EXPECT_EQ(w.eCall()->text(), "K1ABC");
    EXPECT_EQ(QApplication::focusWidget(), c.box);
    dialogs.errors.clear();
    w.eCall()->clear();
  }
  rig.mode = kRigModeCWU;
  w.PollRig();
  w.eCall()->setFocus();
  Type("K1ABC");
  Key(Qt::Key_Return, Qt::ControlModifier);
  ASSERT_EQ(log.size(), 1u);
  EXPECT_EQ(log[0].Band, "20m");
  EXPECT_EQ(log[0].Mode, "CW");
}

TEST_F(NewQSOWinTest, PostContestTimeMustBeATimeOfDay) {
  switches.PostContest = true;
  TNewQSOWin& w = Open();
  EXPECT_TRUE(Child<QDateEdit>("eDate")->isEnabled());
  Child<QDateEdit>("eDate")->setDate(QDate(2024, 11, 29));
  struct Case {
    const char* typed;
    bool saved;
  };
  for (const Case& c : {Case{"2400", false}, Case{"1260", false}, Case{"2359", true}}) {
    SCOPED_TRACE(c.typed);
    Child<QLineEdit>("eTime")->setFocus();
    Child<QLineEdit>("eTime")->selectAll();
    Type(c.typed);
    TypeContact("K1ABC");
    const std::size_t before = log.size();
    dialogs.errors.clear();
    Key(Qt::Key_Return, Qt::ControlModifier);
    if (!c.saved) {
      EXPECT_EQ(dialogs.errors, std::vector<std::string>{"Wrong date or time format!"});
      EXPECT_EQ(log.size(), before);
      EXPECT_EQ(w.eCall()->text(), "K1ABC");
      EXPECT_EQ(QApplication::focusWidget(), Child<QDateEdit>("eDate"));
      w.ClearButtonClick();
    } else {
      ASSERT_EQ(log.size(), before + 1);
      EXPECT_EQ(log.back().QSOTime, "23:59");
      EXPECT_EQ(log.back().QSODate, EncodeDateTime(2024, 11, 29));
      EXPECT_EQ(log.back().ModTime, clock.NowUtc());
      EXPECT_EQ(QApplication::focusWidget(), Child<QLineEdit>("eTime"));
    }
  }
  EXPECT_TRUE(grid.rows.size() == 1u);
}

TEST_F(NewQSOWinTest, FailedCommitKeepsTheEntryAndSendsNothing) {
  team->connected = true;
  logFile = dir.File("missing/test.qdk");  // a directory that does not exist
  TNewQSOWin& w = Open();
  ChooseBand("20m");
  TypeContact("K1ABC");
  Key(Qt::Key_Return);
  ASSERT_EQ(dialogs.errors.size(), 1u);
  EXPECT_NE(dialogs.errors[0].find("Error writing QSO to log file!"), std::string::npos);
  EXPECT_TRUE(log.empty());
  EXPECT_TRUE(grid.rows.empty());
  EXPECT_TRUE(team->added.empty());
  EXPECT_EQ(session.Scoring.TotalPoints, 0);
  EXPECT_EQ(w.eCall()->text(), "K1ABC");
  EXPECT_EQ(w.eRcvd()->text(), "05");
}

TEST_F(NewQSOWinTest, BackslashIsTheSlashForCheckPointsAndLog) {
  Logged("K1ABC/P", "20m", "CW", "05");
  TNewQSOWin& w = Open();
  ChooseBand("20m");
  w.eCall()->setFocus();
  Type("K1ABC\\P");
  EXPECT_EQ(w.eCall()->text(), "K1ABC\\P");
  EXPECT_EQ(Label("lMessage"), "Dupe");
  EXPECT_EQ(Label("lblCountry"), "[NA] United States");
  Key(Qt::Key_Return, Qt::ControlModifier);  // saved anyway
  ASSERT_EQ(log.size(), 2u);
  EXPECT_EQ(log[1].Call, "K1ABC/P");
  EXPECT_EQ(log[1].Points, 0);  // a repeat scores nothing
  keyer.Flush();
  IniFile keyerIni(keyer.FileName());
  EXPECT_EQ(keyerIni.ReadString("QSO", "OldCall"), "K1ABC\\P");  // the keyer gets what was typed

  w.eCall()->setFocus();
  Type("JA1XYZ\\P");
  Key(Qt::Key_Return, Qt::ControlModifier);
  ASSERT_EQ(log.size(), 3u);
  EXPECT_EQ(log[2].Call, "JA1XYZ/P");
  EXPECT_EQ(log[2].Points, 3);
  EXPECT_EQ(log[2].DXPrefix, "JA");
}

TEST_F(NewQSOWinTest, RunAndSearchAndPounceMarkTheContactSentToTheTeam) {
  team->connected = true;
  TNewQSOWin& w = Open();
  w.eSent()->setText(QStringLiteral("14"));  // no serial from the team yet: the zone as sent
  QToolButton* sbCQ = Child<QToolButton>("sbCQ");
  EXPECT_TRUE(sbCQ->isChecked());  // every start is RUN
  TypeContact("K1ABC");
  Key(Qt::Key_Return);
  QTest::mouseClick(sbCQ, Qt::LeftButton);
  EXPECT_FALSE(sbCQ->isChecked());
  EXPECT_TRUE(autoSend.SPMode);
  EXPECT_TRUE(w.State().SPMode);
  TypeContact("JA1XYZ");
  Key(Qt::Key_Return);
  ASSERT_EQ(team->added.size(), 2u);
  EXPECT_EQ(team->added[0].Mark, "C");
  EXPECT_EQ(team->added[1].Mark, "S");
  EXPECT_EQ(team->added[1], log[1]);
  EXPECT_TRUE(dialogs.errors.empty());
  QTest::mouseClick(sbCQ, Qt::LeftButton);
  EXPECT_FALSE(autoSend.SPMode);
}

TEST_F(NewQSOWinTest, TeamFailureIsToldAndTheContactStaysLogged) {
  team->connected = true;
  team->failAdd = true;
  team->allowLock = false;  // "Never lock serial exchange"
  TNewQSOWin& w = Open();
  w.eSent()->setText(QStringLiteral("14"));
  TypeContact("K1ABC");
  EXPECT_TRUE(team->locks.empty());  // entering the exchange takes no serial then
  Key(Qt::Key_Return);
  EXPECT_EQ(dialogs.errors, std::vector<std::string>{"Error writing QSO to server! Check your network settings"});
  ASSERT_EQ(log.size(), 1u);
  EXPECT_EQ(grid.rows.size(), 1u);
  EXPECT_EQ(w.eCall()->text(), "");
  // With the serial never locked, the server's counter moves on after every contact.
  EXPECT_EQ(team->locks, std::vector<uint8_t>{0});
  EXPECT_FALSE(team->locked);
}

TEST_F(NewQSOWinTest, EnteringTheExchangeTakesATeamSerial) {
  team->connected = true;
  TNewQSOWin& w = Open();
  TypeContact("K1ABC");
  EXPECT_EQ(team->locks, std::vector<uint8_t>{0});  // RUN
  Key(Qt::Key_Return);
  EXPECT_FALSE(team->locked);  // the N of the contact used it
  QTest::mouseClick(Child<QToolButton>("sbCQ"), Qt::LeftButton);
  TypeContact("JA1XYZ");
  EXPECT_EQ(team->locks, (std::vector<uint8_t>{0, 1}));  // S&P
  w.eCall()->setFocus();
  w.eRcvd()->setFocus();
  EXPECT_EQ(team->locks.size(), 2u);  // still locked: no second serial
}

TEST_F(NewQSOWinTest, PredictionUsesTheContactsOfTheCallAsTypedNow) {
  Logged("K1ABC", "20m", "CW", "04");  // it sent 04 last time, though its country says 05
  TNewQSOWin& w = Open();
  w.eCall()->setFocus();
  Type("K1AB");
  EXPECT_EQ(w.eRcvd()->text(), "05");
  Type("C");
  EXPECT_EQ(w.eRcvd()->text(), "04");
  ASSERT_EQ(prev.size(), 1u);

  // Once the operator typed into the received field, only an empty field is filled.
  Key(Qt::Key_Space);
  EXPECT_EQ(QApplication::focusWidget(), w.eRcvd());
  Type("7");
  EXPECT_EQ(w.eRcvd()->text(), "047");
  Key(Qt::Key_Space);
  Key(Qt::Key_Backspace);
  EXPECT_EQ(w.eRcvd()->text(), "047");
}

// A frequency typed into the call field tunes the rig and leaves the keyboard there.
TEST_F(NewQSOWinTest, ATypedFrequencyKeepsTheKeyboardInTheCallField) {
  switches.UseKelvado = true;
  rig.ready = true;
  TNewQSOWin& w = Open();
  rig.commands.clear();
  w.eCall()->setFocus();
  for (const char* typed : {"7030", "0", "-5", "99999999999"}) {
    Type(typed);
    Key(Qt::Key_Return);
    EXPECT_EQ(w.eCall()->text(), "") << typed;
    EXPECT_EQ(QApplication::focusWidget(), w.eCall()) << typed;
  }
  EXPECT_EQ(rig.commands, (std::vector<test::FakeRig::Command>{{"freq", 7030000}}));
  // Too long for a number: a call, and Enter moves on to the exchange.
  Type("99999999999999999999999");
  Key(Qt::Key_Return);
  EXPECT_EQ(w.eCall()->text(), "99999999999999999999999");
  EXPECT_EQ(QApplication::focusWidget(), w.eRcvd());
  EXPECT_EQ(rig.commands.size(), 1u);
}

TEST_F(NewQSOWinTest, BandAndModeChangesCheckTheCallAgain) {
  Logged("K1ABC", "15m", "CW", "05");
  switches.UseKelvado = true;
  rig.ready = true;  // on 20m CW
  TNewQSOWin& w = Open();
  rig.commands.clear();
  EXPECT_EQ(w.cbBand()->currentText(), "20m");
  w.eCall()->setFocus();
  Type("K1ABC");
  EXPECT_EQ(Label("lMessage"), "");
  EXPECT_TRUE(Child<QFrame>("shp5")->property("worked").toBool());

  // The rig's band was found in the list, so the first change tunes the rig.
  ChooseBand("15m");
  EXPECT_EQ(Label("lMessage"), "Dupe");
  EXPECT_EQ(w.State().LastBand, "15m");
  // The rig reports VFO state 128 (A receives and transmits): VFO A is set too.
  EXPECT_EQ(rig.commands, (std::vector<test::FakeRig::Command>{{"freq", 21000000}, {"freqA", 21000000}}));
  std::string band;
  std::thread([&] { band = w.Model().Snapshot().Band(); }).join();
  EXPECT_EQ(band, "15m");

  ChooseMode("SSB");
  EXPECT_EQ(Label("lMessage"), "Dupe");  // checked again: a repeat on the band whatever the mode
  EXPECT_EQ(w.State().RSTSent, "59");
  EXPECT_EQ(w.State().RSTRcvd, "59");
  EXPECT_FALSE(Child<QFrame>("shp5")->property("worked").toBool());

  // Later changes leave the rig until the main window's band commands allow it.
  rig.commands.clear();
  ChooseBand("40m");
  EXPECT_TRUE(rig.commands.empty());
  EXPECT_EQ(Label("lMessage"), "");
  // A mode change checks the call against the log as it stands now.
  Logged("K1ABC", "40m", "CW", "05");
  ChooseMode("CW");
  EXPECT_EQ(Label("lMessage"), "Dupe");
  EXPECT_EQ(w.State().RSTSent, "599");
  w.Model().AllowRetune();
  ChooseBand("10m");
  EXPECT_EQ(rig.commands, (std::vector<test::FakeRig::Command>{{"freq", 28000000}, {"freqA", 28000000}}));
  EXPECT_FALSE(w.State().RetuneAllowed);

  // The band is remembered for the next start.
  ASSERT_TRUE(w.StoreSettings());
  win.reset();
  switches.UseKelvado = false;
  Open();
  EXPECT_EQ(win->cbBand()->currentText(), "10m");
}

TEST_F(NewQSOWinTest, RigReadingSelectsBandAndModeOrSaysWhatIsWrong) {
  switches.UseKelvado = true;
  team->connected = true;
  rig.ready = true;
  rig.freq = 7025000;
  rig.mode = kRigModeCWU;
  TNewQSOWin& w = Open();  // the first activation reads the rig
  EXPECT_EQ(w.cbBand()->currentText(), "40m");
  EXPECT_EQ(w.cbMode()->currentText(), "CW");
  EXPECT_EQ(Child<QLineEdit>("eFreq")->text(), "7025.000");
  EXPECT_EQ(team->freqs.back(), "   7025.000 - PC1");
  EXPECT_EQ(bandPlan.BandPlan[2].LastFreq, 7025000);

  rig.freq = 10120000;  // between the bands of the plan
  w.PollRig();
  EXPECT_EQ(Label("lMessage"), "Wrong band on TRX");
  EXPECT_EQ(w.cbBand()->currentIndex(), -1);

  rig.freq = 14025000;
  rig.mode = kRigModeFM;
  w.PollRig();
  EXPECT_EQ(w.cbBand()->currentText(), "20m");
  EXPECT_EQ(Label("lMessage"), "Wrong mode on TRX");
  EXPECT_EQ(w.cbMode()->currentIndex(), -1);

  rig.mode = kRigModeSSBU;
  w.PollRig();
  EXPECT_EQ(w.cbMode()->currentText(), "SSB");
  EXPECT_EQ(Label("lMessage"), "");

  rig.ready = false;  // no answer from the rig: the band stays, the rig field and the status line say so
  w.PollRig();
  EXPECT_EQ(Child<QLineEdit>("eFreq")->text(), "No CAT");
  EXPECT_EQ(Child<QLineEdit>("eFreq")->styleSheet(), "color: red;");
  EXPECT_EQ(w.cbBand()->currentText(), "20m");
  EXPECT_EQ(Label("lMessage"), "Rig 1 does not answer");
  rig.ready = true;
  w.PollRig();
  EXPECT_EQ(Child<QLineEdit>("eFreq")->styleSheet(), "");
  EXPECT_EQ(Label("lMessage"), "");
}

TEST_F(NewQSOWinTest, MovingAwayFromTheCQFrequencySwitchesToSearchAndPounce) {
  switches.UseKelvado = true;
  switches.CQFreq = 14025000;
  options.Properties.AutoSwitchToSP = true;
  options.Properties.AutoSwitchToSPHz = 300;
  rig.ready = true;
  rig.freq = 14025300;
  TNewQSOWin& w = Open();
  w.PollRig();
  EXPECT_FALSE(w.State().SPMode);  // not more than the distance
  rig.freq = 14025301;
  w.PollRig();
  EXPECT_TRUE(w.State().SPMode);
  EXPECT_FALSE(Child<QToolButton>("sbCQ")->isChecked());
}

TEST_F(NewQSOWinTest, DateFieldFollowsTheClockOutsidePostContestMode) {
  TNewQSOWin& w = Open();
  clock.Set(EncodeDateTime(2024, 12, 1, 0, 0, 1));
  w.Timer2Timer();
  EXPECT_EQ(Child<QDateEdit>("eDate")->date(), QDate(2024, 12, 1));
  EXPECT_EQ(Label("rcUTC"), "00:00:01");
  EXPECT_FALSE(Child<QDateEdit>("eDate")->isEnabled());
}

// Counts the events of one kind that reach a widget.
class EventCount : public QObject {
 public:
  EventCount(QObject* watched, QEvent::Type type) : type_(type) { watched->installEventFilter(this); }
  int n = 0;

 protected:
  bool eventFilter(QObject*, QEvent* e) override {
    if (e->type() == type_) ++n;
    return false;
  }

 private:
  QEvent::Type type_;
};

TEST_F(NewQSOWinTest, TypingPaintsTheChangedFieldsWithoutLayingOutTheWindowAgain) {
  TNewQSOWin& w = Open();
  Type("K1ABC");
  QCoreApplication::sendPostedEvents();
  auto* country = Child<QLabel>("lblCountry");
  const QRect place = country->geometry();
  EventCount layouts(&w, QEvent::LayoutRequest);
  for (const char* call : {"DL1AB", "JA1XYZ", "G4A", "K1ABC", "3Y0X"}) {
    w.eCall()->clear();
    Type(call);
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(layouts.n, 0) << call;
    EXPECT_EQ(country->geometry(), place) << call;
  }
  // A key's release paints nothing: the field was painted for its press.
  QCoreApplication::processEvents();
  EventCount paints(w.eCall(), QEvent::Paint);
  QTest::keyRelease(w.eCall(), 'C');
  QCoreApplication::processEvents();
  EXPECT_EQ(paints.n, 0);
  // A key paints the field, not the window behind it.
  EventCount windowPaints(&w, QEvent::Paint);
  QTest::keyClick(w.eCall(), 'D');
  QCoreApplication::processEvents();
  EXPECT_GT(paints.n, 0);
  EXPECT_EQ(windowPaints.n, 0);
  // A text wider than the label was made for widens it: nothing is cut off.
  SetSteadyText(country, QStringLiteral("[AF] A country of a name longer than any there is"));
  QCoreApplication::sendPostedEvents();
  EXPECT_GE(country->width(), country->sizeHint().width());
}

// A band's square: navy where the call was worked, white where not; a red
// border on the current band, black on the others. Keys that leave the bands
// as they were paint no square.
TEST_F(NewQSOWinTest, TheBandSquaresShowWorkedAndCurrentBandsAndPaintOnlyWhenTheyChange) {
  Logged("K1ABC", "20m", "CW", "05");
  Logged("K1ABC", "15m", "CW", "05");
  TNewQSOWin& w = Open();
  ChooseBand("20m");
  w.eCall()->setFocus();
  Type("K1ABC");
  QCoreApplication::processEvents();
  const auto look = [this](const char* name) {
    const QImage image = Child<QFrame>(name)->grab().toImage();
    return std::pair(image.pixelColor(0, 0), image.pixelColor(image.width() / 2, image.height() / 2));
  };
  const QColor navy(0x00, 0x00, 0x80);
  EXPECT_EQ(look("shp4"), std::pair(QColor(Qt::red), navy));           // 20m: worked, current
  EXPECT_EQ(look("shp5"), std::pair(QColor(Qt::black), navy));         // 15m: worked
  EXPECT_EQ(look("shp3"), std::pair(QColor(Qt::black), QColor(Qt::white)));  // 40m: not worked
  ChooseBand("40m");
  EXPECT_EQ(look("shp4"), std::pair(QColor(Qt::black), navy));
  EXPECT_EQ(look("shp3"), std::pair(QColor(Qt::red), QColor(Qt::white)));

  w.eCall()->clear();
  Type("W1");
  QCoreApplication::processEvents();
  std::vector<std::unique_ptr<EventCount>> paints;
  for (const char* name : {"shp1", "shp2", "shp3", "shp4", "shp5", "shp6"})
    paints.push_back(std::make_unique<EventCount>(Child<QFrame>(name), QEvent::Paint));
  Type("XYZ");
  QCoreApplication::processEvents();
  for (const auto& p : paints) EXPECT_EQ(p->n, 0);
}

// A changed multiplier cell shows the new mark whole (text, bold, colour),
// whatever mark it showed before, and tells the grid of it once.
TEST_F(NewQSOWinTest, AMultiplierCellShowsItsMarkWhicheverMarkItHadBefore) {
  struct Look {
    MultMark mark;
    QString text;
    bool bold;
    QColor colour;  // none: a blank shows no text
  };
  const Look looks[] = {{MultMark::Blank, " ", false, {}},
                        {MultMark::Worked, "w", false, QColor(0x80, 0x80, 0x80)},
                        {MultMark::NeededHere, "!", true, QColor(Qt::red)},
                        {MultMark::NeededElsewhere, "!", true, QColor(Qt::blue)}};
  const std::vector<std::string> header{"80", "40"};
  for (const Look& before : looks)
    for (const Look& after : looks) {
      QWidget parent;
      QTableWidget* grid = MakeMultGrid(&parent, "grid");
      MultGridShown shown;
      ShowMultGridRows(grid, header, {{"K", {before.mark, MultMark::Worked}}}, shown);
      int changes = 0;
      QObject::connect(grid->model(), &QAbstractItemModel::dataChanged, [&changes] { ++changes; });
      ShowMultGridRows(grid, header, {{"K", {after.mark, MultMark::Worked}}}, shown);
      const QTableWidgetItem* cell = grid->item(1, 1);
      const int from = static_cast<int>(before.mark), to = static_cast<int>(after.mark);
      EXPECT_EQ(changes, from == to ? 0 : 1) << from << " to " << to;  // the grid is told once of a changed cell
      EXPECT_EQ(cell->text(), after.text) << from << " to " << to;
      EXPECT_EQ(cell->font().bold(), after.bold) << from << " to " << to;
      if (after.colour.isValid()) {
        EXPECT_EQ(cell->foreground().color(), after.colour) << from << " to " << to;
      }
    }
}

// The typing fields draw their panel from a kept picture: it must look as the
// style draws it on the field's background, for every colour the call field
// takes.
TEST_F(NewQSOWinTest, TheKeptPanelOfAFieldIsWhatTheStyleDraws) {
  TNewQSOWin& w = Open();
  QLineEdit* call = w.eCall();
  ASSERT_NE(call->style(), QApplication::style());
  const auto draw = [call](const QStyle* style, const QColor& base) {
    QStyleOptionFrame opt;
    opt.initFrom(call);
    opt.palette.setColor(QPalette::Base, base);
    opt.rect = QRect(0, 0, 120, 26);
    opt.lineWidth = 1;
    QImage image(150, 40, QImage::Format_ARGB32_Premultiplied);
    image.fill(call->palette().color(call->backgroundRole()));
    QPainter p(&image);
    p.translate(7, 5);  // not at the origin: the picture goes where the field is
    style->drawPrimitive(QStyle::PE_PanelLineEdit, &opt, &p, call);
    return image;
  };
  for (const QColor& base : {QColor(Qt::white), QColor(0xFF, 0x8C, 0x8C)}) {
    const QImage expected = draw(QApplication::style(), base);
    EXPECT_EQ(draw(call->style(), base), expected);
    EXPECT_EQ(draw(call->style(), base), expected);  // the second time from the kept picture
  }
}

// The call field turns dupe and back at many keys, each time with a palette
// set anew: a panel in colours drawn before is not drawn by the style again.
TEST_F(NewQSOWinTest, APanelInColoursSeenBeforeIsNotDrawnAgain) {
  struct Counting : QProxyStyle {
    Counting() : QProxyStyle(QStyleFactory::create(QStringLiteral("Fusion"))) {}
    void drawPrimitive(PrimitiveElement pe, const QStyleOption* opt, QPainter* p, const QWidget* w) const override {
      draws += pe == PE_PanelLineEdit;
      QProxyStyle::drawPrimitive(pe, opt, p, w);
    }
    mutable int draws = 0;
  };
  QWidget owner;
  auto* field = new QLineEdit(&owner);
  field->resize(120, 26);
  auto* counting = new Counting;
  UseKeptPanels(&owner, {field}, counting);
  const auto setBase = [field](const QColor& c) {
    QPalette pal = field->palette();
    pal.setColor(QPalette::Base, c);
    field->setPalette(pal);
  };
  const QColor white = field->palette().color(QPalette::Base), red(0xFF, 0x8C, 0x8C);
  setBase(white);
  const QImage plain = field->grab().toImage();
  setBase(red);
  const QImage dupe = field->grab().toImage();
  EXPECT_NE(dupe, plain);
  EXPECT_EQ(counting->draws, 2);
  for (int i = 0; i < 3; ++i) {
    setBase(white);
    EXPECT_EQ(field->grab().toImage(), plain);
    setBase(red);
    EXPECT_EQ(field->grab().toImage(), dupe);
  }
  EXPECT_EQ(counting->draws, 2);
}

// The multiplier grid draws its cells itself: each mark in its colour, the
// texts in the text colour, the selected cell in the selection's colours.
TEST_F(NewQSOWinTest, TheMultiplierGridDrawsEachMarkInItsColour) {
  QWidget parent;
  QTableWidget* grid = MakeMultGrid(&parent, "sgMults");
  grid->resize(260, 100);
  const std::vector<MultGridRow> rows = {
      {"DL", {MultMark::NeededHere, MultMark::NeededElsewhere, MultMark::Worked, MultMark::Blank}}};
  ShowMultGridRows(grid, {"160", "80", "40", "20"}, rows);
  auto* corner = new QTableWidgetItem("0");  // with its own colours, as the entry window shows it
  corner->setBackground(QColor(0, 0, 0x80));
  corner->setForeground(QColor(Qt::white));
  grid->setItem(0, 0, corner);
  grid->setCurrentCell(0, 1);
  parent.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&parent));
  const QImage image = grid->grab().toImage();
  // The colours found in a cell, its lines left out.
  const auto colours = [&](int row, int column) {
    std::set<QRgb> found;
    const QRect cell = grid->visualRect(grid->model()->index(row, column)).adjusted(1, 1, -2, -2);
    for (int y = cell.top(); y <= cell.bottom(); ++y)
      for (int x = cell.left(); x <= cell.right(); ++x) found.insert(image.pixel(x, y) & 0xFFFFFF);
    return found;
  };
  const QPalette& pal = grid->palette();
  const QRgb base = pal.color(QPalette::Base).rgb() & 0xFFFFFF;
  EXPECT_TRUE(colours(0, 0).contains(0x000080));
  EXPECT_TRUE(colours(0, 0).contains(0xFFFFFF));
  EXPECT_TRUE(colours(0, 1).contains(pal.color(QPalette::Highlight).rgb() & 0xFFFFFF));  // "160", selected
  EXPECT_TRUE(colours(0, 1).contains(pal.color(QPalette::HighlightedText).rgb() & 0xFFFFFF));
  EXPECT_TRUE(colours(0, 2).contains(pal.color(QPalette::Text).rgb() & 0xFFFFFF));  // "80"
  EXPECT_TRUE(colours(1, 0).contains(pal.color(QPalette::Text).rgb() & 0xFFFFFF));  // "DL"
  EXPECT_TRUE(colours(1, 1).contains(QColor(Qt::red).rgb() & 0xFFFFFF));
  EXPECT_TRUE(colours(1, 2).contains(QColor(Qt::blue).rgb() & 0xFFFFFF));
  EXPECT_TRUE(colours(1, 3).contains(QColor(0x80, 0x80, 0x80).rgb() & 0xFFFFFF));
  EXPECT_EQ(colours(1, 4), (std::set<QRgb>{base}));
}

// The multiplier grid paints its cells and lines itself: pixel for pixel
// what the table view paints with the same cells, for the whole grid and for
// a few changed cells (a clip in pieces), selected, disabled, with the last
// column cut off, and on a grid that scrolls.
TEST_F(NewQSOWinTest, TheMultiplierGridPaintsAsTheTableViewDoes) {
  struct Case {
    const char* name;
    QSize size;
    std::function<void(QTableWidget&)> setUp = [](QTableWidget&) {};
    QRegion region = {};  // empty: the whole grid
  };
  const std::vector<MultGridRow> rows = {
      {"UA9", {MultMark::NeededHere, MultMark::NeededElsewhere, MultMark::Worked, MultMark::Blank, MultMark::NeededHere,
               MultMark::Worked}},
      {"17", {MultMark::Worked, MultMark::Blank, MultMark::NeededElsewhere, MultMark::NeededHere, MultMark::Blank,
              MultMark::NeededElsewhere}}};
  const std::vector<Case> cases = {
      {"whole", {260, 90}},
      {"current cell", {260, 90}, [](QTableWidget& g) { g.setCurrentCell(1, 2); }},
      {"coloured corner", {260, 90},
       [](QTableWidget& g) {
         auto* corner = new QTableWidgetItem("0");
         corner->setBackground(QColor(0, 0, 0x80));
         corner->setForeground(QColor(Qt::white));
         g.setItem(0, 0, corner);
       }},
      {"disabled", {260, 90}, [](QTableWidget& g) { g.setEnabled(false); }},
      {"disabled cell", {260, 90}, [](QTableWidget& g) { g.item(1, 3)->setFlags(Qt::ItemIsSelectable); }},
      {"last column cut", {150, 60}},
      {"scrolled", {120, 50},
       [](QTableWidget& g) {
         g.horizontalScrollBar()->setValue(g.horizontalScrollBar()->maximum());
         g.verticalScrollBar()->setValue(1);
       }},
      {"a few cells", {260, 90}, {}, QRegion(40, 0, 30, 20) + QRegion(70, 22, 60, 20) + QRegion(0, 44, 20, 10)},
      {"hidden column", {260, 90}, [](QTableWidget& g) { g.setColumnHidden(2, true); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    QWidget parent;
    QTableWidget* own = MakeMultGrid(&parent, "own");
    // The same grid painted by the table view: a grid whose cells another
    // grid's painter draws paints as a plain view.
    QTableWidget* view = MakeMultGrid(&parent, "view");
    view->setItemDelegate(own->itemDelegate());
    QImage images[2];
    int n = 0;
    for (QTableWidget* grid : {own, view}) {
      ShowMultGridRows(grid, {"160", "80", "40", "20", "15", "10"}, rows);
      grid->resize(c.size);
      if (c.setUp) c.setUp(*grid);
      grid->ensurePolished();
      QImage& image = images[n++];
      image = QImage(c.size, QImage::Format_ARGB32_Premultiplied);
      image.fill(Qt::green);
      grid->render(&image, QPoint(), c.region.isEmpty() ? QRegion(QRect(QPoint(), c.size)) : c.region);
    }
    EXPECT_TRUE(images[0] == images[1]);
  }
}

TEST_F(NewQSOWinTest, ClearEmptiesTheEntry) {
  TNewQSOWin& w = Open();
  TypeContact("K1ABC", "3");
  Child<QLineEdit>("eNote")->setText("note");
  QTest::mouseClick(Child<QPushButton>("ClearButton"), Qt::LeftButton);
  EXPECT_EQ(w.eCall()->text(), "");
  EXPECT_EQ(w.eRcvd()->text(), "");
  EXPECT_EQ(Child<QLineEdit>("eNote")->text(), "");
  EXPECT_EQ(w.State().RSTSent, "599");
  EXPECT_FALSE(w.State().RcvdTyped);
  EXPECT_TRUE(prev.empty());
  EXPECT_TRUE(log.empty());
}

// The last CQ's frequency and the rig's stand side by side; each has its
// caption, and the last CQ's goes with it when the options hide it.
TEST_F(NewQSOWinTest, TheTwoFrequenciesSayWhatTheyAre) {
  switches.UseKelvado = true;
  switches.CQFreq = 21030000;
  rig.ready = true;
  rig.freq = 21030000;
  TNewQSOWin& w = Open();
  w.PollRig();
  const QLabel* cq = Child<QLabel>("lblLastCQCaption");
  const QLabel* trx = Child<QLabel>("lblFreqCaption");
  EXPECT_EQ(cq->text(), "CQ:");
  EXPECT_EQ(trx->text(), "TRX:");
  EXPECT_TRUE(cq->isVisible());
  EXPECT_TRUE(trx->isVisible());
  // Each caption stands right before its frequency.
  EXPECT_LT(cq->geometry().right(), Child<QLabel>("lblLastCQ")->geometry().left());
  EXPECT_LT(trx->geometry().right(), Child<QLineEdit>("eFreq")->geometry().left());

  options.Properties.ShowLastCQ = false;
  w.Refresh();
  EXPECT_FALSE(cq->isVisible());
  EXPECT_FALSE(Child<QLabel>("lblLastCQ")->isVisible());
  EXPECT_TRUE(trx->isVisible());
}

}  // namespace
}  // namespace quorva
