// The "Calls" window: logged calls first, then the database's, in their
// colours; a call taken from it goes to the entry window.
#include <gtest/gtest.h>

#include <QAction>
#include <QLineEdit>
#include <QPaintEvent>
#include <QScrollBar>
#include <QTest>

#include "desk_fixture.h"
#include "engine/master_dta_sample.h"
#include "engine/options.h"
#include "engine/temp_dir.h"
#include "qt_app.h"
#include "windows/calls_grid.h"
#include "windows/desk_app.h"
#include "windows/main_form.h"
#include "windows/master_dat_win.h"
#include "windows/new_qso_win.h"
#include "windows/properties_win.h"
#include "windows/qt_convert.h"

using namespace quorva;
using namespace quorva::test;

namespace {

using Calls = std::vector<std::string>;

class MasterDatWinTest : public ::testing::Test {
 protected:
  void SetUp() override {
    App();
    dir_.Write("master.dta", quorva::testing::BuildMasterDta({"W1AB", "K1AB", "AK1AA", "K1B", "ZK1AX"}));
    options_ = StartOptions();
    options_.ColorSettings[7] = 0x000011;
    options_.ColorSettings[8] = 0x000022;
    options_.ColorSettings[9] = 0x000033;
    win_.LoadDatabase(dir_.File("master.dta"));
    win_.LogCalls = [this](const std::string& fragment, const std::string& band, const std::string& mode) {
      asked_.push_back(fragment + "|" + band + "|" + mode);
      PartialLogCalls log;
      for (const std::string& c : log_)
        if (c.find(fragment) != std::string::npos) log.Calls.push_back(c);
      for (const std::string& c : dupes_)
        if (c.find(fragment) != std::string::npos) log.Invalid.push_back(c);
      return log;
    };
    win_.ApplyColors(options_);
    win_.resize(3 * 90 + 2, 200);
    win_.show();
  }
  const TCallsGrid::Cell* Cell(const std::string& call) const {
    for (int r = 0; r < win_.sgCalls->rowCount(); ++r)
      for (int c = 0; c < win_.sgCalls->columnCount(); ++c)
        if (auto* cell = win_.sgCalls->CellAt(r, c); cell && cell->call == call) return cell;
    return nullptr;
  }

