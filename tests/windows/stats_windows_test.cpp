// The statistics and multipliers windows: what they show of the totals, the
// rate tick, the rescoring button, and their place in quorvadesk.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

#include "contests/contest_selection.h"
#include "desk_fixture.h"
#include "engine/file_util.h"
#include "engine/start_dir_scope.h"
#include "log_windows_fixture.h"
#include "windows/contest_stat_win.h"
#include "windows/desk_app.h"
#include "windows/main_form.h"
#include "windows/mults_win.h"
#include "windows/new_qso_win.h"
#include "windows/qso_list_win.h"
#include "windows/telnet_win.h"

using namespace quorva;
using namespace quorva::test;

namespace {

// Replaces the window's timer. It counts every switch-off, and Fire runs the window's tick handler
// directly, so a test controls when ticks happen.
struct FakeTickTimer : TickTimer {
  bool on = false;
  int switchedOff = 0;
  void SetEnabled(bool e) override {
    if (!e) ++switchedOff;
    on = e;
  }
  bool Enabled() const override { return on; }
  void Fire() { OnTimer(); }
};

// Six bands, two modes and two multiplier panels.
ContestLayout Layout() {
  ContestLayout l;
  l.BandHeaders = {"160m", "80m", "40m", "20m", "15m", "10m"};
  l.ModeHeaders = {"CW", "SSB"};
  l.MultPanels = 2;
  l.PointsCaption = "QSO points";
  return l;
}

// Takes the column before the row, which is the reverse of QTableWidget::item. It returns an empty
// string where no item exists.
QString Cell(QTableWidget* g, int col, int row) {
  const QTableWidgetItem* it = g->item(row, col);
  return it ? it->text() : QString();
}

// The timer pointer is kept after the window takes ownership of it. It is declared before w, so it
// exists when w is built, and f comes first because w uses its context.
struct StatWin : ::testing::Test {
  LogWindowsFixture f;
  FakeTickTimer* timer = new FakeTickTimer;
  TContestStatWin w{f.ctx, std::unique_ptr<TickTimer>(timer)};
  std::vector<std::pair<QString, bool>> counters;

