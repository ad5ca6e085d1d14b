/*
 * Checks CalcScore, which turns the state's totals into the claimed score. The sample covers the
 * default points-times-multipliers formula, per-contest formulas, a cup whose formula depends on
 * the own call, and contests that count distinct calls from the log.
 */
#include "engine/claimed_score.h"

#include <gtest/gtest.h>

#include "engine/contest_names.h"
#include "engine/scoring_fixture.h"

namespace quorva {
namespace {

struct ScoreCase {
  std::string_view contest;
  int32_t P, M, M1, M2, B, E;
  int32_t expected;
};

TEST(CalcScore, FormulasBySample) {
  test::ScoringFixture f;
  const ScoreCase cases[] = {
      {kCqWwDxCw, 0, 0, 0, 0, 0, 0, 0},
      {kCqWwDxCw, 150, 0, 0, 0, 0, 0, 150},
      {kCqWwDxCw, 150, 12, 7, 5, 0, 0, 1800},
      {"", 150, 12, 7, 5, 0, 0, 1800},
      {kSouthDistrictCup, 50, 9, 4, 5, 30, 20, 140},
      {kSpDxRtty, 10, 9, 3, 2, 0, 0, 60},
      {kOkRtty, 10, 9, 3, 2, 0, 0, 50},
      {kRsgb160, 10, 9, 3, 2, 0, 0, 25},
      {kRusChampCw, 10, 9, 3, 2, 0, 0, 260},
      // Hundredths: 5000 a multiplier, 50 whole points.
      {kRusCupDigi, 9700, 9, 2, 1, 0, 0, 24700},
      {kR0Champ, 10, 300, 300, 0, 0, 0, 310},
      {kUkrChampRtty, 10, 9, 3, 2, 0, 0, 40},
      {kUkrRttyChamp, 10, 9, 3, 2, 0, 0, 40},
      {kRusCupCw, 3100, 2, 2, 0, 0, 0, 23100},
      {kUa3rSprint, 10, 9, 3, 2, 0, 0, 70},
      {kAsiaChamp, 10, 0, 0, 0, 0, 0, 10},
  };
  // The fields go straight into the state: points, total multipliers, the first two multiplier
  // counts, and the base and extra point totals. The default formula gives 150 × 12 = 1800, both
  // for kCqWwDxCw and for an empty contest name.
  for (const ScoreCase& c : cases) {
    f.Select(c.contest);
    f.state.TotalPoints = c.P;
    f.state.TotalMults = c.M;
    f.state.MultCounts = {c.M1, c.M2, 0};
    f.state.BasePointsTotal = c.B;
    f.state.ExtraPointsTotal = c.E;
    EXPECT_EQ(CalcScore(f.Ctx()), c.expected) << c.contest;
  }
}

TEST(CalcScore, CupOfTheCityDependsOnTheOwnCall) {
  test::ScoringFixture f;
  f.Select(kQk3vtCup);
  f.state.TotalPoints = 100;
  f.state.TotalMults = 4;
  f.state.MultCounts = {3, 1, 0};
  f.state.BasePointsTotal = 90;
  f.Own("UA1AAA", "UA", "EU");
  // UA1AAA and UA3AAA give different scores from the same totals, so the own call selects the
  // formula.
  EXPECT_EQ(CalcScore(f.Ctx()), 400);
  f.Own("UA3AAA", "UA", "EU");
  EXPECT_EQ(CalcScore(f.Ctx()), 990);
  f.Own("DL1AAA", "DL", "EU");  // characters 3-4 fit, the country does not
  EXPECT_EQ(CalcScore(f.Ctx()), 990);
}

TEST(CalcScore, DistinctCallsAreCountedFromTheLog) {
  test::ScoringFixture f;
  // i from 0 to 39 gives 40 different calls, the first of them "UA3AA0".
  for (int i = 0; i < 40; ++i) f.Log(f.Qso("UA3A" + std::string(1, char('A' + i % 26)) + std::to_string(i)));
  f.Log(f.Qso("ua3aa0"));  // the same call as the first, in other letters
  f.Select(kUa3r);
  f.state.TotalPoints = 100;
  EXPECT_EQ(CalcScore(f.Ctx()), 500);
  f.state.MultCounts = {3, 0, 0};
  EXPECT_EQ(CalcScore(f.Ctx()), 1500);
  f.Select(kUa4n);
  // With the same log and totals, kUa4n scores differently from kUa3r.
  EXPECT_EQ(CalcScore(f.Ctx()), 380);
}

}  // namespace
}  // namespace quorva