  bool appReady_ = (App(), true);  // before any widget
  TempDir dir_;
  ProgramOptions options_;
  Calls log_{"K1AB", "NK1AQ"}, dupes_{"K1AB"}, asked_;
  TMasterDatWin win_;
};

TEST_F(MasterDatWinTest, LoggedCallsComeFirstInTheirColoursThenTheDatabase) {
  win_.UpdateCalls("K1A", "20M", "CW");
  // K1AB is in the log and in the database: shown once, as a logged call.
  EXPECT_EQ(win_.ShownCalls(), (Calls{"K1AB", "NK1AQ", "AK1AA", "ZK1AX"}));
  EXPECT_EQ(Caption(win_), "Calls (4)");
  EXPECT_EQ(asked_, (Calls{"K1A|20M|CW"}));
  ASSERT_EQ(win_.sgCalls->columnCount(), 3);
  EXPECT_EQ(win_.sgCalls->rowCount(), 2);
  EXPECT_EQ(win_.sgCalls->Text(1, 0), "ZK1AX");

  struct Case {
    std::string call;
    bool bold;
    int colour;
  } const cases[] = {{"K1AB", true, 8}, {"NK1AQ", true, 7}, {"AK1AA", false, 9}, {"ZK1AX", false, 9}};
  for (const auto& c : cases) {
    const TCallsGrid::Cell* cell = Cell(c.call);
    ASSERT_NE(cell, nullptr) << c.call;
    EXPECT_EQ(win_.sgCalls->Font(cell->look).bold(), c.bold) << c.call;
    EXPECT_EQ(win_.sgCalls->Colour(cell->look),
              ToQColor(options_.ColorSettings[static_cast<std::size_t>(c.colour)]))
        << c.call;
  }
}

TEST_F(MasterDatWinTest, PercentKeepsTheLastArgumentsAndShortFragmentsShowNothing) {
  win_.UpdateCalls("K1A", "20M", "CW");
  win_.UpdateCalls("%", "40M", "%");
  EXPECT_EQ(asked_.back(), "K1A|40M|CW");
  EXPECT_EQ(win_.ShownCalls().size(), 4u);

  // One character is too short, also one that takes two bytes.
  for (const char* fragment : {"K", "Ж"}) {
    log_.push_back(std::string(fragment) + "1XY");
    win_.UpdateCalls(fragment, "%", "%");
    EXPECT_TRUE(win_.ShownCalls().empty()) << fragment;
    EXPECT_EQ(Caption(win_), "Calls (0)");
    EXPECT_EQ(win_.sgCalls->rowCount(), 1);
  }

  // A narrower window lays the same calls out in fewer columns.
  win_.UpdateCalls("K1A", "%", "%");
  win_.resize(2 * 90 + 2, 200);
  QApplication::processEvents();
  EXPECT_EQ(win_.sgCalls->columnCount(), 2);
  EXPECT_EQ(win_.ShownCalls(), (Calls{"K1AB", "NK1AQ", "AK1AA", "ZK1AX"}));
}

// Paint events of a widget, with the region each one painted.
struct PaintWatch : QObject {
  QRegion painted;
  int paints = 0;
  bool eventFilter(QObject*, QEvent* e) override {
    if (e->type() == QEvent::Paint) {
      ++paints;
      painted += static_cast<QPaintEvent*>(e)->region();
    }
    return false;
  }
};

TEST_F(MasterDatWinTest, ANewListIsPaintedAndTheSameListIsNot) {
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&win_));
  win_.UpdateCalls("K1A", "20M", "CW");
  QTest::qWait(50);  // the first paints of the window are over
  PaintWatch watch;
  QWidget* view = win_.sgCalls->viewport();
  view->installEventFilter(&watch);
  // The same rows, other calls in the second.
  win_.UpdateCalls("1A", "%", "%");
  QApplication::processEvents();
  EXPECT_EQ(win_.ShownCalls(), (Calls{"K1AB", "NK1AQ", "AK1AA", "W1AB", "ZK1AX"}));
  for (const int column : {0, 1}) {
    const QRect cell = win_.sgCalls->CellRect(1, column);
    EXPECT_TRUE(watch.painted.contains(cell)) << column;
  }
  watch.paints = 0;
  win_.UpdateCalls("%", "%", "%");
  QApplication::processEvents();
  EXPECT_EQ(watch.paints, 0);
  // A shorter list paints over the row it drops, its empty cell's lines too.
  const QRect emptyCell = win_.sgCalls->CellRect(1, 2);
  watch.painted = QRegion();
  win_.UpdateCalls("ZK1", "%", "%");
  QApplication::processEvents();
  EXPECT_EQ(win_.ShownCalls(), (Calls{"ZK1AX"}));
  EXPECT_TRUE(watch.painted.contains(emptyCell));
  view->removeEventFilter(&watch);
}

// Hundreds of calls: the grid scrolls with its current cell, a double click
// takes the call under it, and the scroll bar is painted again only when a
// new list moves its slider.
TEST_F(MasterDatWinTest, ALongListScrollsWithTheCurrentCellAndPaintsItsBarOnlyWhenTheSliderMoves) {
  std::vector<std::string> many;
  for (char a = 'A'; a <= 'Z'; ++a)
    for (char b = 'A'; b <= 'Z'; ++b) many.push_back(std::string("W1A") + a + b);
  dir_.Write("many.dta", quorva::testing::BuildMasterDta(many));
  win_.LoadDatabase(dir_.File("many.dta"));
  for (const char* call : {"K1AXA", "K1AXB", "K1AXC", "K1AXD", "K1AXE", "K1AXF"}) log_.push_back(call);
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&win_));
  win_.UpdateCalls("1A", "20M", "CW");
  TCallsGrid& grid = *win_.sgCalls;
  ASSERT_EQ(grid.columnCount(), 3);
  const int rows = grid.rowCount();
  ASSERT_EQ(rows, static_cast<int>((many.size() + 8 + 2) / 3));  // the log's eight first
  QApplication::processEvents();

  grid.setEnabled(true);
  grid.setFocus();
  grid.setCurrentCell(0, 0);
  QTest::keyClick(&grid, Qt::Key_End);
  EXPECT_EQ(grid.currentRow(), rows - 1);
  const QRect last = grid.CellRect(rows - 1, 0);
  EXPECT_TRUE(grid.viewport()->rect().contains(last)) << last.y();
  QTest::keyClick(&grid, Qt::Key_Home);
  EXPECT_EQ(grid.currentRow(), 0);
  EXPECT_EQ(grid.CellRect(0, 0).topLeft(), QPoint(0, 0));

  Calls taken;
  win_.OnTakeCall = [&](const std::string& call) { taken.push_back(call); };
  QTest::mouseDClick(grid.viewport(), Qt::LeftButton, {}, grid.CellRect(1, 2).center());
  EXPECT_EQ(taken, (Calls{grid.Text(1, 2).toStdString()}));
  EXPECT_EQ(grid.Text(1, 2), "K1AXD");

  win_.resize(win_.width(), 8 * TCallsGrid::kCellHeight);  // fewer rows in sight than the nine below
  QApplication::processEvents();
  PaintWatch watch;
  QScrollBar* bar = grid.verticalScrollBar();
  bar->installEventFilter(&watch);
  win_.UpdateCalls("W1A", "%", "%");  // two rows fewer: the slider keeps its place and size
  QApplication::processEvents();
  EXPECT_EQ(watch.paints, 0);
  win_.UpdateCalls("W1AB", "%", "%");  // 26 calls in nine rows: a longer slider
  QApplication::processEvents();
  EXPECT_GT(watch.paints, 0);
  bar->removeEventFilter(&watch);
}