  void SetUp() override {
    w.ShowEntryCounter = [this](const QString& t, bool alarm) { counters.emplace_back(t, alarm); };
    w.LayOut(Layout());
  }
};

// Grid layout: cell (0,0) holds the total, row 0 holds the band headers from column 1 (160m in
// column 1 up to 20m in column 4), and column 0 holds the mode names, with CW in row 1 and SSB in
// row 2.
TEST_F(StatWin, ShowsTheTotalsTheGridAndTheRatesOfATick) {
  EXPECT_TRUE(timer->Enabled());
  EXPECT_EQ(w.lblTotalQSO->text(), "0");
  EXPECT_EQ(w.GetBands().size(), 6u);
  EXPECT_EQ(w.GetModes().back(), "SSB");
  f.Save("K1ABC", "20m");
  f.Save("DL1AA", "20m");
  f.Save("JA1AB", "40m", "SSB", "25");
  w.ShowStat();
  EXPECT_EQ(w.lblTotalQSO->text(), "3");
  EXPECT_EQ(w.lblPoints->text(), QString::fromStdString(f.session.Scoring.Stat.lblPoints));
  EXPECT_EQ(w.lblScore->text(), QString::fromStdString(f.session.Scoring.Stat.lblScore));
  EXPECT_EQ(Cell(w.sgQSOStat, 0, 0), "3");
  EXPECT_EQ(Cell(w.sgQSOStat, 4, 0), "20m");
  EXPECT_EQ(Cell(w.sgQSOStat, 0, 2), "SSB");
  EXPECT_EQ(Cell(w.sgQSOStat, 4, 1), "2");  // 20m CW
  EXPECT_EQ(Cell(w.sgQSOStat, 3, 2), "1");  // 40m SSB
  EXPECT_EQ(Cell(w.sgQSOStat, 3, 1), "0");
  EXPECT_FALSE(w.sgQSOStat->isEnabled());
  EXPECT_EQ(w.sgQSOStat->item(0, 3)->background().color(), QColor(0xFA, 0xFA, 0xE6));

  // The contacts are stamped 12:00 to 12:02.
  f.clock.Set(EncodeDateTime(2024, 3, 5, 12, 5));
  const int offBefore = timer->switchedOff;
  timer->Fire();
  EXPECT_EQ(w.rate10->text(), "18");
  EXPECT_EQ(w.Rate1h->text(), "3");
  // A tick switches the timer off once while it works and turns it back on afterwards.
  EXPECT_EQ(timer->switchedOff, offBefore + 1);  // off while it works, on again after
  EXPECT_TRUE(timer->Enabled());
  EXPECT_TRUE(w.lblExtName->isHidden());
  ASSERT_FALSE(counters.empty());
  // Without a band limit, the extra counter stays hidden and the entry counter shows 0 without an
  // alarm.
  EXPECT_EQ(counters.back(), std::make_pair(QString("0"), false));

  f.clock.Set(EncodeDateTime(2024, 3, 5, 13, 30));
  w.Timer1Timer();
  EXPECT_EQ(w.rate10->text(), "0");
  EXPECT_EQ(w.Rate1h->text(), "0");
}

TEST_F(StatWin, BandChangesShowInTheExtraCounterAndTurnRedAtTen) {
  f.session.CurrentContest->BandLimit = 2;
  // Eleven contacts alternating between 20m and 40m make 10 band changes. Under a band limit, that
  // count shows red and raises the counter's alarm.
  for (int i = 0; i < 11; ++i) f.Save("K" + std::to_string(i) + "AB", i % 2 ? "40m" : "20m");
  f.clock.Set(EncodeDateTime(2024, 3, 5, 12, 20));
  timer->Fire();
  EXPECT_FALSE(w.lblExtName->isHidden());
  EXPECT_EQ(w.lblExtName->text(), "Band changes");
  EXPECT_EQ(w.lblExtValue->text(), "10");
  EXPECT_EQ(w.lblExtValue->palette().color(QPalette::WindowText), QColor(Qt::red));
  EXPECT_EQ(counters.back(), std::make_pair(QString("10"), true));
}

TEST_F(StatWin, KeysAndClosing) {
  int closed = 0;
  w.OnClosed = [&] { ++closed; };
  w.show();
  // Escape asks the host to focus the entry window, Ctrl+Down moves the band down, and closing
  // calls OnClosed once.
  QTest::keyClick(&w, Qt::Key_Escape);
  EXPECT_EQ(f.host.focusEntry, 1);
  QTest::keyClick(&w, Qt::Key_Down, Qt::ControlModifier);
  EXPECT_EQ(f.host.bandDown, 1);
  w.close();
  EXPECT_EQ(closed, 1);
}

TEST_F(StatWin, UpdateRescoresTheLogAndKeepsABackup) {
  // Makes the backup file land in the test directory.
  StartDirScope start(f.dir.Path());
  f.Save("K1ABC", "20m");
  f.Save("K1ABC", "20m");  // a repeat that was logged all the same
  TQSOData gone = f.Save("DL1AA", "20m");
  gone.Points = -1;
  // The third record is rewritten with -1 points, and the rescored file leaves it out. This leaves
  // two records: the first K1ABC and the repeat.
  ASSERT_TRUE(RewriteLogRecord(f.logFile, 2, gone));
  int rescored = 0;
  w.AfterRescore = [&] { ++rescored; };

  w.Button1->click();
  EXPECT_EQ(rescored, 1);
  EXPECT_TRUE(f.messages.errors.empty());
  EXPECT_TRUE(FileExists(f.dir.File("Backup.dat")));
  const TQSODataArr disk = f.Disk();
  ASSERT_EQ(disk.size(), 2u);
  // The repeat gets the dupe mark in its note and 0 points.
  EXPECT_EQ(disk[1].Note, "##Dupe##");
  EXPECT_EQ(disk[1].Points, 0);
  EXPECT_EQ(w.lblTotalQSO->text(), "2");

  // Again, keeping the backup: nothing happens.
  f.messages.answers = {false};
  w.Button1->click();
  ASSERT_EQ(f.messages.questions.size(), 1u);
  EXPECT_EQ(rescored, 1);
  // Replacing it: the mark is not doubled.
  w.Button1->click();
  EXPECT_EQ(rescored, 2);
  EXPECT_EQ(f.Disk()[1].Note, "##Dupe##");
}

// Twenty multipliers in a grid of six columns fill ceil(20/6) = 4 rows. Only the first line of
// MultNames, "Countries", titles the single panel in use.
struct MultsWin : ::testing::Test {
  LogWindowsFixture f;
  TMultsWin w{f.session, f.host};

