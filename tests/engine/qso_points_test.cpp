/*
 * Checks CalcQSOPoints against a table of contacts that need no exchange. For each row the fixture
 * selects a contest, sets own country and continent, and scores one contact by call, band and
 * mode, expecting only the first member of TQSOPoints to be set. Further tests cover taking the
 * country from the stored DXPrefix or from the call, rules that read the fixture's multiplier
 * state or domestic list, ApplyPointsRow with a rule that reads the exchange, and
 * PointsDuplicates, which must report no contest with more than one row.
 */
#include "engine/qso_points.h"

#include <gtest/gtest.h>

#include "engine/contest_names.h"
#include "engine/rule_text.h"
#include "engine/scoring_fixture.h"

namespace quorva {
namespace {

// One sample contact and its expected points; the two extras are expected to be zero.
struct PointsCase {
  std::string_view contest;
  const char* own;      // own country
  const char* ownCont;  // own continent
  const char* call;
  const char* band;
  const char* mode;
  int32_t expected;
};

// Rows are grouped by the kind of rule. For one call, kJidx scores 4 on 160m, 2 on 10m, 1 on 15m
// and 0 on 30m. The last two rows find no row and score 0.
const PointsCase kCases[] = {
    // fixed
    {kDxpedition, "DL", "EU", "K1ABC", "20m", "CW", 1},
    {kDarc10, "DL", "EU", "K1ABC", "10m", "CW", 1},
    {kUkrRttyChamp, "DL", "EU", "UR1ABC", "20m", "RTTY", 2},
    {kArrlDxCw, "K", "NA", "DL1ABC", "20m", "CW", 3},
    // band, mode, call
    {kFloridaQp, "K", "NA", "K1ABC", "20m", "CW", 2},
    {kFloridaQp, "K", "NA", "K1ABC", "20m", "SSB", 1},
    {kMinnesotaQp, "K", "NA", "K1ABC", "20m", "RTTY", 2},
    {kRusYouth, "UA", "EU", "UA1ABC", "20m", "SSB", 1},
    {kRusYouth, "UA", "EU", "UA1ABC", "20m", "CW", 3},
    {kCqVhf, "K", "NA", "K1ABC", "2", "SSB", 2},
    {kCqVhf, "K", "NA", "K1ABC", "6", "SSB", 1},
    {kJidx, "DL", "EU", "JA1ABC", "160m", "CW", 4},
    {kJidx, "DL", "EU", "JA1ABC", "10m", "CW", 2},
    {kJidx, "DL", "EU", "JA1ABC", "15m", "CW", 1},
    {kJidx, "DL", "EU", "JA1ABC", "30m", "CW", 0},
    {kArrl10, "DL", "EU", "K1ABC/N", "10m", "SSB", 8},
    {kArrl10, "DL", "EU", "K1ABC", "10m", "CW", 4},
    {kArrl10, "DL", "EU", "K1ABC", "10m", "SSB", 2},
    {kArrl10, "DL", "EU", "K1ABC", "10m", "RTTY", 0},
    {kRacWinter, "DL", "EU", "VE1RAC", "20m", "CW", 20},
    {kRacWinter, "DL", "EU", "VE3ABC", "20m", "CW", 10},
    {kRacWinter, "DL", "EU", "K1ABC", "20m", "CW", 2},
    {kSezioni, "DL", "EU", "IK1ABC", "15m", "CW", 5},
    {kSezioni, "DL", "EU", "IK1ABC", "80m", "CW", 2},
    {kSezioni, "DL", "EU", "DL1XYZ", "15m", "CW", 0},
    {kOceaniaCw, "DL", "EU", "VK2ABC", "160m", "CW", 20},
    {kOceaniaCw, "DL", "EU", "VK2ABC", "15m", "CW", 2},
    {kOceaniaCw, "DL", "EU", "K1ABC", "20m", "CW", 0},
    {kUbaFielddayCw, "DL", "EU", "ON4AB/P", "20m", "CW", 10},
    {kUbaFielddayCw, "DL", "EU", "ON4AB", "20m", "CW", 1},
    {kUbaFielddayCw, "DL", "EU", "F5AB/P", "20m", "CW", 4},
    {kUbaFielddayCw, "DL", "EU", "F5AB/P/2", "20m", "CW", 2},
    {kIaruFielddaySsb, "DL", "EU", "F5AB/P", "20m", "SSB", 4},
    {kIaruFielddaySsb, "DL", "EU", "F5AB", "20m", "SSB", 2},
    {kIaruFielddaySsb, "UA", "EU", "K1AB/P", "20m", "SSB", 4},
    {kIaruFielddaySsb, "DL", "EU", "K1AB/P", "20m", "SSB", 6},
    {kIaruFielddaySsb, "DL", "EU", "K1AB", "20m", "SSB", 3},
    {kToec, "DL", "EU", "F5AB/M", "20m", "CW", 3},
    {kToec, "DL", "EU", "F5AB", "20m", "CW", 1},
    {kStPeteCup, "DL", "EU", "UA1AAA", "20m", "CW", 5},
    {kStPeteCup, "DL", "EU", "UA1BBB", "20m", "CW", 1},
    {kUa3rSprint, "UA", "EU", "UA3RAB", "20m", "CW", 7},
    {kUa3rSprint, "UA", "EU", "UA3AB", "20m", "CW", 2},
    {kUa3rSprint, "UA", "EU", "DL1AB", "20m", "CW", 3},
    {kUa3rSprint, "UA", "EU", "K1AB", "20m", "CW", 5},
    {kQm8flMemorial, "UA", "EU", "UA9WAB", "20m", "CW", 4},
    {kQm8flMemorial, "UA", "EU", "UA9AB", "20m", "CW", 1},
    // three tiers
    {kAnatolianRtty, "DL", "EU", "DL2AB", "20m", "RTTY", 5},
    {kAnatolianRtty, "DL", "EU", "F5AB", "20m", "RTTY", 10},
    {kAnatolianRtty, "DL", "EU", "K1AB", "20m", "RTTY", 15},
    {kJarts, "DL", "EU", "DL2AB", "20m", "RTTY", 2},  // the country tier is not tested
    {kYuDx, "DL", "EU", "HA1AB", "20m", "CW", 1},     // same ITU zone
    {kYuDx, "DL", "EU", "F5AB", "20m", "CW", 3},
    {kEaRtty, "DL", "EU", "F5AB", "40m", "RTTY", 3},
    {kEaRtty, "DL", "EU", "F5AB", "20m", "RTTY", 1},
    {kEaRtty, "DL", "EU", "K1AB", "80m", "RTTY", 6},
    {kCq160Cw, "DL", "EU", "DL2AB", "160m", "CW", 2},
    // decision lists
    {kCqWwDxCw, "DL", "EU", "DL2AB", "20m", "CW", 0},
    {kCqWwDxCw, "K", "NA", "VE3AB", "20m", "CW", 2},
    {kCqWwDxCw, "K", "NA", "PY1AB", "20m", "CW", 3},
    {kCqWwDxCw, "DL", "EU", "F5AB", "20m", "CW", 1},
    {kCqWpxCw, "K", "NA", "VE3AB", "40m", "CW", 4},
    {kCqWpxCw, "K", "NA", "VE3AB", "20m", "CW", 2},
    {kCqWpxCw, "DL", "EU", "F5AB", "80m", "CW", 2},
    {kCqWpxCw, "DL", "EU", "K1AB", "80m", "CW", 6},
    {kCqWpxCw, "DL", "EU", "DL2AB", "80m", "CW", 1},
    {kWpxRtty, "DL", "EU", "K1AB/MM", "40m", "RTTY", 4},
    {kWpxRtty, "DL", "EU", "K1AB", "20m", "RTTY", 3},
    {kAllAsianCw, "JA", "AS", "JA1AB", "20m", "CW", 0},
    {kAllAsianCw, "JA", "AS", "BY1AB", "160m", "CW", 3},
    {kAllAsianCw, "JA", "AS", "DL1AB", "80m", "CW", 6},
    {kAllAsianCw, "DL", "EU", "JA1AB", "10m", "CW", 2},
    {kAllAsianCw, "DL", "EU", "F5AB", "20m", "CW", 0},
    {kCroatianCw, "9A", "EU", "DL1AB", "40m", "CW", 4},
    {kCroatianCw, "9A", "EU", "K1AB", "20m", "CW", 6},
    {kCroatianCw, "DL", "EU", "9A1AB", "80m", "CW", 10},
    {kCroatianCw, "DL", "EU", "K1AB", "20m", "CW", 3},
    {kArrl160, "K", "NA", "VE3AB", "160m", "CW", 2},
    {kArrl160, "K", "NA", "DL1AB", "160m", "CW", 5},
    {kArrl160, "DL", "EU", "K1AB", "160m", "CW", 2},
    {kArrl160, "DL", "EU", "F5AB", "160m", "CW", 0},
    {"", "DL", "EU", "K1AB", "160m", "CW", 2},
    {kAriDx, "I", "EU", "IK1AB", "20m", "CW", 0},
    {kAriDx, "DL", "EU", "IK1AB", "20m", "CW", 10},
    {kAriDx, "DL", "EU", "F5AB", "20m", "CW", 1},
    {kCqM, "DL", "EU", "UA9AB", "20m", "CW", 2},
    {kCqM, "K", "NA", "UA3AB", "20m", "CW", 3},
    {kDlDxRtty, "DL", "EU", "DL2AB", "20m", "RTTY", 8},
    {kDlDxRtty, "K", "NA", "DL2AB", "20m", "RTTY", 20},
    {kDlDxRtty, "K", "NA", "F5AB", "20m", "RTTY", 15},
    {kKingOfSpainCw, "EA", "EU", "EA1AB", "20m", "CW", 2},
    {kKingOfSpainCw, "DL", "EU", "EA1AB", "20m", "CW", 3},
    {kEpcUkraine, "DL", "EU", "UR1AB", "20m", "CW", 10},
    {kGacw, "DL", "EU", "PY1AB", "20m", "CW", 5},
    {kTembrikCup, "DL", "EU", "DL2AB", "160m", "CW", 6},
    {kTembrikCup, "DL", "EU", "K1AB", "40m", "CW", 8},
    {kHaDx, "DL", "EU", "HA1AB", "20m", "CW", 6},
    {kHaDxOld, "DL", "EU", "F5AB", "20m", "CW", 0},
    {kHaDxOld, "DL", "EU", "K1AB", "20m", "CW", 3},
    {kHelvetia, "HB", "EU", "F5AB", "20m", "CW", 1},
    {kHelvetia, "DL", "EU", "F5AB", "20m", "CW", 0},
    {kHolyland, "4X", "AS", "4X1AB", "40m", "CW", 0},
    {kHolyland, "DL", "EU", "4X1AB", "40m", "CW", 2},
    {kKcj, "DL", "EU", "JA1AB", "20m", "CW", 1},
    {kLzDx, "DL", "EU", "LZ1AB", "20m", "CW", 10},
    {kOkOmDx, "OK", "EU", "OM1AB", "20m", "CW", 0},
    {kOkOmDx, "DL", "EU", "OK1AB", "20m", "CW", 1},
    {kPacc, "DL", "EU", "PA1AB", "20m", "CW", 1},
    {kSpDx, "SP", "EU", "SP2AB", "20m", "CW", 0},
    {kSpDx, "DL", "EU", "SP2AB", "20m", "CW", 3},
    {kWag, "DL", "EU", "DL2AB", "20m", "CW", 1},
    {kWag, "DL", "EU", "K1AB", "20m", "CW", 5},
    {kWaeCw, "DL", "EU", "K1AB", "20m", "CW", 1},
    {kWaeCw, "DL", "EU", "F5AB", "20m", "CW", 0},
    {kWaeCw, "K", "NA", "F5AB", "20m", "CW", 1},
    {kRsgb160, "DL", "EU", "G3AB", "160m", "CW", 3},
    {kRsgb160, "DL", "EU", "F5AB", "160m", "CW", 0},
    {kRsgb2128, "G", "EU", "GM3AB", "15m", "CW", 0},
    {kRsgb2128, "G", "EU", "F5AB", "15m", "CW", 3},
    {kRsgb2128, "DL", "EU", "G3AB", "15m", "CW", 3},
    {kRsgb2128, "DL", "EU", "F5AB", "15m", "CW", 0},
    {kUa2Qp, "DL", "EU", "UA2AB", "20m", "CW", 5},
    {kRdxc, "UA", "EU", "UA9AB", "20m", "CW", 5},
    {kRdxc, "DL", "EU", "UA3AB", "20m", "CW", 10},
    {kRda, "UA", "EU", "UA3AB/P", "20m", "CW", 10},
    {kRda, "DL", "EU", "F5AB", "20m", "CW", 0},
    {kUdxc, "UR", "EU", "K1AB", "20m", "CW", 3},
    {kUnDx, "DL", "EU", "UN7AB", "20m", "CW", 10},
    {kYoDx, "YO", "EU", "K1AB", "20m", "CW", 8},
    {kUkDxCw, "G", "EU", "GM3AB", "20m", "CW", 2},
    {kUkDxCw, "DL", "EU", "G3AB", "20m", "CW", 5},
    {kUkrChampCw, "UR", "EU", "UR1AB", "20m", "CW", 2},
    {kUkrChampCw, "UR", "EU", "UA1AB", "20m", "CW", 0},
    // no row, and a Name that differs only in letter case
    {"Some contest", "DL", "EU", "K1AB", "20m", "CW", 0},
    {"cq ww dx contest (cw)", "DL", "EU", "K1AB", "20m", "CW", 0},
};

TEST(CalcQSOPoints, RowsBySample) {
  // One fixture serves all rows. Each row resets only contest, country and continent, so other
  // station fields keep the fixture's values.
  test::ScoringFixture f;
  for (const PointsCase& c : kCases) {
    f.Select(c.contest);
    f.station.Country = c.own;
    f.station.Cont = c.ownCont;
    TQSOPoints p = CalcQSOPoints(f.Ctx(), f.Qso(c.call, c.band, c.mode));
    // Streams contest, own country, call and band, so a failing row can be found in the table.
    EXPECT_EQ(p, (TQSOPoints{c.expected, 0, 0})) << c.contest << " / " << c.own << " / " << c.call << " " << c.band;
  }
}

TEST(CalcQSOPoints, LookupByRecordPrefixOrByCall) {
  test::ScoringFixture f;
  // The stored prefix says Germany, the call says the USA.
  TQSOData q = f.Qso("K1ABC");
  q.DXPrefix = "DL";
  f.Select(kCqWwDxCw);  // record prefix: same country
  EXPECT_EQ(CalcQSOPoints(f.Ctx(), q).Points, 0);
  f.Select(kWaeCw);  // by call: a non-European station
  EXPECT_EQ(CalcQSOPoints(f.Ctx(), q).Points, 1);
}

TEST(CalcQSOPoints, UbaDxCountsTheListedCountries) {
  test::ScoringFixture f;
  f.Select(kUbaDxCw);
  // With F and ON listed, F5AB scores 3 and K1AB 1 from the fixture's own country. From ON these
  // become 2 and 3, so the points depend on both the list and the own country.
  f.state.Mults1 = {{"F", {}}, {"ON", {}}};
  EXPECT_EQ(CalcQSOPoints(f.Ctx(), f.Qso("F5AB")).Points, 3);
  EXPECT_EQ(CalcQSOPoints(f.Ctx(), f.Qso("K1AB")).Points, 1);
  f.station.Country = "ON";
  EXPECT_EQ(CalcQSOPoints(f.Ctx(), f.Qso("F5AB")).Points, 2);
  EXPECT_EQ(CalcQSOPoints(f.Ctx(), f.Qso("K1AB")).Points, 3);
}

TEST(CalcQSOPoints, ScandinavianAreasComeFromTheDomesticList) {
  test::ScoringFixture f;
  f.Select(kSacCw);
  // Only OH and SM are listed, so SM5AB counts as inside and K1AB and DL1AB as outside. From
  // outside, the band changes the points: 3 on 40m, 1 on 20m.
  f.domestic = {{"OH", "OH"}, {"SM", "SM"}};
  f.Own("K1AB", "K", "NA");
  EXPECT_EQ(CalcQSOPoints(f.Ctx(), f.Qso("DL1AB", "40m")).Points, 3);
  EXPECT_EQ(CalcQSOPoints(f.Ctx(), f.Qso("DL1AB", "20m")).Points, 1);
  f.Own("SM5AB", "SM", "EU");
  EXPECT_EQ(CalcQSOPoints(f.Ctx(), f.Qso("DL1AB", "20m")).Points, 2);
  EXPECT_EQ(CalcQSOPoints(f.Ctx(), f.Qso("K1AB", "20m")).Points, 3);
}

// A rule that reads its points from the exchange must not produce the mark of
// a contact deleted by a team station.
TEST(CalcQSOPoints, NeverGivesTheDeletedMark) {
  test::ScoringFixture f;
  // Ad hoc row whose rule returns the exchange read as an integer, or 0 when it is not one.
  PointsRow fromExchange{{"Exchange points"}, [](const PointsInput& in, const PointsRow&) {
                           return TQSOPoints{rules::ToInt(in.q.RcvdExch).value_or(0), 0, 0};
                         }};
  // Exchange -1 would produce the deleted mark; ApplyPointsRow must give 0 instead, while an
  // ordinary 57 passes through.
  TQSOData q = f.Qso("K1AB", "20m", "CW", "12:00", "-1");
  EXPECT_EQ(ApplyPointsRow(f.Ctx(), q, fromExchange).Points, 0);
  q.RcvdExch = "57";
  EXPECT_EQ(ApplyPointsRow(f.Ctx(), q, fromExchange).Points, 57);
}

// PointsDuplicates reports contests matched by more than one row; an empty result means each
// contest is scored by a single row.
TEST(CalcQSOPoints, EveryContestHasOneRow) { EXPECT_TRUE(PointsDuplicates().empty()); }

}  // namespace
}  // namespace quorva