// The grid's scroll bar draws itself in bands: it must look as a plain bar.
TEST(CallsGridTest, TheScrollBarLooksAsAPlainOne) {
  App();
  TCallsGrid grid;
  grid.resize(3 * TCallsGrid::kCellWidth + 2, 200);
  std::vector<TCallsGrid::Cell> cells(600, TCallsGrid::Cell{"K1ABC", TCallsGrid::Look::Log});
  grid.SetCells(std::move(cells), 3);
  grid.show();
  QScrollBar* bar = grid.verticalScrollBar();
  for (const int value : {0, 57, bar->maximum()}) {
    bar->setValue(value);
    QScrollBar plain(Qt::Vertical);
    plain.setAutoFillBackground(true);
    plain.setRange(bar->minimum(), bar->maximum());
    plain.setPageStep(bar->pageStep());
    plain.setValue(value);
    plain.resize(bar->size());
    ASSERT_GT(bar->height(), 96);  // tall enough for more than one band
    EXPECT_EQ(bar->grab().toImage(), plain.grab().toImage()) << value;
  }
}

// Every call is drawn in its cell and its look's colour: a plain call, one
// with a letter outside ASCII, and one too wide for its cell, which is cut
// short and stays inside it.
TEST(CallsGridTest, EachCallIsDrawnInsideItsCell) {
  App();
  TCallsGrid grid;
  grid.resize(3 * TCallsGrid::kCellWidth + 40, 100);
  grid.SetLooks(Qt::white, {QColor(Qt::red), QColor(Qt::blue), QColor(Qt::darkGreen)}, QApplication::font());
  grid.SetCells({{"DL1ABC", TCallsGrid::Look::Log},
                 {"R\xC3\x96" "3A", TCallsGrid::Look::Database},
                 {"VP2E/DL1ABCDEFGHIJ/QRP", TCallsGrid::Look::LogInvalid}},
                3);
  grid.show();
  const QImage image = grid.viewport()->grab().toImage();
  // The columns in which a cell shows its colour, from its left edge.
  const auto inked = [&](int column, QColor colour) {
    int last = -1;
    for (int x = 0; x < image.width(); ++x)
      for (int y = 0; y < TCallsGrid::kCellHeight; ++y) {
        const QColor c = image.pixelColor(x, y);
        if (c != Qt::white && c.hue() == colour.hue() && c.saturation() > 100) last = x;
      }
    return last - column * TCallsGrid::kCellWidth;
  };
  EXPECT_GT(inked(0, Qt::red), 20);
  EXPECT_GT(inked(1, Qt::darkGreen), 10);
  const int longest = inked(2, Qt::blue);
  EXPECT_GT(longest, 50);
  EXPECT_LT(longest, TCallsGrid::kCellWidth - 2);
}

TEST_F(MasterDatWinTest, WithoutADatabaseOnlyLoggedCallsShow) {
  win_.LoadDatabase(dir_.File("missing.dta"));
  win_.UpdateCalls("K1A", "20M", "CW");
  EXPECT_EQ(win_.ShownCalls(), (Calls{"K1AB", "NK1AQ"}));
}

