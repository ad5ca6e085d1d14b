/*
 * Tests how multipliers are derived for Russian, Ukrainian and other regional contests, first
 * through a table of sample rows and then through contact sequences. Each row goes to the shared
 * expectation helper, running against a fixture with extra country entries, a district prefix list
 * and a district-to-oblast list. UkrainianTours builds on that fixture to follow the Ukrainian
 * championship's second tour. It commits contacts with AddQSO, reads their texts and TotalMults,
 * and then rebuilds the totals from the log to check that a rebuild gives the same results as live
 * entry.
 */
#include <gtest/gtest.h>

#include "engine/call_mults.h"
#include "engine/contest_names.h"
#include "engine/log_totals.h"
#include "engine/mult_row_sample.h"

namespace quorva {
namespace {

using test::RowSample;

// Each own station gives a country and a call; the rows pick the one whose position, DX or home
// country, the rule under test depends on.
const test::OwnStation kDL{"DL", "DL1ABC"};
const test::OwnStation kUA{"UA", "UA3ABC"};
const test::OwnStation kUR{"UR", "UR5ABC"};
// Characters 3-4 "1A": inside the QK3VT cup's home area.
const test::OwnStation kQkHome{"UA", "UA1AAB"};
// Characters 3-4 of this call are "2X", so the station is outside the cup's home area; the away
// rows then count only home districts and the club station.
const test::OwnStation kQkAway{"DL", "DL2XYZ"};

// Each row gives a label, contest, own station, call, exchange, the first and second kinds' known
// names, the expected text with "-" for a kind that brings nothing, the flags and an optional
// mode. The flags hold bit 1 for the first kind and bit 2 for the second, so "UA YA" is 3 and "DL
// -" is 1.
const RowSample kCases[] = {
    // Russian and Ukrainian DX contests.
    {"RDXC: old district code", kRdxc, kDL, "UA3AB", "SH", {"UA"}, {"YA"}, "UA YA", 3},
    {"RDXC: oblast", kRdxc, kDL, "UA3AB", "MA", {"UA"}, {"MA"}, "UA MA", 3},
    {"RDXC: R1 country", kRdxc, kDL, "R1FJ", "FJ", {"R1FJ"}, {"FJ"}, "R1FJ FJ", 3},
    {"RDXC: DX", kRdxc, kUA, "DL1AB", "001", {"DL"}, {"YA"}, "DL -", 1},
    {"Russian PSK: Asiatic Russia", kRusPsk, kDL, "UA9AB", "NS", {"UA9"}, {"NS"}, "UA9 NS", 3},
    {"Russian RTTY: R1 has no oblast", kRusRtty, kDL, "R1FJ", "FJ", {"R1FJ"}, {"FJ"}, "R1FJ -", 1},
    {"EPC Ukraine: UR", kEpcUkraine, kDL, "UR5AB", "12", {"UR"}, {"12"}, "UR 12", 3},
    {"EPC Ukraine: DX", kEpcUkraine, kUR, "DL1AB", "12", {"DL"}, {"12"}, "DL -", 1},
    {"UDXC: UR station has one kind", kUdxc, kUR, "DL1AB", "001", {"DL"}, {}, "DL", 1},
    {"UDXC: oblast", kUdxc, kDL, "UR5AB", "KV", {"UR"}, {"KV"}, "UR KV", 3},
    {"UDXC: DX", kUdxc, kDL, "K1AB", "001", {"K"}, {"KV"}, "K -", 1},
    {"RDA: DX station", kRda, kDL, "UA3AB", "MA01", {"MA01"}, {}, "MA01", 1},
    {"RDA: DX station, DX call", kRda, kDL, "DL1AB", "001", {"MA01"}, {}, "-", 0},
    {"RDA: Russian station", kRda, kUA, "UA3AB", "MA01", {"MA01"}, {"UA"}, "MA01 UA", 3},
    {"EPC Russia: member", kEpcRussia, kDL, "UA3AB", "EPC1234", {"EPC1234"}, {}, "EPC1234 -", 1},
    {"EPC Russia: grid grows", kEpcRussia, kDL, "UA3AB", "KO85", {"EPC1234"}, {}, "- KO85", 2},
    {"QM8FL: region and prefix", kQm8flMemorial, kDL, "UA9WAB", "AB", {"AB"}, {}, "AB UA9", 3},
    {"OZChR: UA9 counts as UA", kOzChR, kDL, "UA9AB", "30", {"UA"}, {"30"}, "UA 30", 3},
    {"Russian championship", kRusChampCw, kDL, "UA3AB", "3123", {"UA"}, {"3"}, "UA 3", 3},
    // Regional championships, cups and club events.
    {"Russian cup: field", kRusCupCw, kDL, "UA3AB", "007KO85", {"KO"}, {}, "KO", 1},
    {"Russian cup: short exchange", kRusCupSsb, kDL, "UA3AB", "KO", {"KO"}, {}, "KO", 1, "SSB"},
    {"Russian cup: empty exchange", kRusCupDigi, kDL, "UA3AB", "", {"KO"}, {}, "-", 0},
    {"South district cup: square grows", kSouthDistrictCup, kDL, "UA6AB", "001KN97", {}, {}, "KN97", 1},
    {"VHF FO: locator", kVhfChampFo, kDL, "UA3AB", "001 KO85TR", {}, {}, "KO85", 1},
    {"VHF FO: no locator", kVhfChampFo, kDL, "UA3AB", "001 8", {}, {}, "-", 0},
    {"VHF FO: lower case", kVhfChampFo, kDL, "UA3AB", "001ko85tr", {}, {}, "-", 0},
    {"VHF FO: one character", kVhfChampFo, kDL, "UA3AB", "K", {}, {}, "-", 0},
    {"R0 championship", kR0Champ, kDL, "UA0AB", "3123", {"3"}, {}, "3", 1},
    {"Ural cup", kUralCup, kDL, "UA9AB", "KO123", {"KO"}, {}, "KO", 1},
    {"Ukrainian RTTY: grows", kUkrRttyChamp, kDL, "UR5AB", "KV123", {}, {}, "KV", 1, "RTTY"},
    {"St. Petersburg cup", kStPeteCup, kDL, "UA1AB", "SP05", {"SP05"}, {}, "SP05", 1},
    {"KDR week", kKdrWeek, kDL, "UA3AB", "KDR1", {"KDR1"}, {}, "KDR1", 1},
    {"Polar: member grows", kPolarRadist, kDL, "UA1AB", "AC123", {}, {}, "AC123", 1},
    {"Polar: no member", kArcticCup, kDL, "UA1AB", "599", {}, {}, "-", 0, "SSB"},
    {"Volga: prefix grows", kVolgaChamp, kDL, "UA3AB", "001", {}, {}, "UA3", 1},
    {"Portal: member", kPortalContest, kDL, "UA3AB", "M123", {}, {}, "UA3AB", 1},
    {"Portal: no member", kPortalContest, kDL, "UA3AB", "123", {}, {}, "-", 0},
    {"Youth: Belarus", kRusYouth, kDL, "EU1AB", "", {"EW1"}, {}, "EW1", 1},
    {"Youth: European Russia", kRusYouth, kDL, "UA3AB", "", {"UA3A"}, {}, "UA3A", 1},
    {"Youth: Asiatic Russia", kRusYouth, kDL, "UA9AB", "", {"UA9A"}, {}, "UA9A", 1},
    {"Youth: Ukraine", kRusYouth, kDL, "UR5UAB", "", {"UR5U"}, {}, "UR5U", 1},
    {"Youth: Kazakhstan", kRusYouth, kDL, "UN7AB", "", {"UN7A"}, {}, "UN7A", 1},
    {"Youth: call ends at its digit", kRusYouth, kDL, "UA3", "", {"UA3"}, {}, "-", 0},
    {"Youth: other country", kRusYouth, kDL, "DL1AB", "", {"DL1A"}, {}, "-", 0},
    {"UA3R: local", kUa3r, kDL, "UA3RAB", "TB01", {"TB01"}, {}, "TB01", 1},
    {"UA3R: other area", kUa3r, kDL, "UA3AB", "TB01", {"TB01"}, {}, "-", 0},
    {"UA4N: 4O", kUa4n, kDL, "UA4OAB", "12345", {"12"}, {}, "12", 1},
    {"UA4N: other area", kUa4n, kDL, "UA3AB", "12345", {"12"}, {}, "-", 0},
    {"UA3R sprint: oblast by district", kUa3rSprint, kDL, "UA3AB", "", {"MA", "SP"}, {}, "MA", 1},
    {"UA3R sprint: district unknown", kUa3rSprint, kDL, "UA9AB", "", {"MA", "SP"}, {}, "-", 0},
    {"UA3R sprint: DX", kUa3rSprint, kDL, "DL1AB", "", {"MA", "SP"}, {}, "-", 0},
    {"QK3VT home: DX", kQk3vtCup, kQkHome, "DL1AB", "001", {"DL"}, {"SP"}, "DL -", 1},
    {"QK3VT home: oblast", kQk3vtCup, kQkHome, "UA3AB", "001", {"UA"}, {"MA"}, "UA MA", 3},
    {"QK3VT away: home district", kQk3vtCup, kQkAway, "UA1AB", "SP05", {"SP05"}, {}, "SP05", 1},
    {"QK3VT away: the club station", kQk3vtCup, kQkAway, "QX5VT", "SP05", {"SP05"}, {}, "SP05", 1},
    {"QK3VT away: other area", kQk3vtCup, kQkAway, "UA3AB", "SP05", {"SP05"}, {}, "-", 0},
    {"Ukrainian championship", kUkrChampCw, kDL, "UR5AB", "KV123", {"KV"}, {}, "KV", 1},
};

// Shared fixture for the table; UkrainianTours derives from it and reuses its lists.
class RegionalMults : public ::testing::TestWithParam<RowSample> {
 protected:
  void SetUp() override {
    // The added entities let R1FJ, EU/EW and the club call QX5VT resolve to countries that the
    // rows expect; QX5VT counts as European Russia in the QK3VT away row.
    LoadPrefixListFromText(f.countries, test::CountryFixtureText() +
                                            test::CtyEntity("Belarus", "16", "29", "EU", "EU", "EU,EW") +
                                            test::CtyEntity("Franz Josef Land", "40", "75", "EU", "R1FJ", "R1FJ") +
                                            test::CtyEntity("European Russia", "16", "29", "EU", "UA", "QX5VT"));
    // The district list knows Moscow and St. Petersburg.
    LoadPrefixListFromText(f.alt, test::CtyEntity("Moscow", "16", "29", "EU", "UA3A", "UA3A,RA3A") +
                                      test::CtyEntity("St. Petersburg", "16", "29", "EU", "UA1A", "UA1A,RA1A"));
    // The keys "3A" and "1A" match the district list's Moscow and St. Petersburg entries, so a
    // UA3A call gets MA. A UA9 call matches neither district and gets no oblast, as the "district
    // unknown" sprint row expects.
    f.domestic = {{"3A", "MA"}, {"1A", "SP"}};
  }
  test::ScoringFixture f;
};

TEST_P(RegionalMults, RowsBySample) { test::ExpectCase(f, GetParam()); }

INSTANTIATE_TEST_SUITE_P(Cases, RegionalMults, ::testing::ValuesIn(kCases));

// The second tour of the Ukrainian championship: after the last counted
// contact at or before 21 h, a contact after 21 h finds every oblast new again.
class UkrainianTours : public RegionalMults {
 protected:
  // Runs the base SetUp first so the country and district lists exist, then narrows the contest so
  // that 80m CW has a known band and mode slot.
  void SetUp() override {
    RegionalMults::SetUp();
    f.Select(kUkrChampCw, 1);
    f.contest.Bands = {"160m", "80m"};
    f.contest.Modes = {"CW"};
    f.station.Country = "UR";
    // Three oblasts that are known but not yet worked; each contact below picks one of them by the
    // letters that start its exchange.
    f.state.Mults1 = test::Unworked({"KV", "LV", "OD"});
  }
  TQSOData Contact(const char* call, const char* time, const char* oblast) {
    // The exchange is the oblast followed by digits, "KV123", the same shape as the championship
    // row in the table.
    return f.Qso(call, "80m", "CW", time, std::string(oblast) + "123");
  }
  MultResult Save(TQSOData q) {
    // Derives first and commits with that result, in the same order as the entry window; AddQSO
    // must accept the contact, or the later flags would be tested against a log that is missing
    // it.
    MultResult r = CheckNewMults(f.Ctx(), q);
    EXPECT_TRUE(AddQSO(f.Ctx(), q, r));
    return r;
  }
  // Texts and totals after the totals are rebuilt from the log.
  std::vector<std::string> Rebuilt() {
    // The totals and band marks are cleared before the recalculation, so the rebuilt counts are
    // not added on top of the live ones.
    ResetLogTotals(f.state);
    ClearMultBands(f.state);
    // The recalculation is expected to report nothing; any entry in its result would mean a
    // contact failed to rebuild.
    EXPECT_TRUE(RecalcLogTotals(f.Ctx()).empty());
    std::vector<std::string> texts;
    for (const TQSOData& q : f.log) texts.push_back(q.MultString);
    return texts;
  }
};

// The first tour runs through hour 21. KV at 21:30 and LV at 21:58 are new, while KV again at
// 21:59 is not. KV at 22:01 starts the second tour and is new again, as is LV at 22:02, while KV
// at 22:05 is not. That gives two oblasts per tour, 4 in all.
TEST_F(UkrainianTours, EveryOblastIsNewAgainAfterTheTourHour) {
  EXPECT_EQ(Save(Contact("UR5AA", "21:30", "KV")).Flags, 1);
  EXPECT_EQ(Save(Contact("UR5BB", "21:58", "LV")).Flags, 1);
  TQSOData early = Contact("UR5CC", "21:59", "KV");
  EXPECT_EQ(CheckNewMults(f.Ctx(), early).Flags, 0);
  EXPECT_EQ(Save(Contact("UR5CC", "22:01", "KV")).Flags, 1);
  EXPECT_EQ(Save(Contact("UR5DD", "22:02", "LV")).Flags, 1);
  TQSOData later = Contact("UR5EE", "22:05", "KV");
  EXPECT_EQ(CheckNewMults(f.Ctx(), later).Flags, 0);

  std::vector<std::string> live;
  for (const TQSOData& q : f.log) live.push_back(q.MultString);
  // Copied before the rebuild, because Rebuilt resets f.state.
  int32_t liveMults = f.state.TotalMults;
  EXPECT_EQ(liveMults, 4);
  // A restart or a rebuild of the totals gives what the contacts gave live.
  EXPECT_EQ(Rebuilt(), live);
  EXPECT_EQ(f.state.TotalMults, liveMults);
}

TEST_F(UkrainianTours, AContactDeletedByATeamStationDoesNotHideTheTourStart) {
  Save(Contact("UR5AA", "21:50", "KV"));
  Save(Contact("UR5BB", "22:05", "LV"));
  // Points -1 marks the contact as deleted while it stays in the log.
  f.log[1].Points = -1;  // deleted by a team station
  // KV at 22:10 is still new, even though the only earlier second-tour contact, LV at 22:05, was
  // deleted.
  EXPECT_EQ(Save(Contact("UR5CC", "22:10", "KV")).Flags, 1);
  // The deleted contact keeps its LV text after the rebuild but adds nothing to the total, which
  // counts KV once in each tour: 2.
  EXPECT_EQ(Rebuilt(), (std::vector<std::string>{"KV", "LV", "KV"}));
  EXPECT_EQ(f.state.TotalMults, 2);
}

// The view of a call typed after the tour hour shows the oblast as not worked,
// but only the contact that starts the tour clears the log's marks.
TEST_F(UkrainianTours, AskingWhatACallBringsLeavesTheMarks) {
  Save(Contact("UR5AA", "21:30", "KV"));
  TQSOData typed = Contact("UR5BB", "22:01", "KV");
  TMultArray shown;
  // Asking what a typed call brings after the tour hour shows KV with an empty slot 0. The log's
  // own entry must keep its mark, or the next first-tour contact would wrongly count.
  GetCallMults(f.Ctx(), typed, shown);
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0].Name, "KV");
  EXPECT_EQ(shown[0].Bands[0], 0);
  EXPECT_NE(f.state.Mults1[0].Bands[0], 0);

  // 21:45 is still the first tour; it brings nothing because the view above cleared no marks.
  TQSOData early = Contact("UR5CC", "21:45", "KV");
  EXPECT_EQ(Save(early).Flags, 0);
  EXPECT_EQ(Save(Contact("UR5BB", "22:01", "KV")).Flags, 1);
}

TEST_F(UkrainianTours, TheLowPowerCupTurnsAtFifteen) {
  // The low-power cup's first tour ends with hour 15. KV at 15:50 counts, KV at 16:00 is new in
  // the second tour, and KV at 21:59 repeats it within that tour.
  f.Select(kUkrCupLp, 1);
  Save(Contact("UR5AA", "15:50", "KV"));
  EXPECT_EQ(Save(Contact("UR5BB", "16:00", "KV")).Flags, 1);
  EXPECT_EQ(Save(Contact("UR5CC", "21:59", "KV")).Flags, 0);
}

}  // namespace
}  // namespace quorva
