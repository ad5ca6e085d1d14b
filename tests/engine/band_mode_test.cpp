/*
 * Checks the band and mode helpers against a small hand-built band plan. It covers finding the
 * band of a frequency, matching plan band names with contest band names, choosing the mode a
 * contest would use at a frequency, and parsing kilohertz text into hertz. It also covers
 * translating between rig mode flags and mode names, and formatting a spot line in fixed columns.
 */
#include "engine/band_mode.h"

#include <gtest/gtest.h>

#include "engine/contest.h"

namespace quorva {
namespace {

// The last row repeats the 20m range with zero segment frequencies. A lookup that took the later
// row instead of the first would make the 14350000 check fail.
TBandPlan Plan() {
  // Name, start, end, CW, SSB, digital, last.
  return {
      {"80m", 3500000, 3800000, 3500000, 3600000, 3580000, 3500000},
      {"40m", 7000000, 7200000, 7000000, 7040000, 7035000, 7000000},
      {"20m", 14000000, 14350000, 14000000, 14100000, 14070000, 14000000},
      {"20m-dup", 14000000, 14350000, 0, 0, 0, 0},
  };
}

// Both band edges belong to the band: 3800000 is 80m, while 3800001 and the gap at 5000000 fall in
// no row and give an empty name. GetStartFreq returns -1 when no row matches, whether the plan is
// empty or the name's case differs ("40M").
TEST(BandOfFreq, LimitsAreInclusiveAndFirstRowWins) {
  TBandPlan plan = Plan();
  EXPECT_EQ(BandOfFreq(plan, 3500000), "80m");
  EXPECT_EQ(BandOfFreq(plan, 3800000), "80m");
  EXPECT_EQ(BandOfFreq(plan, 3800001), "");
  EXPECT_EQ(BandOfFreq(plan, 5000000), "");
  EXPECT_EQ(BandOfFreq(plan, 14350000), "20m");
  EXPECT_EQ(BandOfFreq({}, 14000000), "");
  EXPECT_EQ(GetStartFreq(plan, "40m"), 7000000);
  EXPECT_EQ(GetStartFreq(plan, "40M"), -1);
  EXPECT_EQ(GetStartFreq({}, "40m"), -1);
}

// A contest that names its bands without the unit ("6", "2") still meets the
// plan's bands, both ways; other names stay apart.
TEST(SameBand, ContestNamesWithoutTheUnitMeetThePlansBands) {
  // From the rows, a contest name matches when it equals the plan name or the plan name without
  // its trailing "m" or "cm". A partial unit ("70c"), a shorter number ("16" for "160m") or
  // another case ("2M") does not match. Two empty names match.
  const struct {
    const char* plan;
    const char* contest;
    bool same;
  } cases[] = {
      {"6m", "6", true},   {"2m", "2", true},    {"70cm", "70", true}, {"23cm", "23", true},
      {"6m", "6m", true},  {"160m", "16", false}, {"70cm", "70c", false}, {"6m", "60", false},
      {"6m", "", false},   {"", "", true},        {"SAT", "SA", false},  {"2m", "2M", false},
  };
  for (const auto& c : cases) EXPECT_EQ(SameBand(c.plan, c.contest), c.same) << c.plan << " / " << c.contest;

  // The two VHF rows go after the four rows of Plan(), so "6m" sits at index 4, which
  // PlanBandIndex must report.
  TBandPlan plan = Plan();
  plan.push_back({"6m", 50000000, 54000000, 50000000, 50100000, 50300000, 50000000});
  plan.push_back({"2m", 144000000, 148000000, 144000000, 144150000, 144360000, 144000000});
  EXPECT_EQ(GetStartFreq(plan, "6"), 50000000);
  EXPECT_EQ(GetStartFreq(plan, "2"), 144000000);
  // "20" reaches the first "20m" row, not the zeroed duplicate. The plan has no "7m" row, so "7"
  // finds nothing even though "40m" exists.
  EXPECT_EQ(GetStartFreq(plan, "20"), 14000000);
  EXPECT_EQ(GetStartFreq(plan, "7"), -1);
  EXPECT_EQ(PlanBandIndex(plan, "6"), 4);

  // ContestBandOf returns the contest's own spelling of the band, or an empty string when no entry
  // of the list matches. This covers "70cm" against a list without "70", and an empty band.
  const std::vector<std::string> vhf = {"6", "2"};
  EXPECT_EQ(ContestBandOf(vhf, "6m"), "6");
  EXPECT_EQ(ContestBandOf(vhf, "2m"), "2");
  EXPECT_EQ(ContestBandOf(vhf, "70cm"), "");
  EXPECT_EQ(ContestBandOf(vhf, ""), "");
  const std::vector<std::string> hf = {"80m", "40m", "20m"};
  EXPECT_EQ(ContestBandOf(hf, "40m"), "40m");
  EXPECT_EQ(ContestBandOf(hf, "6m"), "");
}

TEST(ModeOfFreq, SegmentsAndContestModes) {
  TBandPlan plan = Plan();
  TContest single;
  single.Modes = {"RTTY"};
  TContest mixed;
  mixed.Modes = {"CW", "SSB", "RTTY", "PSK"};
  TContest phone;
  phone.Modes = {"CW", "SSB"};
  TContest none;
  struct Case {
    const TContest* contest;
    int32_t hz;
    const char* mode;
  };
  // Trace on 20m (SSB segment from 14100000, digital from 14070000): 14010000 gives CW, and
  // 14070000 and 14075000 give PSK. A contest without a digital mode falls back to CW at 14075000.
  // A one-mode contest answers its mode inside any band and "" outside the plan, and a contest
  // with no modes answers "" everywhere.
  const Case cases[] = {
      {&single, 3510000, "RTTY"}, {&single, 14300000, "RTTY"}, {&single, 10000000, ""},   {&mixed, 14010000, "CW"},
      {&mixed, 14075000, "PSK"},  {&mixed, 14200000, "SSB"},   {&mixed, 14070000, "PSK"}, {&phone, 14075000, "CW"},
      {&mixed, 5000000, ""},      {&none, 14075000, ""},       {&mixed, 3590000, "PSK"},
  };
  for (const Case& c : cases) EXPECT_EQ(ModeOfFreq(plan, *c.contest, c.hz), c.mode) << c.hz;
}

// The text is in kilohertz: "7025" becomes 7025000 Hz. A comma works as the decimal mark like a
// point does.
TEST(StrToFreqHz, AcceptsEitherMarkAndTruncates) {
  EXPECT_EQ(StrToFreqHz("14025.5"), 14025500);
  EXPECT_EQ(StrToFreqHz("14025,5"), 14025500);
  EXPECT_EQ(StrToFreqHz("7025"), 7025000);
  EXPECT_EQ(StrToFreqHz("0.0019"), 1);    // truncated, not rounded
  EXPECT_EQ(StrToFreqHz("-0.0019"), -1);  // toward zero
  // 2147483647 Hz is the largest int32_t value, so it is the last accepted input. "10000000" kHz
  // would be 10^10 Hz.
  EXPECT_EQ(StrToFreqHz("2147483.647"), 2147483647);
  EXPECT_EQ(StrToFreqHz("2147483.648"), std::nullopt);  // beyond 32 bits: rejected, not wrapped
  EXPECT_EQ(StrToFreqHz("10000000"), std::nullopt);
  EXPECT_EQ(StrToFreqHz("-2147483.649"), std::nullopt);
  EXPECT_EQ(StrToFreqHz(""), std::nullopt);
  EXPECT_EQ(StrToFreqHz("14O25"), std::nullopt);
  EXPECT_EQ(StrToFreqHz("nan"), std::nullopt);
}

// Upper and lower sideband flags map to one name each way, and both data flags map to "RTTY". Two
// flags at once, or none, leave the passed string untouched, which is why it starts as "keep".
TEST(RigModes, FlagsBothWays) {
  const std::pair<int32_t, const char*> toName[] = {
      {kRigModeCWU, "CW"},   {kRigModeCWL, "CW"},     {kRigModeSSBU, "SSB"},
      {kRigModeSSBL, "SSB"}, {kRigModeDataU, "RTTY"}, {kRigModeDataL, "RTTY"},
      {kRigModeAM, "AM"},    {kRigModeFM, "FM"},      {kRigModeCWU | kRigModeSSBU, "keep"},
      {0, "keep"},
  };
  for (const auto& [flags, name] : toName) {
    std::string mode = "keep";
    ModeOfRigMode(flags, mode);
    EXPECT_EQ(mode, name) << std::hex << flags;
  }

  struct Case {
    const char* mode;
    int32_t hz;
    int32_t flags;
  };
  // A leading "#" picks the sideband by frequency (7025000 lower, 14025000 upper), while plain
  // "CW" is always upper here. SSB flips at 10 MHz: 10000000 is lower and 10000001 is upper.
  // Lowercase names, "RTTY" and an empty mode give no flags.
  const Case toFlags[] = {
      {"#CW", 7025000, kRigModeCWL},
      {"#CW", 14025000, kRigModeCWU},
      {"CW", 7025000, kRigModeCWU},
      {"SSB", 10000000, kRigModeSSBL},
      {"SSB", 10000001, kRigModeSSBU},
      {"#SSB", 3700000, kRigModeSSBL},
      {"AM", 7100000, kRigModeAM},
      {"FM", 145000000, kRigModeFM},
      {"cw", 7025000, 0},
      {"RTTY", 14080000, 0},
      {"", 14080000, 0},
  };
  for (const Case& c : toFlags) EXPECT_EQ(RigModeOfMode(c.mode, c.hz), c.flags) << c.mode << " " << c.hz;
}

TEST(FormatSpotLine, MatchesTheClusterColumns) {
  // The third argument leads after six spaces, followed by a colon. The frequency follows in
  // kilohertz with one decimal (14025500.0 prints as 14025.5), then the first argument, and the
  // second argument ends the line.
  std::string line = FormatSpotLine("DL1ABC", "1234", "UA3XYZ", 14025500.0);
  EXPECT_EQ(line, "      UA3XYZ:    14025.5  DL1ABC                                      1234");
  // The column widths add up to 74 characters.
  EXPECT_EQ(line.size(), 5u + 1 + 8 + 1 + 9 + 2 + 12 + 1 + 2 + 1 + 27 + 1 + 4);
  // Long texts are not cut; the columns after them move.
  EXPECT_EQ(FormatSpotLine("K1ABC", "2359Z", "LONGSPOTTER", 1830000.0).substr(6, 13), "LONGSPOTTER: ");
}

}  // namespace
}  // namespace quorva
