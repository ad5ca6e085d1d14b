/*
 * Tests GuessExchange, which proposes an exchange for a call from the selected contest. It draws
 * on the earlier counted contact of that call, the prefix lists and a domestic code table. A
 * parameterised table runs each case on a fresh fixture, with an unrelated contact logged first
 * and, when given, an earlier contact of the call. Depending on the contest the proposal is the
 * earlier exchange, a part of it, a zone, a continent or district code, or nothing. A separate
 * test checks which earlier contact is chosen.
 */
#include "engine/guess_exchange.h"

#include <gtest/gtest.h>

#include <ostream>

#include "engine/contest_names.h"
#include "engine/scoring_fixture.h"

namespace quorva {
namespace {

// One case: a label, the contest, the call, the earlier exchange if any, the expected proposal,
// the own country (DL unless set) and whether a full guess is asked.
struct GuessCase {
  const char* what;
  std::string_view contest;
  const char* call;
  const char* previous;  // what the call sent in an earlier contact; null: never worked
  const char* expected;
  const char* own = "DL";
  // With false, the CQ WW case still gets the zone while the SP DX case gets an empty string.
  bool full = true;
};
// Printing only the label lets gtest name a failing case readably.
std::ostream& operator<<(std::ostream& os, const GuessCase& c) { return os << c.what; }

const GuessCase kCases[] = {
    // Only the CQ WW zone is proposed without a full guess.
    {"not full: CQ WW gives the zone", kCqWwDxCw, "UA3AB", "15", "16", "DL", false},
    {"not full: other contests nothing", kSpDx, "SP5AB", "123", "", "DL", false},
    {"CQ WW: the earlier exchange", kCqWwDxCw, "DL1AB", "15", "15"},
    {"CQ WW: else the zone", kCqWwDxSsb, "DL1AB", nullptr, "14"},
    {"no row", kHaDxOld, "HA1AB", "123", ""},
    {"never a proposal", kEaRtty, "EA1AB", "123", ""},
    {"earlier exchange only", kArrl10, "K1AB", nullptr, ""},
    {"empty Name as 160 m", "", "K1AB", "CT", "CT"},
    {"GACW: a blank call", kGacw, "  ", "05", ""},
    {"GACW: the zone", kGacw, "DL1AB", nullptr, "14"},
    {"Black Sea: the ITU zone", kBlackSeaCup, "DL1AB", nullptr, "28"},
    {"CQMM: the continent", kCqmm, "DL1AB", nullptr, "EU"},
    // The earlier exchange for one country only.
    {"SP DX: Polish", kSpDx, "SP5AB", "123", "123"},
    {"SP DX: other", kSpDx, "DL1AB", "123", ""},
    {"UK DX: G beginning", kUkDxCw, "GM3AB", "AB", "AB"},
    {"ARRL 10: XE", kArrl10, "XE1AB", "DF", "DF"},
    {"St. Petersburg: home area", kStPeteCup, "UA1AAB", "SP05", "SP05"},
    {"St. Petersburg: other area", kStPeteCup, "UA3AB", "SP05", ""},
    {"UA3R: local", kUa3r, "UA3RAB", "TB01", "TB01"},
    // A part of the earlier exchange.
    {"Russian cup: the square", kRusCupSsb, "UA3AB", "599001MA", "01MA"},
    {"Russian cup: short", kRusCupSsb, "UA3AB", "MA", "MA"},
    {"Asia: before the report", kAsiaChamp, "UA9AB", "59918", "59"},
    {"Asia: nothing before the report", kAsiaChamp, "UA9AB", "599", ""},
    {"VHF: the locator", kVhfChampFo, "UA3AB", "001KO85TR", "KO85TR"},
    {"Russian championship: the zone", kRusChampCw, "UA3AB", "512", "5"},
    {"Ural: the field", kUralCup, "UA9AB", "KO123", "KO"},
    {"UA4N: local", kUa4n, "UA4NAB", "12345", "12"},
    {"UA4N: other area", kUa4n, "UA3AB", "12345", ""},
    {"RSGB 21/28: letters of a G", kRsgb2128, "G3AB", "001ABC", "ABC"},
    {"RSGB 21/28: other", kRsgb2128, "DL1AB", "001ABC", ""},
    {"IOTA: the reference", kIota, "G3AB", "001/EU005", "EU005"},
    {"MIA: a serial", kMia, "G3AB", "123", ""},
    {"MIA: a reference", kMia, "G3AB", "M12", "M12"},
    {"QVJN: from the latitude", kQvjn, "UA1AB", "001SEVER", "01SEVER"},
    {"QVJN: no latitude", kQvjn, "UA1AB", "ABC", "ABC"},
    {"QVJN: the letter first", kQvjn, "UA1AB", "N12", "N12"},
    {"Polar: member", kPolarRadist, "UA1AB", "AC12", "AC12"},
    {"Polar: no member", kArcticCup, "UA1AB", "599", ""},
    {"Polar: the member list", kPolarSprint, "UA3KDR", nullptr, "KDR5"},
    // The domestic list.
    {"KDR: the member list", kKdrWeek, "UA3KDR", "999", "KDR5"},
    {"EPC Russia: earlier first", kEpcRussia, "UA3KDR", "EPC1", "EPC1"},
    {"EPC Russia: the member list", kEpcRussia, "UA3KDR", nullptr, "KDR5"},
    {"RCC: the member list first", kRcc, "UA3KDR", "12", "KDR5"},
    {"RCC: earlier", kRcc, "UA3AB", "12", "12"},
    {"RCC: the zone", kRcc, "UA3AB", nullptr, "29"},
    {"Portal: earlier member", kPortalContest, "UA3AB", "M1", "M1"},
    {"Portal: earlier serial", kPortalContest, "UA3AB", "123", ""},
    // Russian and Ukrainian stations.
    {"RDA: earlier", kRda, "UA3AB", "MA01", "MA01"},
    {"RDA: the district", kRda, "UA3AB", nullptr, "MO"},
    {"RDA: no district", kRda, "R1FJ", nullptr, "FJ"},
    {"RDA: DX", kRda, "DL1AB", "MA01", ""},
    {"RDXC: the oblast", kRdxc, "UA3AB", nullptr, "MOS"},
    {"Russian PSK: by the call", kRusPsk, "UA3AB", nullptr, "MOS"},
    {"Russian PSK: DX", kRusPsk, "DL1AB", "001", ""},
    {"Russian RTTY: DX earlier", kRusRtty, "DL1AB", "001", "001"},
    {"Russian RTTY: DX zone", kRusRtty, "DL1AB", nullptr, "14"},
    {"UDXC: the oblast", kUdxc, "UR5UAB", nullptr, "KV"},
    {"UDXC: DX", kUdxc, "DL1AB", "001", ""},
    {"Ukrainian championship: earlier", kUkrChampCw, "UR5UAB", "KV123", "KV"},
    {"Ukrainian championship: the oblast", kUkrCupLp, "UR5UAB", nullptr, "KV"},
    {"Ukrainian RTTY: any earlier", kUkrRttyChamp, "DL1AB", "KV1", "KV"},
    {"Ukrainian RTTY: DX", kUkrRttyChamp, "DL1AB", nullptr, ""},
    {"JIDX: JA station", kJidx, "DL1AB", nullptr, "14", "JA"},
    {"JIDX: other station", kJidxHfCw, "JA1AB", nullptr, ""},
    {"LZ: Bulgarian without earlier", kLzDx, "LZ1AB", nullptr, ""},
    {"LZ: the zone", kLzDx, "DL1AB", nullptr, "28"},
    {"CQ 160: K", kCq160Cw, "K1AB", "CT", "CT"},
    {"CQ 160: DX the zone", kCq160Ssb, "DL1AB", "15", "14"},
    {"YU: the zone", kYuDx, "DL1AB", "99", "28"},
};

class GuessExchangeTest : public ::testing::TestWithParam<GuessCase> {
 protected:
  // Each case starts from the shared country text plus an entity for R1FJ, an alternative list
  // holding only Moscow, and a domestic table keyed by call parts.
  void SetUp() override {
    LoadPrefixListFromText(f.countries, test::CountryFixtureText() +
                                            test::CtyEntity("Franz Josef Land", "40", "75", "EU", "R1FJ", "R1FJ"));
    LoadPrefixListFromText(f.alt, test::CtyEntity("Moscow", "16", "29", "EU", "UA3A", "UA3A,RA3A"));
    f.domestic = {{"3A", "MOS"}, {"R1FJ", "FJL"}, {"UR5U", "KV"}, {"UA3KDR", "KDR5"}};
  }
  std::string Guess(const std::string& call, bool full = true) { return GuessExchange(f.Ctx(), call, full); }
  // Points default to 1; a negative value marks the contact as not counted, which the guess then
  // skips.
  void Logged(const char* call, const char* rcvd, int32_t points = 1) {
    TQSOData q = f.Qso(call, "20m", "CW", "12:00", rcvd);
    q.Points = points;
    f.Log(q);
  }
  test::ScoringFixture f;
};

TEST_P(GuessExchangeTest, RowsBySample) {
  const GuessCase& c = GetParam();
  f.Select(c.contest);
  f.station.Country = c.own;
  // The unrelated contact comes first so a case passes only if the guess uses the call's own
  // contact and not simply the latest one.
  Logged("OTHER", "77");
  if (c.previous) Logged(c.call, c.previous);
  EXPECT_EQ(Guess(c.call, c.full), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, GuessExchangeTest, ::testing::ValuesIn(kCases));

// The earlier exchange is the first counted contact with exactly that call in
// the log, whatever call the operator typed last.
TEST_F(GuessExchangeTest, TheFirstCountedContactOfTheCall) {
  f.Select(kCqWwDxCw);
  // With only this contact in prev, the CQ WW guess is still the zone 14, so prev does not supply
  // the earlier exchange here.
  f.prev = {f.Qso("DL1AB", "20m", "CW", "12:00", "40")};
  EXPECT_EQ(Guess("DL1AB"), "14");
  // Neither the -1 contact nor the lower-case call counts for DL1AB, so the zone is proposed
  // again.
  Logged("DL1AB", "15", -1);
  Logged("dl1ab", "16");
  EXPECT_EQ(Guess("DL1AB"), "14");
  Logged("DL1AB", "17");
  Logged("DL1AB", "18");
  // Of two counted contacts the first, 17, wins, and the lower-case call finds its own contact,
  // 16.
  EXPECT_EQ(Guess("DL1AB"), "17");
  EXPECT_EQ(Guess("dl1ab"), "16");
}

}  // namespace
}  // namespace quorva