  void SetUp() override {
    f.session.CurrentContest->MultCount = 1;
    f.session.Scoring.Mults1.clear();
    for (int i = 0; i < 20; ++i) f.session.Scoring.Mults1.push_back({"M" + std::to_string(i), {}});
    f.session.Scoring.MultNames = "Countries\r\nZones";
    w.cbBands->addItems({"160m", "80m", "40m", "20m"});
    w.cbModes->addItems({"CW", "SSB"});
    w.Grids[0]->setColumnCount(6);
  }
};

TEST_F(MultsWin, FillsRowByRowAndCountsTheWorkedOnesOfTheChosenBandAndMode) {
  // Each multiplier's Bands entry per mode index holds a band mask. Under the first mode, M0 is
  // worked on 20m and M7 on every band; under the second mode, M9 is worked on 20m.
  f.session.Scoring.Mults1[0].Bands[0] = BandBit(3);
  f.session.Scoring.Mults1[7].Bands[0] = kAllBandsMask;
  f.session.Scoring.Mults1[9].Bands[1] = BandBit(3);
  w.MultPanels[1]->setText("untouched");
  w.cbBands->setCurrentIndex(3);
  w.FillMultGrids();
  QTableWidget* g = w.Grids[0];
  EXPECT_EQ(g->rowCount(), 4);
  // Filling goes row by row, six per row: row 3 holds M18 and M19 in columns 0 and 1, and its
  // other columns hold a blank. M7 is in row 1, column 1.
  EXPECT_EQ(Cell(g, 1, 3), "M19");
  EXPECT_EQ(Cell(g, 2, 3), " ");
  EXPECT_EQ(Cell(g, 5, 3), " ");
  EXPECT_EQ(Cell(g, 1, 1), "M7");
  // A worked multiplier is flagged in UserRole and drawn in a normal font, while unworked ones are
  // bold. With 20m and CW chosen, M0 and M7 count, giving 2.
  EXPECT_TRUE(g->item(0, 0)->data(Qt::UserRole).toBool());
  EXPECT_FALSE(g->item(0, 0)->font().bold());
  EXPECT_TRUE(g->item(0, 1)->font().bold());
  EXPECT_EQ(w.MultPanels[0]->text(), "Countries - 2");
  EXPECT_EQ(w.MultPanels[1]->text(), "untouched");
  EXPECT_EQ(w.lblWkd->text(), "Wkd mults: 2");

  // With SSB chosen, only M9 counts. It sits in row 1, column 3 (9 = 6 + 3).
  w.cbModes->setCurrentIndex(1);  // the box refills by itself
  EXPECT_EQ(w.MultPanels[0]->text(), "Countries - 1");
  EXPECT_TRUE(g->item(1, 3)->data(Qt::UserRole).toBool());

  f.session.Scoring.MultNames.clear();
  // With no multiplier names, the panel title falls back to "No mult".
  w.UpdateMults();
  EXPECT_EQ(w.MultPanels[0]->text(), "No mult");
}

TEST_F(MultsWin, SetupClampsTheIndexesAndTheLayoutShowsThePanels) {
  // Index 5 with two bands and index 1 with one mode are both out of range and fall back to 0.
  // Calling the setup also shows the window.
  w.SetupLists({"80m", "40m"}, {"CW"}, 5, 1);
  EXPECT_TRUE(w.isVisible());
  EXPECT_EQ(w.cbBands->currentIndex(), 0);
  EXPECT_EQ(w.cbModes->currentIndex(), 0);
  EXPECT_EQ(w.cbBands->count(), 2);
  ContestLayout l = Layout();
  l.MultPanels = 3;
  w.LayOut(l);
  EXPECT_FALSE(w.Panels[2]->isHidden());
  l.MultPanels = 1;
  w.LayOut(l);
  EXPECT_TRUE(w.Panels[1]->isHidden());
  EXPECT_TRUE(w.Panels[2]->isHidden());

  // A grid takes as many 46-pixel columns as its width holds.
  w.Grids[0]->resize(15 + 46 * 4 + 10, 100);
  EXPECT_EQ(w.Grids[0]->columnCount(), 4);
  EXPECT_EQ(w.Grids[0]->rowCount(), 5);
}

class DeskStats : public ::testing::Test {
 protected:
  void SetUp() override {
    App();
    ASSERT_TRUE(HaveDebianCtyDat()) << "Debian's hamradio-files are not installed (scripts/deps.sh)";
  }
};

// Every saved contact reaches both windows. One contact in the last ten minutes gives a ten-minute
// rate of 6 per hour.
TEST_F(DeskStats, TheWindowsFollowTheirButtonsAndEverySavedContact) {
  PreparedDir dir;
  dir.Write("default.ini",
            "[StationConfigWin]\r\neCall=DL1ABC\r\neCountry=DL\r\neITU=28\r\neCQ=14\r\neCont=EU\r\n");
  RecordingMessages messages;
  DeskApp app(&messages);
  app.MainForm().show();
  ASSERT_TRUE(WaitFor([&] { return !app.MainForm().FirstActivation; }));
  TContestStatWin& stat = app.ContestStatWin();
  TMultsWin& mults = app.MultsWin();
  EXPECT_TRUE(stat.isVisible());  // every button is down on a first start
  EXPECT_TRUE(mults.isVisible());
  // Row 0 of the statistics grid starts the contest's bands at column 1.
  EXPECT_EQ(Cell(stat.sgQSOStat, 1, 0), "160m");
  EXPECT_GT(mults.cbBands->count(), 0);

  QAction* statButton = app.MainForm().Action("sbContestStat");
  statButton->trigger();
  EXPECT_FALSE(stat.isVisible());
  statButton->trigger();
  EXPECT_TRUE(stat.isVisible());
  mults.close();
  // Closing the window lifts its toolbar button, and triggering the button shows the window again.
  EXPECT_FALSE(app.MainForm().Action("sbMults")->isChecked());
  app.MainForm().Action("sbMults")->trigger();
  EXPECT_TRUE(mults.isVisible());

  TNewQSOWin& w = app.NewQSOWin();
  w.activateWindow();
  (void)QTest::qWaitForWindowActive(&w);
  w.FormActivate();
  w.eCall()->setFocus();
  QTest::keyClicks(w.eCall(), "K1ABC");
  // Return in the call field moves on to the received exchange, and Return there saves the
  // contact.
  QTest::keyClick(w.eCall(), Qt::Key_Return);
  QTest::keyClick(w.eRcvd(), Qt::Key_Return);
  ASSERT_EQ(app.Session().LogQSOs.size(), 1u);
  EXPECT_EQ(stat.lblTotalQSO->text(), "1");
  EXPECT_EQ(stat.DifCalls->text(), "1");
  EXPECT_EQ(Cell(stat.sgQSOStat, 0, 0), "1");
  EXPECT_EQ(stat.rate10->text(), "6");
  EXPECT_NE(mults.lblWkd->text(), "Wkd mults: 0");
  EXPECT_TRUE(app.MainForm().close());
}

TEST_F(DeskStats, TheMultipliersWindowShowsTheContestOfTheLogInUse) {
  PreparedDir dir;
  dir.Write("default.ini",
            "[General]\r\nContest=0\r\n"
            "[StationConfigWin]\r\neCall=DL1ABC\r\neCountry=DL\r\neITU=28\r\neCQ=14\r\neCont=EU\r\n");
  RecordingMessages messages;
  DeskApp app(&messages);
  StartDesk(app);
  TMultsWin& mults = app.MultsWin();
  ASSERT_TRUE(mults.isVisible());
  // Checks that the band and mode lists equal the contest's own and that the chosen band and mode
  // follow the entry window. It also checks that a panel shows only up to MultCount, and that each
  // shown grid's first cell holds the first multiplier's name, or a blank when the list is empty.
  const auto shows = [&](const TContest& c) {
    SCOPED_TRACE(c.Name);
    ASSERT_EQ(mults.cbBands->count(), static_cast<int>(c.Bands.size()));
    for (int i = 0; i < mults.cbBands->count(); ++i)
      EXPECT_EQ(mults.cbBands->itemText(i).toStdString(), c.Bands[static_cast<std::size_t>(i)]);
    EXPECT_EQ(mults.cbBands->currentText().toStdString(), app.NewQSOWin().State().Band());
    ASSERT_EQ(mults.cbModes->count(), static_cast<int>(c.Modes.size()));
    EXPECT_EQ(mults.cbModes->currentText().toStdString(), app.NewQSOWin().State().Mode());
    for (int k = 1; k <= 3; ++k) {
      EXPECT_EQ(!mults.Panels[static_cast<std::size_t>(k - 1)]->isHidden(), k <= c.MultCount) << k;
      if (k > c.MultCount) continue;
      const TMultArray& list = app.Session().Contest.Scoring.Mults(k);
      const QTableWidgetItem* cell = mults.Grids[static_cast<std::size_t>(k - 1)]->item(0, 0);
      ASSERT_TRUE(cell);
      EXPECT_EQ(cell->text().toStdString(), list.empty() ? " " : list[0].Name) << k;
    }
  };
  const TContest first = *app.Session().Contest.CurrentContest;
  ASSERT_EQ(first.MultCount, 2);
  shows(first);

  // Another log under a contest of one kind of multipliers on other bands;
  // the window was not touched in between.
  int other = -1;
  // Stops at the first contest with one kind of multiplier whose bands and modes both differ from
  // the first contest's, so a stale window would show.
  for (std::size_t i = 0; i < app.Session().ContestNames.size() && other < 0; ++i) {
    ContestSession c;
    if (SetContest(c, app.Session().ContestNames[i]).Selected && c.CurrentContest->MultCount == 1 &&
        c.CurrentContest->Bands != first.Bands && c.CurrentContest->Modes != first.Modes)
      other = static_cast<int>(i);
  }
  ASSERT_GE(other, 0);
  // The contest settings file of other.qdk names that contest by index, so opening the log selects
  // it.
  dir.Write("other.ini", "[General]\r\nContest=" + std::to_string(other) + "\r\n");
  app.NewQSOWin().activateWindow();
  ASSERT_TRUE(app.MainForm().OpenLogFile(dir.File("other.qdk")));
  const TContest second = *app.Session().Contest.CurrentContest;
  ASSERT_EQ(second.MultCount, 1);
  shows(second);

  // Hidden while the contest changes, it comes back with the new one.
  mults.close();
  ASSERT_TRUE(app.MainForm().OpenLogFile(dir.File("default.qdk")));
  app.MainForm().Action("sbMults")->trigger();
  shows(first);
  EXPECT_TRUE(messages.Errors.empty()) << messages.Errors.front();
}

TEST_F(DeskStats, TextsFitTheirCellsAndCaptionsAtTheDefaultSizes) {
  PreparedDir dir;
  RecordingMessages messages;
  DeskApp app(&messages);
  StartDesk(app);
  // A cell is measured in bold because a multiplier's font switches between bold and normal. Bold
  // text plus a 4-pixel margin must fit the column. Empty or blank cells always pass.
  const auto fits = [](const QTableWidget* g, int row, int col) {
    const QTableWidgetItem* it = g->item(row, col);
    if (!it || it->text().trimmed().isEmpty()) return true;
    QFont bold = it->font();
    bold.setBold(true);
    return QFontMetrics(bold).horizontalAdvance(it->text()) + 4 <= g->columnWidth(col);
  };
  // Every multiplier name of the multipliers window ("3D2/C" among them).
  const TMultsWin& mults = app.MultsWin();
  for (const QTableWidget* g : mults.Grids)
    for (int r = 0; r < g->rowCount(); ++r)
      for (int c = 0; c < g->columnCount(); ++c) EXPECT_TRUE(fits(g, r, c)) << g->item(r, c)->text().toStdString();
  // The band headers of the entry window's multiplier grid ("160").
  const auto* grid = app.NewQSOWin().findChild<QTableWidget*>("sgMults");
  ASSERT_TRUE(grid);
  ASSERT_GT(grid->columnCount(), 1);
  for (int c = 0; c < grid->columnCount(); ++c) EXPECT_TRUE(fits(grid, 0, c)) << grid->item(0, c)->text().toStdString();
  // The caption of the telnet window's command line.
  for (const QLabel* l : app.TelnetWin().findChildren<QLabel*>())
    EXPECT_LE(l->fontMetrics().horizontalAdvance(l->text()), l->width()) << l->text().toStdString();
  // The rig's frequency and the spot on it in an entry window made narrow.
  TNewQSOWin& entry = app.NewQSOWin();
  // Narrowing the window to 700 and processing events lets the layout settle before the fields are
  // measured. Each text plus an 8-pixel margin must fit its field.
  entry.resize(700, entry.height());
  QApplication::processEvents();
  for (const auto& [name, text] : {std::pair{"eFreq", "28025.000"}, std::pair{"eOnFreq", "  28025.0 - UA9ABC/P"}}) {
    const auto* e = entry.findChild<QLineEdit*>(name);
    ASSERT_TRUE(e) << name;
    EXPECT_LE(e->fontMetrics().horizontalAdvance(QString::fromLatin1(text)) + 8, e->width()) << name;
  }
}

}  // namespace
