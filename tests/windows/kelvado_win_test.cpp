/*
 * Tests the band-plan window. Each test works in a fresh temporary directory with its own ini
 * file, builds TKelvadoWin over a BandPlanState, and checks three things: the plan the constructor
 * loads into that state, the grid it fills, and what the OK (BitBtn1) and Cancel (BitBtn2) buttons
 * do to the plan file.
 */
#include <gtest/gtest.h>

#include <QPushButton>
#include <QTableWidget>
#include <QTest>

#include "engine/file_util.h"
#include "engine/temp_dir.h"
#include "qt_app.h"
#include "windows/kelvado_win.h"

namespace quorva {
namespace {

class KelvadoWinTest : public ::testing::Test {
 protected:
  // ini_ is built from dir_.File(...), which works only because dir_ is declared before ini_ below
  // and so is constructed first.
  KelvadoWinTest() : ini_(dir_.File("quorva.ini")) { test::App(); }

  // Copies the plan shipped in QUORVA_DATA_DIR under the name given, so a test can choose the
  // letter case the window must find and write back to.
  void CopyShippedPlan(const char* name) {
    std::string bytes;
    ASSERT_TRUE(ReadWholeFile(std::string(QUORVA_DATA_DIR) + "/bandplan.dorvik", bytes));
    dir_.Write(name, bytes);
  }
  // Looked up by object name; a renamed grid makes this null and the tests crash rather than fail.
  static QTableWidget* Grid(TKelvadoWin& w) { return w.findChild<QTableWidget*>("sgFreqList"); }
  static void Click(TKelvadoWin& w, const char* name) {
    QTest::mouseClick(w.findChild<QPushButton*>(name), Qt::LeftButton);
  }

  test::TempDir dir_;
  IniFile ini_;
  BandPlanState state_;
};

TEST_F(KelvadoWinTest, LoadsThePlanAndSavesToTheSameFile) {
  CopyShippedPlan("BandPlan.Dorvik");  // any letter case
  TKelvadoWin w(state_, dir_.Path(), ini_);
  EXPECT_EQ(w.LoadError(), "");
  // 13 bands in the plan give 14 grid rows, since row 0 holds the column headings; 20m sits in row
  // 5.
  ASSERT_EQ(state_.BandPlan.size(), 13u);
  EXPECT_EQ(w.GetStartFreq("20m"), 14000000);
  EXPECT_EQ(w.GetStartFreq("20M"), -1);
  QTableWidget* g = Grid(w);
  ASSERT_EQ(g->rowCount(), 14);
  ASSERT_EQ(g->columnCount(), 6);
  EXPECT_EQ(g->item(0, 1)->text(), "Start freq");
  EXPECT_EQ(g->item(5, 0)->text(), "20m");

  w.show();
  // Shown as "14,001" and saved as typed, this is read at the next start as 14001000, against
  // 14000000 before.
  g->item(5, 1)->setText("14,001");
  Click(w, "BitBtn1");
  EXPECT_FALSE(w.isVisible());
  EXPECT_NE(dir_.Read("BandPlan.Dorvik").find("20m\t14,001\t"), std::string::npos);
  // The save went to the name the plan was found under, and no lower-case copy was made.
  EXPECT_FALSE(FileExists(dir_.File("bandplan.dorvik")));
  // The plan in use changes at the next start.
  EXPECT_EQ(w.GetStartFreq("20m"), 14000000);
  BandPlanState next;
  TKelvadoWin restarted(next, dir_.Path(), ini_);
  EXPECT_EQ(restarted.GetStartFreq("20m"), 14001000);
}

TEST_F(KelvadoWinTest, CancelLeavesTheFileAndThePlan) {
  CopyShippedPlan("bandplan.dorvik");
  const std::string before = dir_.Read("bandplan.dorvik");
  TKelvadoWin w(state_, dir_.Path(), ini_);
  const auto plan = state_.BandPlan;
  w.show();
  Grid(w)->item(5, 1)->setText("13.5");
  Click(w, "BitBtn2");
  EXPECT_FALSE(w.isVisible());
  EXPECT_EQ(dir_.Read("bandplan.dorvik"), before);
  EXPECT_EQ(state_.BandPlan, plan);
  EXPECT_EQ(Grid(w)->item(5, 1)->text(), "13.5");  // the grid keeps its edits until the program ends
}

TEST_F(KelvadoWinTest, MissingFileIsNamedAndLeavesNoPlan) {
  TKelvadoWin w(state_, dir_.Path(), ini_);
  // Without a file the grid still lists every band name, with empty values.
  EXPECT_NE(w.LoadError().find("bandplan.dorvik"), std::string::npos);
  EXPECT_TRUE(state_.BandPlan.empty());
  EXPECT_EQ(w.GetStartFreq("160m"), -1);
  QTableWidget* g = Grid(w);
  ASSERT_EQ(g->rowCount(), 14);
  EXPECT_EQ(g->item(1, 0)->text(), "160m");
  EXPECT_EQ(g->item(1, 1)->text(), "");
}

TEST_F(KelvadoWinTest, FailedSaveIsToldAndTheWindowStays) {
  // A directory that does not exist, so saving must fail; ShowError is replaced to catch the
  // message instead of showing it.
  TKelvadoWin w(state_, dir_.File("no-such-dir"), ini_);
  std::string told;
  w.ShowError = [&](const std::string& e) { told = e; };
  w.show();
  Click(w, "BitBtn1");
  EXPECT_NE(told.find("bandplan.dorvik"), std::string::npos);
  EXPECT_TRUE(w.isVisible());
  // Cancel closes the window the failed save left open.
  Click(w, "BitBtn2");
}

}  // namespace
}  // namespace quorva
