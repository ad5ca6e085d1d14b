// A contact's road from the received exchange to the claimed score, in the
// order the entry window takes it.
#include <gtest/gtest.h>

#include "contests/exchange_to_send.h"
#include "contests/log_check.h"
#include "engine/claimed_score.h"
#include "engine/contest_names.h"
#include "engine/exchange_normalize.h"
#include "engine/log_totals.h"
#include "engine/qso_points.h"
#include "engine/scoring_fixture.h"
#include "engine/test_mult_rows.h"

namespace quorva {
namespace {

TEST(ScoringRoad, FromExchangeToClaimedScore) {
  test::ScoringFixture f;
  f.Select(kCqWwDxCw, 2);
  f.state.Mults1 = {{"K", {}}, {"DL", {}}, {"JA", {}}};
  f.state.Mults2 = {{"05", {}}, {"14", {}}, {"25", {}}};
  auto save = [&](const char* call, const char* band, const char* rcvd) {
    TQSOData q = f.Qso(call, band, "CW", "12:00", rcvd);
    q.RcvdExch = NormalizeRcvdExchange(f.Ctx(), q);
    if (CheckQSO(f.Ctx(), q.Call, q.Band, q.Mode, EncodeDateTime(2024, 11, 30, 12, 0)) == kQSOValid) {
      TQSOPoints p = CalcQSOPoints(f.Ctx(), q);
      q.Points = p.Points;
    }
    q.SentExch = GetSentExchange(f.Ctx(), q.Band, false, {});
    MultResult r = CheckNewMults(f.Ctx(), q, f.log.empty() ? nullptr : &f.log.back(), test::TestMultRows);
    ASSERT_TRUE(AddQSO(f.Ctx(), q, r));
  };
  save("K1ABC", "20m", "5");   // 3 points, K and 05
  save("K1ABC", "20m", "5");   // a repeat: 0 points, nothing new
  save("JA1XYZ", "15m", "25"); // 3 points, JA and 25
  save("DL2AB", "15m", "14");  // own country: 0 points, DL and 14
  EXPECT_EQ(f.log[0].RcvdExch, "05");
  EXPECT_EQ(f.log[0].SentExch, "14");
  EXPECT_EQ(f.log[1].Points, 0);
  EXPECT_EQ(f.state.TotalPoints, 6);
  EXPECT_EQ(f.state.TotalMults, 6);
  EXPECT_EQ(CalcScore(f.Ctx()), 36);
  EXPECT_EQ(f.state.Stat.lblScore, "36");
  EXPECT_EQ(f.state.Stat.DifCalls, "3");
}

}  // namespace
}  // namespace quorva