// Which calls are logged, not valid or only in the database is told byte for
// byte, whatever order the lists come in: a database file out of order, a
// log list sorted without regard to case (so not byte by byte), repeats, a
// not valid call outside the list, calls with "/" and one that needs decoding.
TEST_F(MasterDatWinTest, EachCallIsShownOnceInItsLookWhateverTheOrderOfTheLists) {
  dir_.Write("mixed.dta", quorva::testing::BuildMasterDta(
                              {"K1AB/P", "W1AB", "K1AB", "ZK1AX", "K1A\xC6", "AK1AA", "K1AB1", "K1ABC"}));
  win_.LoadDatabase(dir_.File("mixed.dta"));
  using L = TCallsGrid::Look;
  const L kLog = L::Log, kNot = L::LogInvalid, kDb = L::Database;
  using Shown = std::vector<std::pair<std::string, L>>;
  struct Case {
    Calls log, invalid;
    Shown shown;
  } const cases[] = {
      {{}, {}, {{"AK1AA", kDb}, {"K1AB", kDb}, {"K1AB/P", kDb}, {"K1AB1", kDb}, {"K1ABC", kDb},
                {"K1A\u0416", kDb}, {"ZK1AX", kDb}}},
      {{"K1AB", "K1AB/P"},
       {"K1AB/P"},
       {{"K1AB", kLog}, {"K1AB/P", kNot}, {"AK1AA", kDb}, {"K1AB1", kDb}, {"K1ABC", kDb}, {"K1A\u0416", kDb},
        {"ZK1AX", kDb}}},
      {{"ZK1AX", "K1AB"},
       {"NK1AQ", "K1AB"},
       {{"ZK1AX", kLog}, {"K1AB", kNot}, {"AK1AA", kDb}, {"K1AB/P", kDb}, {"K1AB1", kDb}, {"K1ABC", kDb},
        {"K1A\u0416", kDb}}},
      {{"k1ab", "K1AB1", "K1A\u0416"},
       {"K1A\u0416", "k1ab"},
       {{"k1ab", kNot}, {"K1AB1", kLog}, {"K1A\u0416", kNot}, {"AK1AA", kDb}, {"K1AB", kDb}, {"K1AB/P", kDb},
        {"K1ABC", kDb}, {"ZK1AX", kDb}}},
      {{"K1AB", "K1AB", "AK1AA"},
       {"AK1AA", "K1AB", "K1AB"},
       {{"K1AB", kNot}, {"K1AB", kNot}, {"AK1AA", kNot}, {"K1AB/P", kDb}, {"K1AB1", kDb}, {"K1ABC", kDb},
        {"K1A\u0416", kDb}, {"ZK1AX", kDb}}},
  };
  for (const Case& c : cases) {
    win_.LogCalls = [&](const std::string&, const std::string&, const std::string&) {
      return PartialLogCalls{c.log, c.invalid};
    };
    win_.UpdateCalls("K1A", "20M", "CW");
    Shown shown;
    for (int r = 0; r < win_.sgCalls->rowCount(); ++r)
      for (int col = 0; col < win_.sgCalls->columnCount(); ++col)
        if (const TCallsGrid::Cell* cell = win_.sgCalls->CellAt(r, col)) shown.emplace_back(cell->call, cell->look);
    EXPECT_EQ(shown, c.shown) << ::testing::PrintToString(c.log);
  }
}

TEST_F(MasterDatWinTest, KeysInTheGridReachTheEntryAndMainWindows) {
  Calls taken;
  int escapes = 0;
  std::vector<bool> steps;
  win_.OnTakeCall = [&](const std::string& call) { taken.push_back(call); };
  win_.OnEscape = [&] { ++escapes; };
  win_.OnBandStep = [&](bool up) { steps.push_back(up); };
  win_.UpdateCalls("K1A", "20M", "CW");
  win_.sgCalls->setEnabled(true);
  win_.sgCalls->setCurrentCell(0, 2);
  QTest::keyClick(win_.sgCalls, Qt::Key_Return);
  QTest::keyClick(win_.sgCalls, Qt::Key_Escape);
  QTest::keyClick(win_.sgCalls, Qt::Key_Up, Qt::ControlModifier);
  QTest::keyClick(win_.sgCalls, Qt::Key_Down, Qt::ControlModifier);
  QTest::keyClick(win_.sgCalls, Qt::Key_Down);  // a plain arrow moves in the grid
  EXPECT_EQ(taken, (Calls{"AK1AA"}));
  EXPECT_EQ(escapes, 1);
  EXPECT_EQ(steps, (std::vector<bool>{true, false}));
  EXPECT_EQ(win_.sgCalls->currentRow(), 1);
  win_.sgCalls->setCurrentCell(1, 1);  // an empty cell takes nothing
  QTest::keyClick(win_.sgCalls, Qt::Key_Return);
  EXPECT_EQ(taken.size(), 1u);
}

