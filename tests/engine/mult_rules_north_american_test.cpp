#include <gtest/gtest.h>

#include "engine/contest_names.h"
#include "engine/mult_row_sample.h"

namespace quorva {
namespace {

using test::RowSample;

const test::OwnStation kDL{"DL", "DL1ABC"};
const test::OwnStation kK{"K", "K1ABC"};
const test::OwnStation kKL{"KL", "KL7AB"};
const test::OwnStation kVE{"VE", "VE3ABC"};
const test::OwnStation kInFlorida{"K", "K4ABC", "DADE"};
const test::OwnStation kInGeorgia{"K", "K4ABC", "FULT"};
const test::OwnStation kInMichigan{"K", "K8ABC", "WAYN"};
const test::OwnStation kInMinnesota{"K", "K0ABC", "12ANOK"};

// County keys of the state parties, all in one list.
const TDomesticList kCounties = {{"DADE", "Dade"}, {"LEON", "Leon"}, {"FULT", "Fulton"}, {"WAYN", "Wayne"},
                                 {"ANOK", "Anoka"}, {"HENN", "Hennepin"}};

const RowSample kCases[] = {
    // 160-metre contest: sections of North American calls; the country for North American stations.
    {"160: section and country", kArrl160, kK, "VE3AB", "ON", {"ON"}, {"VE", "DL"}, "ON VE", 3},
    {"160: KL station, DX call", kArrl160, kKL, "DL1AB", "", {"ON"}, {"DL"}, "- DL", 2},
    {"160: DX station, DX call", kArrl160, kDL, "DL1AB", "", {"ON"}, {"DL"}, "-", 0},
    {"160: KP4 counts its section", kArrl160, kDL, "KP4AB", "PR", {"PR"}, {}, "PR", 1},
    {"160: a section not listed", kArrl160, kDL, "K1AB", "XX", {"CT"}, {}, "-", 0},
    {"empty Name: as 160", "", kDL, "K1AB", "CT", {"CT"}, {}, "CT", 1},
    // ARRL DX: countries for W/VE, states and provinces for the rest.
    {"ARRL DX: DX station, JA call", kArrlDxCw, kDL, "JA1AB", "100", {"K\u00B7CT"}, {}, "-", 0},
    {"ARRL DX: DX station, K call", kArrlDxCw, kDL, "K1AB", "CT", {"K\u00B7CT"}, {}, "K\u00B7CT", 1},
    {"ARRL DX: DX station, VE call", kArrlDxSsb, kDL, "VE3AB", "ON", {"VE\u00B7ON"}, {}, "VE\u00B7ON", 1, "SSB"},
    {"ARRL DX: VE station", kArrlDxCw, kVE, "DL1AB", "100", {"DL"}, {}, "DL", 1},
    // CQ 160 and RTTY Round-Up: K and VE by exchange, the rest by country.
    {"CQ 160: K", kCq160Cw, kDL, "K1AB", "CT", {"K\u00B7CT", "DL"}, {}, "K\u00B7CT", 1},
    {"CQ 160: VE", kCq160Ssb, kDL, "VE3AB", "ON", {"VE\u00B7ON"}, {}, "VE\u00B7ON", 1, "SSB"},
    {"CQ 160: DX", kCq160Cw, kK, "DL1AB", "14", {"K\u00B7CT", "DL"}, {}, "DL", 1},
    {"Round-Up: KL is a country", kArrlRtty, kDL, "KL7AB", "AK", {"KL", "K\u00B7AK"}, {}, "KL", 1, "RTTY"},
    // ARRL 10: KH6 and KL as US states, Mexico by state.
    {"10 m: KH6", kArrl10, kDL, "KH6AB", "HI", {"K\u00B7HI"}, {}, "K\u00B7HI", 1},
    {"10 m: XE", kArrl10, kDL, "XE1AB", "DF", {"XE\u00B7DEF"}, {}, "XE\u00B7DEF", 1},
    {"10 m: VE", kArrl10, kDL, "VE3AB", "ON", {"VE\u00B7ON"}, {}, "VE\u00B7ON", 1},
    {"10 m: DX", kArrl10, kK, "DL1AB", "001", {"DL"}, {}, "DL", 1},
    // NAQP: the part after the last "/" or "-", in the list's spelling.
    {"NAQP: VE NWT", kNaqpSsb, kDL, "VE3AB", "OP/NWT", {"VE\u00B7NT"}, {}, "VE\u00B7NT", 1, "SSB"},
    {"NAQP: K DC", kNaqpCw, kDL, "K1AB", "DC", {"K\u00B7MA"}, {}, "K\u00B7MA", 1},
    {"NAQP: KH6 PE", kNaqpCw, kDL, "KH6AB", "OP-PE", {"K\u00B7PEI"}, {}, "K\u00B7PEI", 1},
    {"NAQP: a trailing slash", kNaqpCw, kDL, "K1AB", "OP/", {"K\u00B7MA"}, {}, "-", 0},
    {"NAQP: other NA country", kNaqpCw, kDL, "XE1AB", "BOB", {"XE"}, {}, "XE", 1},
    // RAC: Canadian provinces only.
    {"RAC: VE", kRacWinter, kDL, "VE3AB", "ON", {"ON"}, {}, "ON", 1},
    {"RAC: CY0", kRacWinter, kDL, "CY0AB", "NS", {"NS"}, {}, "NS", 1},
    {"RAC: DX", kRacWinter, kDL, "DL1AB", "ON", {"ON"}, {}, "-", 0},
    // Florida: counties outside the state; states, FL and countries inside.
    {"Florida outside", kFloridaQp, kDL, "K4AB", "LEON", {"LEON"}, {}, "LEON", 1},
    {"Florida inside: county", kFloridaQp, kInFlorida, "K4AB", "LEON", {"FL", "OH"}, {"DL"}, "FL -", 1},
    {"Florida inside: state", kFloridaQp, kInFlorida, "K8AB", "OH", {"FL", "OH"}, {"DL"}, "OH -", 1},
    {"Florida inside: DX", kFloridaQp, kInFlorida, "DL1AB", "001", {"FL", "OH"}, {"DL"}, "- DL", 2},
    // Georgia: inside the state only its own counties count, as GA.
    {"Georgia inside: county", kGeorgiaQp, kInGeorgia, "K4AB", "FULT", {"GA", "OH"}, {}, "GA", 1},
    {"Georgia inside: state", kGeorgiaQp, kInGeorgia, "K8AB", "OH", {"GA", "OH"}, {}, "-", 0},
    {"Georgia outside", kGeorgiaQp, kDL, "K4AB", "FULT", {"FULT"}, {}, "FULT", 1},
    // Michigan and Ohio: the letters of the exchange, inside also as a state.
    {"Michigan outside", kMichiganQp, kDL, "K8AB", "001WAYN", {"WAYN"}, {}, "WAYN", 1},
    {"Michigan inside: state", kMichiganQp, kInMichigan, "K1AB", "001CT", {"WAYN"}, {"CT"}, "- CT", 2},
    {"Ohio inside: county", kOhioQp, kInMichigan, "K8AB", "WAYN", {"WAYN"}, {"CT"}, "WAYN -", 1},
    // Minnesota: inside, counties as kind 1 and the rest as kind 2.
    {"Minnesota inside: state", kMinnesotaQp, kInMinnesota, "K9AB", "WI", {"ANOK", "WI"}, {"WI"}, "- WI", 2},
    {"Minnesota inside: county", kMinnesotaQp, kInMinnesota, "K0AB", "1HENN", {"HENN"}, {"HENN"}, "HENN -", 1},
    {"Minnesota outside", kMinnesotaQp, kDL, "K0AB", "WI", {"WI"}, {"WI"}, "WI", 1},
    {"Minnesota: a mode not in the contest", kMinnesotaQp, kDL, "K0AB", "WI", {"WI"}, {}, "-", 0, "FM"},
};

class NorthAmericanMults : public ::testing::TestWithParam<RowSample> {
 protected:
  void SetUp() override {
    LoadPrefixListFromText(f.countries, test::CountryFixtureText() +
                                            test::CtyEntity("Hawaii", "31", "61", "OC", "KH6", "KH6") +
                                            test::CtyEntity("Sable Island", "05", "09", "NA", "CY0", "CY0"));
    f.domestic = kCounties;
    f.contest.Modes = {"CW", "SSB", "RTTY"};
  }
  test::ScoringFixture f;
};

TEST_P(NorthAmericanMults, RowsBySample) { test::ExpectCase(f, GetParam()); }

INSTANTIATE_TEST_SUITE_P(Cases, NorthAmericanMults, ::testing::ValuesIn(kCases));

TEST_F(NorthAmericanMults, MexicoCityIsStoredAsListed) {
  TQSOData q;
  test::DeriveCase(f, {"XE", kArrl10, kDL, "XE1AB", "DF", {"XE\u00B7DEF"}, {}, "", 0}, q);
  EXPECT_EQ(q.RcvdExch, "DEF");
}

// Mode rows test the mask of the contact's mode: the first mode's slot, else
// the second (mode slot of two), or one slot for each of three modes.
TEST_F(NorthAmericanMults, TheMaskOfTheContactsMode) {
  const uint16_t b20 = 1u << 3;
  f.Select(kArrlDxCw);
  f.station.Country = "DL";
  f.state.Mults1 = {{"K\u00B7CT", {b20, 0, 0, 0}}};
  TQSOData cw = f.Qso("K1AB", "20m", "CW", "12:00", "CT");
  TQSOData ssb = f.Qso("K1AB", "20m", "SSB", "12:00", "CT");
  EXPECT_EQ(CheckNewMults(f.Ctx(), cw).Flags, 0);
  EXPECT_EQ(CheckNewMults(f.Ctx(), ssb).Flags, 1);

  f.Select(kMinnesotaQp);
  f.station = {};
  f.station.Country = "K";
  f.station.State = "ANOK";
  f.state.Mults2 = {{"WI", {0, b20, 0, 0}}};
  TQSOData rtty = f.Qso("K9AB", "20m", "RTTY", "12:00", "WI");
  EXPECT_EQ(CheckNewMults(f.Ctx(), rtty).Flags, 2);
  f.state.Mults2 = {{"WI", {0, 0, b20, 0}}};
  EXPECT_EQ(CheckNewMults(f.Ctx(), rtty).Flags, 0);
  EXPECT_EQ(rtty.MultString, "- -");
}

}  // namespace
}  // namespace quorva
