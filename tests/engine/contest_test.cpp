/*
 * Checks the contest description and the scoring state: a new contest holds nothing, band and mode
 * lookups are exact, band bits fit a 16-bit mask, clearing multipliers keeps their entries, and
 * the points table is a flat array of rows 40 wide.
 */
#include <gtest/gtest.h>

#include "engine/contest.h"

using namespace quorva;

TEST(Contest, NewContestIsEmpty) {
  TContest c;
  EXPECT_TRUE(c.Name.empty());
  EXPECT_TRUE(c.Bands.empty());
  EXPECT_TRUE(c.Modes.empty());
  EXPECT_EQ(c.MultCount, 0);
  EXPECT_EQ(c.UseWAE, 0);
}

TEST(Contest, BandAndModeIndexCompareExactlyAndTakeTheLastMatch) {
  TContest c;
  c.Bands = {"160m", "80m", "40m", "20m", "15m", "10m"};
  // CW appears twice, so the expected index 2 rather than 0 shows that the search keeps the last
  // match.
  c.Modes = {"CW", "SSB", "CW"};
  struct Case {
    const char* band;
    int index;
  } cases[] = {{"20m", 3}, {"160m", 0}, {"20M", -1}, {"", -1}, {"6m", -1}};
  for (auto& k : cases) EXPECT_EQ(ContestBandIndex(c, k.band), k.index) << k.band;
  EXPECT_EQ(ContestModeIndex(c, "CW"), 2);
  EXPECT_EQ(ContestModeIndex(c, "cw"), -1);
}

TEST(Contest, BandBitKeepsSixteenBands) {
  EXPECT_EQ(BandBit(0), 1);
  EXPECT_EQ(BandBit(15), 0x8000);
  // Index 16 and negative indexes give 0, an empty mask.
  EXPECT_EQ(BandBit(16), 0);
  EXPECT_EQ(BandBit(-1), 0);
}

TEST(Contest, ClearMultBandsKeepsNamesAndLengths) {
  ScoringState s;
  s.Mults1 = {{"UA", {1, 2, 3, 4}}, {"DL", {255, 0, 0, 0}}};
  s.Mults3 = {{"16", {8, 8, 8, 8}}};
  ClearMultBands(s);
  ASSERT_EQ(s.Mults1.size(), 2u);
  EXPECT_EQ(s.Mults1[1].Name, "DL");
  for (auto* l : {&s.Mults1, &s.Mults2, &s.Mults3})
    for (auto& m : *l) EXPECT_EQ(m.Bands, (std::array<uint16_t, 4>{}));
}

TEST(Contest, PointsTableIsRowMajorFromOne) {
  ScoringState s;
  s.Points(1, 1) = 5;
  s.Points(2, 3) = 7;
  // The index is (row-1)*40 + (col-1): (2,3) is 40+2, and (40,40) is 39*40+39 = 1599.
  s.Points(40, 40) = 9;
  EXPECT_EQ(s.PointsTable[0], 5);
  EXPECT_EQ(s.PointsTable[40 + 2], 7);
  EXPECT_EQ(s.PointsTable[1599], 9);
}