TEST(DeskMasterDat, TheEntryWindowFillsTheCallsWindowAndTakesItsCallBack) {
  App();
  ASSERT_TRUE(HaveDebianCtyDat()) << "Debian's hamradio-files are not installed (scripts/deps.sh)";
  PreparedDir dir;
  dir.Write("master.dta", quorva::testing::BuildMasterDta({"K1AB", "W1AB", "DL1XYZ"}));
  RecordingMessages messages;
  DeskApp app(&messages);
  app.MainForm().show();
  ASSERT_TRUE(WaitFor([&] { return !app.MainForm().FirstActivation; }));
  TMasterDatWin& calls = app.MasterDatWin();
  calls.resize(3 * 90 + 2, 200);
  TNewQSOWin& entry = app.NewQSOWin();
  QAction* button = app.MainForm().Action("sbMaster");
  ASSERT_NE(button, nullptr);
  if (button->isChecked()) button->trigger();
  ASSERT_FALSE(calls.isVisible());

  // The button shows the window with the calls for what is typed already.
  entry.eCall()->setText("1AB");
  button->trigger();
  ASSERT_TRUE(calls.isVisible());
  EXPECT_EQ(calls.ShownCalls(), (Calls{"K1AB", "W1AB"}));

  entry.eCall()->setText("DL1");
  entry.MasterDTATimerTimer();
  EXPECT_EQ(calls.ShownCalls(), (Calls{"DL1XYZ"}));
  entry.eCall()->setText("1AB");
  entry.MasterDTATimerTimer();

  calls.OnTakeCall("W1AB");
  EXPECT_EQ(entry.eCall()->text(), "W1AB");

  EXPECT_TRUE(calls.OnBandStep);  // Ctrl+Up and Ctrl+Down reach the main window

  calls.close();
  EXPECT_FALSE(button->isChecked());
}

// The call field emptied by a save empties the calls window too, so that
// nothing of the contact logged comes back there later (the options' OK
// showed it again, in red, as a repeat).
TEST(DeskMasterDat, ACallClearedByTheSaveLeavesTheCallsWindowEmpty) {
  App();
  ASSERT_TRUE(HaveDebianCtyDat()) << "Debian's hamradio-files are not installed (scripts/deps.sh)";
  PreparedDir dir;
  dir.Write("master.dta", quorva::testing::BuildMasterDta({"K1AB", "W1AB", "DL1XYZ"}));
  RecordingMessages messages;
  DeskApp app(&messages);
  StartDesk(app);
  TMasterDatWin& calls = app.MasterDatWin();
  QAction* button = app.MainForm().Action("sbMaster");
  if (!button->isChecked()) button->trigger();
  ASSERT_TRUE(calls.isVisible());
  TNewQSOWin& entry = app.NewQSOWin();
  entry.eCall()->setText("DL1XYZ");
  entry.MasterDTATimerTimer();
  ASSERT_EQ(calls.ShownCalls(), (Calls{"DL1XYZ"}));
  entry.eRcvd()->setText("14");
  ASSERT_TRUE(entry.bSaveClick());
  ASSERT_TRUE(entry.eCall()->text().isEmpty());
  EXPECT_TRUE(WaitFor([&] { return calls.ShownCalls().empty(); }, 2000));
  app.PropertiesWin().bOKClick();
  EXPECT_TRUE(calls.ShownCalls().empty());
  EXPECT_EQ(Caption(calls), QStringLiteral("Calls (0)"));
}

TEST(DeskMasterDat, ItsSizeIsKeptWithTheLog) {
  App();
  ASSERT_TRUE(HaveDebianCtyDat()) << "Debian's hamradio-files are not installed (scripts/deps.sh)";
  PreparedDir dir;
  RecordingMessages messages;
  {
    DeskApp app(&messages);
    app.MainForm().show();
    ASSERT_TRUE(WaitFor([&] { return !app.MainForm().FirstActivation; }));
    app.MasterDatWin().resize(333, 211);
    app.MainForm().close();
  }
  const std::string ini = dir.Read("default.ini");
  EXPECT_NE(ini.find("[MasterDatWin]"), std::string::npos) << ini;
  DeskApp app(&messages);
  app.MainForm().show();
  ASSERT_TRUE(WaitFor([&] { return !app.MainForm().FirstActivation; }));
  EXPECT_EQ(app.MasterDatWin().size(), QSize(333, 211));
}

TEST(DeskMasterDat, AMissingDatabaseLeavesTheWindowEmpty) {
  App();
  ASSERT_TRUE(HaveDebianCtyDat()) << "Debian's hamradio-files are not installed (scripts/deps.sh)";
  PreparedDir dir;
  RecordingMessages messages;
  DeskApp app(&messages);
  TMasterDatWin& calls = app.MasterDatWin();
  EXPECT_TRUE(calls.MasterCallDB1.Empty());
  calls.show();
  calls.UpdateCalls("K1AB", "20M", "CW");
  EXPECT_TRUE(calls.ShownCalls().empty());
  EXPECT_TRUE(messages.Errors.empty());
}

}  // namespace
