/*
 * Checks the band plan's loading path. The grid of text cells is read and written as a
 * tab-separated file by LoadBandPlanGrid and SaveBandPlanGrid, and BuildBandPlan turns megahertz
 * cells into TBandInfo rows. LoadBandPlan fills both the grid and the state from a path and
 * reports failure through an error string that names the file. The tests run on the shipped data
 * file, on grids edited in memory, and on files written into a temporary directory.
 */
#include "engine/band_plan.h"

#include <gtest/gtest.h>

#include "engine/file_util.h"
#include "engine/temp_dir.h"

namespace quorva {
namespace {

// The shipped file must list 13 bands in ascending, non-overlapping order, with every segment
// frequency inside its own band.
TEST(BandPlanTest, ShippedPlanCoversEveryBandInOrder) {
  BandPlanGrid grid = DefaultBandPlanGrid();
  BandPlanState state;
  std::string error;
  ASSERT_TRUE(LoadBandPlan(std::string(QUORVA_DATA_DIR) + "/bandplan.dorvik", grid, state, error)) << error;
  const char* names[] = {"160m", "80m", "40m", "30m", "20m", "17m", "15m", "12m", "10m", "6m", "2m", "70cm", "23cm"};
  ASSERT_EQ(state.BandPlan.size(), std::size(names));
  int32_t previousEnd = 0;
  for (std::size_t i = 0; i < std::size(names); ++i) {
    const TBandInfo& b = state.BandPlan[i];
    SCOPED_TRACE(b.Name);
    EXPECT_EQ(b.Name, names[i]);
    EXPECT_GT(b.StartFreq, previousEnd);
    EXPECT_LT(b.StartFreq, b.EndFreq);
    for (int32_t segment : {b.CWFreq, b.SSBFreq, b.DigiFreq}) {
      EXPECT_GE(segment, b.StartFreq);
      EXPECT_LE(segment, b.EndFreq);
    }
    // Right after loading, the last-used frequency of every band is its start.
    EXPECT_EQ(b.LastFreq, b.StartFreq);
    previousEnd = b.EndFreq;
  }
  EXPECT_EQ(state.MaxBandFreq, 1300000000.0);
  EXPECT_EQ(GetStartFreq(state.BandPlan, "20m"), 14000000);
  EXPECT_EQ(GetStartFreq(state.BandPlan, "160m"), 1800000);
}

// MHzTextToHz trims spaces, accepts a comma or a point, and truncates the product rather than
// rounding it. It rejects a second decimal point, "nan", "inf" and anything over the int32_t
// range.
TEST(BandPlanTest, MegahertzTextToHertz) {
  struct Case {
    const char* text;
    bool ok;
    int32_t hz;
  } cases[] = {
      {"14.0255", true, 14025500},
      {"14,0255", true, 14025500},
      {" 7.05 ", true, 7050000},
      {"1296", true, 1296000000},
      // 1.001 x 1000000 is 1000999.9999999999 in floating point: cut, not rounded.
      {"1.001", true, 1000999},
      {"0.5005", true, 500499},
      {"", false, 0},
      {"abc", false, 0},
      {"14.0.1", false, 0},
      {"nan", false, 0},
      {"inf", false, 0},
      {"2147.483648", false, 0},  // one hertz beyond 32 bits
      {"2147.483647", true, 2147483647},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    // The -7 seed is only compared on success, so it proves the call overwrote the output there.
    int32_t hz = -7;
    EXPECT_EQ(MHzTextToHz(c.text, hz), c.ok);
    if (c.ok) {
      EXPECT_EQ(hz, c.hz);
    }
  }
}

// Columns are name, start, end, CW, SSB and digital, all in megahertz text. The first cell that
// fails to convert zeroes that cell and every cell after it, and a short row behaves as if it
// stopped at its end.
TEST(BandPlanTest, BadCellEndsItsRow) {
  BandPlanGrid grid = DefaultBandPlanGrid();
  // Grid row 0 is the header, so grid[1] fills plan row 0.
  grid[1] = {"160m", "", "2.000", "1.800", "1.843", "1.838"};   // empty start: nothing converts
  grid[2] = {"80m", "3.5", "4", "x", "3.6", "3.57"};            // stops at CW
  grid[3] = {"40m", "7", "7.3", "7", "7.05", "7.04"};
  grid[4] = {"30m", "10.1", "99", "10.1"};                      // row shorter than the grid
  // Only the 40m row is complete in this grid, so MaxBandFreq is its 7.3 MHz end. The 99 MHz end
  // of the short 30m row does not raise it.
  BandPlanState s = BuildBandPlan(grid);
  ASSERT_EQ(s.BandPlan.size(), 13u);
  EXPECT_EQ(s.BandPlan[0], (TBandInfo{"160m", 0, 0, 0, 0, 0, 0}));
  EXPECT_EQ(s.BandPlan[1], (TBandInfo{"80m", 3500000, 4000000, 0, 0, 0, 0}));
  EXPECT_EQ(s.BandPlan[2], (TBandInfo{"40m", 7000000, 7300000, 7000000, 7050000, 7040000, 7000000}));
  EXPECT_EQ(s.BandPlan[3], (TBandInfo{"30m", 10100000, 99000000, 10100000, 0, 0, 0}));
  // Only complete rows count for the highest frequency.
  EXPECT_EQ(s.MaxBandFreq, 7300000.0);
}

// The state starts with a row to show that a failed load empties the plan, while the grid keeps
// its default cells.
TEST(BandPlanTest, MissingFileKeepsTheGridAndLeavesThePlanEmpty) {
  test::TempDir dir;
  BandPlanGrid grid = DefaultBandPlanGrid();
  BandPlanState state;
  state.BandPlan.push_back({"20m", 14000000});
  std::string error;
  EXPECT_FALSE(LoadBandPlan(dir.File("bandplan.dorvik"), grid, state, error));
  EXPECT_NE(error.find("bandplan.dorvik"), std::string::npos);
  EXPECT_EQ(grid, DefaultBandPlanGrid());
  EXPECT_TRUE(state.BandPlan.empty());
  EXPECT_EQ(state.MaxBandFreq, 0);
  EXPECT_EQ(GetStartFreq(state.BandPlan, "20m"), -1);
}

// Three inputs are tried: an empty file, a byte string, and a header with one 20m row whose end
// cell "abc" does not convert. Each must fail like a missing file, with the path quoted in the
// error.
TEST(BandPlanTest, AFileWithoutOneUsableBandIsToldLikeAMissingOne) {
  test::TempDir dir;
  const std::string path = dir.File("bandplan.dorvik");
  for (const char* text : {"", "\x7f\x45LF\x02\x01\x01\r\n\x00\x00\x12\x34\r\n",
                           "\tStart\tEnd\tCW\tSSB\tDIGI\r\n20m\t14,000\tabc\t14,010\t14,200\t14,070\r\n"}) {
    SCOPED_TRACE(text);
    ASSERT_TRUE(WriteFileAtomically(path, text));
    BandPlanGrid grid = DefaultBandPlanGrid();
    BandPlanState state;
    std::string error;
    EXPECT_FALSE(LoadBandPlan(path, grid, state, error));
    EXPECT_NE(error.find("\"" + path + "\""), std::string::npos) << error;
    EXPECT_EQ(state.MaxBandFreq, 0);
  }
}

TEST(BandPlanTest, FileLayoutAndGrowth) {
  test::TempDir dir;
  BandPlanGrid grid = {{"", "Start freq"}, {"20m", "14,000"}};
  std::string error;
  ASSERT_TRUE(SaveBandPlanGrid(dir.File("p"), grid, error)) << error;
  // Each cell is written followed by a tab, even the last one in a row, and lines end with CR LF.
  EXPECT_EQ(dir.Read("p"), "\tStart freq\t\r\n20m\t14,000\t\r\n");

  // More rows and columns than the grid: it grows. Fewer: the rest stays.
  dir.Write("q", "h0\th1\th2\r\nA\t1\t2\t3\r\nB\t4\r\nC\t5\t6\r\n");
  BandPlanGrid g = DefaultBandPlanGrid();
  ASSERT_TRUE(LoadBandPlanGrid(dir.File("q"), g, error));
  // The four file lines overwrite rows 0 to 3 of the 14-row default grid, so its size stays 14.
  ASSERT_EQ(g.size(), 14u);
  EXPECT_EQ(g[0][0], "h0");
  EXPECT_EQ(g[0][3], "CW");  // beyond the file's header cells
  EXPECT_EQ(g[1], (std::vector<std::string>{"A", "1", "2", "3", "", ""}));
  EXPECT_EQ(g[2][1], "4");
  EXPECT_EQ(g[4][0], "30m");  // design row the file does not reach

  BandPlanGrid wide = DefaultBandPlanGrid();
  dir.Write("w", "a\tb\tc\td\te\tf\tg\th\t\r\n");
  ASSERT_TRUE(LoadBandPlanGrid(dir.File("w"), wide, error));
  // Only the row of the long line widens: a file of long lines costs cells
  // in proportion to its size, never rows times the widest line.
  EXPECT_EQ(wide[0].size(), 8u);
  EXPECT_EQ(wide[0][7], "h");
  for (std::size_t r = 1; r < wide.size(); ++r) EXPECT_EQ(wide[r].size(), 6u) << r;
  // The file is 7500 bytes: one line of 1500 tabs, then 1500 lines of "x" and a tab, giving 1501
  // rows. The bound is therefore 22500 cells.
  std::string longLines(1500, '\t');
  for (int r = 0; r < 1500; ++r) longLines += "\r\nx\t";
  dir.Write("long", longLines);
  BandPlanGrid big = DefaultBandPlanGrid();
  ASSERT_TRUE(LoadBandPlanGrid(dir.File("long"), big, error));
  std::size_t cells = 0;
  for (const auto& row : big) cells += row.size();
  EXPECT_EQ(big.size(), 1501u);
  EXPECT_LT(cells, 3 * longLines.size());

  // Saving the grown grid and loading it into a fresh default grid must give back the same cells.
  BandPlanGrid loaded = DefaultBandPlanGrid();
  ASSERT_TRUE(SaveBandPlanGrid(dir.File("r"), g, error));
  ASSERT_TRUE(LoadBandPlanGrid(dir.File("r"), loaded, error));
  EXPECT_EQ(loaded, g);
}

TEST(BandPlanTest, SaveFailureIsReported) {
  test::TempDir dir;
  std::string error;
  // The directory "missing" does not exist in the temporary directory, so writing must fail and
  // the error must name the file.
  EXPECT_FALSE(SaveBandPlanGrid(dir.File("missing/bandplan.dorvik"), DefaultBandPlanGrid(), error));
  EXPECT_NE(error.find("bandplan.dorvik"), std::string::npos);
}

}  // namespace
}  // namespace quorva
