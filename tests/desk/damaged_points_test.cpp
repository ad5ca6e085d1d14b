// Points no contest gives (a damaged record, a team station that sent
// rubbish) are scored again, or 0 where the contest does not score, and the
// totals are 64-bit sums that a long log of large points does not wrap.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <string>

#include "contests/contact_commit.h"
#include "engine/contest_names.h"
#include "engine/log_edit.h"
#include "engine/log_file.h"
#include "engine/log_totals.h"
#include "engine/qso_points.h"
#include "engine/scoring_fixture.h"
#include "net/station_net.h"

namespace quorva {
namespace {

void SelectCqWw(test::ScoringFixture& f) {
  f.Select(kCqWwDxCw, 2);
  f.state.Mults1 = {{"K", {}}, {"DL", {}}, {"F", {}}};
  f.state.Mults2 = {{"05", {}}, {"14", {}}};
}

TQSOData Damaged(test::ScoringFixture& f, const char* call, int32_t points, int32_t extra = 0) {
  TQSOData q = f.Qso(call);
  q.Points = points;
  q.ExtraPoints = extra;
  q.MultString = "- -";
  return q;
}

TEST(DamagedPoints, ALoadedLogIsScoredAgainWrittenBackAndCounted) {
  test::ScoringFixture f;
  SelectCqWw(f);
  const TQSODataArr onDisk{Damaged(f, "DL1ABC", INT32_MAX), Damaged(f, "K1ABC", 3, INT32_MAX),
                           Damaged(f, "F5ABC", -5), Damaged(f, "DL2ABC", 1)};
  ASSERT_TRUE(RewriteLogFile(f.logFile, onDisk, false));
  ASSERT_TRUE(LoadLogFile(f.logFile, f.log));

  ASSERT_TRUE(RebuildLogTotals(f.Ctx(), false));
  EXPECT_EQ(f.state.DamagedPoints, 3);
  int64_t expected = 0;
  for (const TQSOData& q : f.log) {
    EXPECT_TRUE(ContactPointsPlausible(f.state, q)) << q.Call;
    const TQSOPoints p = CalcQSOPoints(f.Ctx(), q);
    if (q.Call != "DL2ABC") {
      EXPECT_EQ(q.Points, p.Points) << q.Call;
    }
    expected += q.Points + q.ExtraPoints + q.BonusPoints;
  }
  EXPECT_EQ(f.state.TotalPoints, expected);
  EXPECT_GE(f.state.TotalPoints, 0);
  // A restart reads what the totals counted.
  TQSODataArr back;
  std::string name = f.logFile;
  ASSERT_TRUE(LoadLogFile(name, back));
  ASSERT_EQ(back.size(), f.log.size());
  for (std::size_t i = 0; i < back.size(); ++i) {
    EXPECT_EQ(back[i].Points, f.log[i].Points);
    EXPECT_EQ(back[i].ExtraPoints, f.log[i].ExtraPoints);
  }
}

TEST(DamagedPoints, ARepeatFromTheTeamIsScoredAgainOrSetToNothing) {
  for (const bool scored : {true, false}) {
    SCOPED_TRACE(scored ? "a contest that scores" : "a contest without points");
    test::ScoringFixture f;
    if (scored) SelectCqWw(f);
    else f.Select("A contest of no catalogue");
    TQSOData first = f.Qso("DL1ABC");
    ASSERT_TRUE(CommitContact(f.Ctx(), first, ContactPoints::Score));
    // A repeat keeps the points it came with, unless no contest gives them;
    // so do a contact taken over by the synchronisation and a restored one.
    TQSOData repeat = f.Qso("DL1ABC");
    repeat.Points = INT32_MAX;
    repeat.BonusPoints = INT32_MAX;
    if (scored) {
      ASSERT_TRUE(CommitNetQSO(f.Ctx(), repeat));
      EXPECT_NE(f.log.back().Note.find("##Dupe##"), std::string::npos);
    } else {
      ASSERT_TRUE(CommitContact(f.Ctx(), repeat, ContactPoints::Keep));
    }
    EXPECT_EQ(f.log.back().Points, scored ? CalcQSOPoints(f.Ctx(), first).Points : 0);
    EXPECT_EQ(f.log.back().BonusPoints, 0);
    EXPECT_EQ(f.state.DamagedPoints, 1);
    EXPECT_EQ(f.state.TotalPoints, 2 * int64_t{f.log.back().Points});
  }
}

TEST(DamagedPoints, TotalsAreSixtyFourBitSums) {
  test::ScoringFixture f;
  f.Select(kDxpedition);
  const int32_t most = MaxContactPoints(f.state);
  // Enough contacts at the largest points any contest gives to pass 2^31.
  const std::size_t n = static_cast<std::size_t>(INT32_MAX / most) + 2;
  for (std::size_t i = 0; i < n; ++i) {
    TQSOData q = f.Qso("DL1ABC");
    q.Points = most;
    f.Log(q);
  }
  ResetLogTotals(f.state);
  RecalcLogTotals(f.Ctx());
  const int64_t sum = int64_t{most} * static_cast<int64_t>(n);
  ASSERT_GT(sum, int64_t{INT32_MAX});
  EXPECT_EQ(f.state.DamagedPoints, 0);
  EXPECT_EQ(f.state.TotalPoints, sum);
  EXPECT_EQ(f.state.Stat.lblPoints, std::to_string(sum));
  EXPECT_EQ(f.state.Stat.lblScore, std::to_string(sum * std::max(1, f.state.TotalMults)));
}

}  // namespace
}  // namespace quorva
