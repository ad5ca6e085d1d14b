/*
 * Checks the rows of worldwide contests with one table of MultCase samples and then a few
 * sequences of committed contacts. Each sample names the contest, own country, call and exchange,
 * the known names per kind with "|" between kinds, and the expected text and flags. WorldSequences
 * loads a wide country list, derives each contact with CheckNewMults and commits it with AddQSO.
 * It then checks how lists grow, how areas count per band and which prefix the zone rows use.
 */
#include <gtest/gtest.h>

#include "engine/contest_names.h"
#include "engine/log_totals.h"
#include "engine/mult_case.h"
#include "engine/mult_rules.h"

namespace quorva {
namespace {

using test::MultCase;

// Names written with "@" and a digit are listed with that slot already marked: the RSGB rows with
// "DL@1" give "DL" and 1 on CW but "-" and 0 on SSB.
const MultCase kWorldCases[] = {
    // Countries and call areas.
    {kCroatianCw, "DL", "K1ABC", "", "K DL", "K", 1},
    {kDxpedition, "DL", "ZZ1AB", "", "K DL", "-", 0},  // no country: empty prefix, in no list
    {kIaruFielddayCw, "DL", "F5AB/P", "", "F@0", "-", 0},
    {kCqM, "UA", "RA9AB", "", "UA UA9", "UA", 1},
    {kAnatolianRtty, "DL", "K6AB", "", "K DL | K6 K1", "K K6", 3},
    {kAnatolianRtty, "DL", "DL1ABC", "", "K DL | K6", "DL -", 1},
    {kAnatolianPsk, "DL", "TA2AB", "", "TA | TA2", "TA TA2", 3},
    {kDarcCorona, "DL", "JA1ABC", "", "JA | JA1", "JA JA1", 3},
    {kDarcCorona, "DL", "VK2AB", "", "VK | VK2", "VK -", 1},
    {kDlDxRtty, "DL", "VK2AB", "", "VK | VK2", "VK VK2", 3},
    {kSartg, "DL", "K6AB", "", "K@0 | K6", "- K6", 2},
    {kBartgSprint, "DL", "VK2AB", "", "VK | VK2 | OC", "VK VK2 OC", 7},
    {kBartgSprint, "DL", "F5AB", "", "F | F5 | EU", "F - EU", 5},
    {kVenezuela, "DL", "YV5AB", "", "YV | YV5", "YV YV5", 3},
    {kVenezuela, "DL", "K6AB", "", "K | K6", "K -", 1},
    {kJarts, "DL", "JA1ABC", "", "JA JA1", "JA1", 1},
    {kJarts, "DL", "DL1ABC", "", "DL", "DL", 1},
    {kKarde, "DL", "ZL2AB", "", "ZL ZL2", "ZL2", 1},
    {kWaeCw, "DL", "RA9AB", "", "UA9 RA9", "UA9", 1},
    {kWaeSsb, "DL", "K6AB", "", "K6", "K6", 1},
    {kWaeRtty, "DL", "F5AB", "", "F", "F", 1},
    {kSacCw, "DL", "OH0AB", "", "OH0 OH", "OH0", 1, 0, "CW", "", "OH OH0 SM LA"},
    {kSacCw, "DL", "OH2AB", "", "OH2 OH", "OH2", 1, 0, "CW", "", "OH OH0 SM LA"},
    {kSacSsb, "SM", "DL1ABC", "", "OH2 DL", "DL", 1, 0, "SSB", "", "OH SM LA"},
    // Scandinavia working Scandinavia is not accepted: no multiplier.
    {kSacSsb, "SM", "OH2AB", "", "OH2 OH", "-", 0, 0, "SSB", "", "OH SM LA"},
    {kPacc, "PA", "JA1ABC", "", "JA JA1", "JA1", 1},
    {kPacc, "PA", "DL1ABC", "", "DL", "DL", 1},
    {kPacc, "DL", "PA3AB", "NH", "NH", "NH", 1},
    {kRsgb2128, "G", "GM3AB", "", "GM", "-", 0},
    {kRsgb2128, "DL", "F5AB", "", "F", "-", 0},
    {kRsgb2128, "G", "K6AB", "", "K K6", "K6", 1},
    {kRsgb2128, "G", "DL1ABC", "", "DL@1", "DL", 1},
    {kRsgb2128, "G", "DL1ABC", "", "DL@1", "-", 0, 0, "SSB"},
    {kRsgb2128, "DL", "G3AB", "001 LO", "LO", "LO", 1},
    // Prefixes.
    {kCqWpxCw, "DL", "S50AB", "", "", "S50", 1, 1},
    {kCqWpxSsb, "DL", "S50AB", "", "S50@0", "-", 0},
    {kWpxRtty, "DL", "", "", "", "-", 0},  // a call not typed yet is no prefix
    {kOceaniaSsb, "DL", "DL1ABC", "", "DL1", "-", 0},
    {kOceaniaCw, "DL", "VK2AB", "", "", "VK2", 1, 1},
    {kOceaniaCw, "VK", "DL1ABC", "", "", "DL1", 1, 1},
    {kAllAsianCw, "JA", "K1ABC", "", "K", "K", 1},
    {kAllAsianCw, "JA", "JA1ABC", "", "K", "-", 0},
    {kAllAsianSsb, "DL", "JA1ABC", "", "", "JA1", 1, 1},
    {kAllAsianSsb, "DL", "K1ABC", "", "", "-", 0},
    {kOkOmDx, "OK", "K1ABC", "", "", "K1", 1, 1},
    {kOkOmDx, "DL", "OK1AB", "PRA", "PRA", "PRA", 1},
    {kOkOmDx, "DL", "OK1AB", "XYZ", "PRA", "-", 0},
    {kCqmm, "DL", "PY1AB", "", "PY", "PY PY1", 3, 2},
    {kCqmm, "DL", "DL1ABC", "", "DL", "DL -", 1},
    // Zones and numbers from the exchange.
    {kCqWwDxCw, "DL", "K1ABC", "05", "K | 05", "K 05", 3},
    {kCqWwDxSsb, "DL", "DL1ABC", "", "DL@0 | 14", "- 14", 2},
    {kGacw, "DL", "JA1ABC", "25", "JA | 25@0", "JA -", 1},
    {kCqRjRtty, "DL", "K1ABC", "5 MA", "K | 05 | MA", "K 05 MA", 7},
    {kCqRjRtty, "DL", "K1ABC", "", "K | 05 | MA", "K 05 -", 3},
    {kCqRjRtty, "DL", "VE3AB", "ON 4", "VE | 04 | ON", "VE 04 ON", 7},
    {kCqRjRtty, "DL", "DL1ABC", "14", "DL | 14 | MA", "DL 14 -", 3},
    {kJidx, "DL", "JA1ABC", " 7 ", "07", "07", 1},
    {kJidxPhone, "JA", "K1ABC", "05", "K | 05", "K 05", 3},
    {kJidxHfCw, "JD1/M", "DL1ABC", "", "DL | 14", "DL 14", 3},
    {kYuDx, "DL", "YU1AB", "", "28", "28 YU1", 3, 2},
    {kYuDx, "DL", "DL1ABC", "", "28@0", "- -", 0},
    {kLzDx, "DL", "LZ1AB", "5", "05 | 05", "05 05", 3},
    {kLzDx, "DL", "DL1ABC", "14", "14 | 14", "14 -", 1},
    {kIaruHf, "DL", "DL1ABC", "DARC", "", "DARC", 1, 1},
    {kIaruHf, "DL", "K1ABC", "", "", "-", 0},
    {kRcc, "DL", "UA1ABC", "123", "123@0", "-", 0},
    {kTembrikCup, "DL", "UN7AB", "AB", "AB", "AB", 1},
    {kNauryz, "DL", "UN7AB", "XX", "AB", "-", 0},
};

class WorldRows : public ::testing::TestWithParam<MultCase> {};
TEST_P(WorldRows, FormTheNamesOfTheRule) { test::ExpectCase(GetParam()); }
INSTANTIATE_TEST_SUITE_P(Cases, WorldRows, ::testing::ValuesIn(kWorldCases));

class WorldSequences : public ::testing::Test {
 protected:
  test::ScoringFixture f;

  // The wide list resolves the many countries the sequences need; f.state starts empty in each
  // test.
  void SetUp() override { LoadPrefixListFromText(f.countries, test::WideCountryText()); }
  // Derives and commits like the entry window.
  MultResult Save(const std::string& call, const std::string& band, const std::string& exch = "") {
    // Every saved contact is RTTY at 12:00, so only the call, band and exchange vary between
    // saves.
    TQSOData q = f.Qso(call, band, "RTTY", "12:00", exch);
    MultResult r = CheckNewMults(f.Ctx(), q);
    // Kept so tests can check the text of the last saved contact after the result is returned.
    text = q.MultString;
    EXPECT_TRUE(AddQSO(f.Ctx(), q, r));
    return r;
  }
  std::string text;
};

TEST_F(WorldSequences, AnAreaCountsOncePerBandBesideItsCountry) {
  f.Select(kAnatolianRtty, 2);
  f.state.Mults1 = {{"K", {}}, {"DL", {}}};
  f.state.Mults2 = {{"K1", {}}, {"K6", {}}};
  // K6AB on 20m is new for both the country and the call area, "K K6". W6XY is in the same country
  // and area, so on 20m it gives "- -". On 15m both are new again, making 4 in total.
  EXPECT_EQ(Save("K6AB", "20m").Flags, 3);
  EXPECT_EQ(text, "K K6");
  EXPECT_EQ(Save("W6XY", "20m").Flags, 0);
  EXPECT_EQ(text, "- -");
  EXPECT_EQ(Save("W6XY", "15m").Flags, 3);
  EXPECT_EQ(f.state.TotalMults, 4);
}

TEST_F(WorldSequences, APrefixIsAppendedOnceAndThenKnown) {
  f.Select(kCqWpxCw, 1);
  MultResult r = Save("S50AB", "20m");
  // The first save appends S50 at the commit; later S50 calls find that entry instead of adding
  // another.
  EXPECT_EQ(r.CurMult1Index(), kMultToAppend);
  ASSERT_EQ(f.state.Mults1.size(), 1u);
  EXPECT_EQ(Save("S50XY", "20m").Flags, 0);
  EXPECT_EQ(text, "-");
  EXPECT_EQ(Save("S50XY", "40m").Flags, 0);  // counted once per contest
  EXPECT_EQ(f.state.Mults1.size(), 1u);
}

TEST_F(WorldSequences, OutsideOceaniaNothingIsCountedOrAppended) {
  f.Select(kOceaniaSsb, 1);
  EXPECT_EQ(Save("DL2AB", "20m").Flags, 0);
  EXPECT_EQ(text, "-");
  // A DL station in the Oceania SSB contest gets no prefix, and the list gains no entry.
  EXPECT_TRUE(f.state.Mults1.empty());
}

// The zone rows count the prefix stored with the contact, not the call's.
TEST_F(WorldSequences, ZoneRowsCountTheStoredPrefix) {
  f.Select(kCqWwDxCw, 2);
  f.state.Mults1 = {{"K", {}}, {"KH6", {}}};
  f.state.Mults2 = {{"31", {}}};
  TQSOData q = f.Qso("K1ABC/KH6", "20m", "CW", "12:00", "31");
  // The stored prefix differs from the call's country and decides the first kind's name "KH6".
  q.DXPrefix = "KH6";
  CheckNewMults(f.Ctx(), q);
  EXPECT_EQ(q.MultString, "KH6 31");
}

}  // namespace
}  // namespace quorva
