/*
 * Checks NormalizeRcvdExchange, which rewrites a contact's received exchange according to the
 * selected contest's row. A row may zero-pad serials to two, three or four digits, split and
 * reorder a composite exchange, or choose its rule by the own country, the worked call or the
 * stored DX prefix. Every sample runs through one fixture that is reselected each time. A final
 * check asserts that no contest has two rows.
 */
#include "engine/exchange_normalize.h"

#include <gtest/gtest.h>

#include "engine/contest_names.h"
#include "engine/scoring_fixture.h"

namespace quorva {
namespace {

// One sample: selected contest, own country, worked call, exchange as received, and the text
// expected after normalising.
struct NormCase {
  std::string_view contest;
  // Some rows hinge on it: in SP DX a 7 from DL1ABC becomes 007 when the own country is SP, but a
  // 7 from SP1ABC stays 7 when it is DL.
  const char* ownCountry;
  const char* call;
  const char* rcvd;
  const char* expected;
};

// One or more samples of every row, with the cases that tell a row's rule
// apart from its neighbours'.
const NormCase kCases[] = {
    // pad 3
    {kCqWpxCw, "DL", "K1ABC", "7", "007"},
    {kCqWpxCw, "DL", "K1ABC", "0123", "0123"},
    {kCqWpxCw, "DL", "K1ABC", "12A", "12A"},
    {kUbaDxSsb, "DL", "ON4XX", "45", "045"},
    {kArrl10, "DL", "K1ABC", "MA", "MA"},
    // pad 2
    {kAllAsianSsb, "DL", "JA1ABC", "5", "05"},
    {kAllAsianSsb, "DL", "JA1ABC", "125", "125"},
    {kYuDx, "DL", "K1ABC", "8", "08"},
    // pad 4
    {kSezioni, "DL", "IK1ABC", "12", "0012"},
    // padded whether a number or not
    {kGacw, "DL", "K1ABC", "A", "0A"},
    {kCqWwDxCw, "DL", "K1ABC", "5", "05"},
    {kCqWwDxCw, "DL", "K1ABC", "", "00"},
    // unchanged
    {kPacc, "DL", "PA1ABC", "7", "7"},
    {kQk3vtCup, "DL", "UA1ABC", "1", "1"},
    {"A contest of no row", "DL", "K1ABC", "7", "7"},
    {"cq ww wpx contest (cw)", "DL", "K1ABC", "7", "7"},
    // station and called station
    {kSpDx, "SP", "DL1ABC", "7", "007"},
    {kSpDx, "DL", "SP1ABC", "7", "7"},
    {kHolyland, "4X", "DL1ABC", "7", "7"},
    {kHolyland, "DL", "4X1AB", "7", "007"},
    {kWag, "DL", "DL2ABC", "7", "7"},
    {kWag, "F", "DL2ABC", "7", "007"},
    {kHaDxOld, "DL", "HA1AB", "7", "7"},
    {kHaDxOld, "DL", "K1ABC", "7", "007"},
    {kJidx, "DL", "JA1ABC", "9", "09"},
    {kJidx, "DL", "K1ABC", "9", "009"},
    {kJidxPhone, "DL", "K1ABC", "AB", "AB"},
    {kHelvetia, "DL", "HB9ABC", "ZH7", "007ZH"},
    {kHelvetia, "DL", "HB9ABC", "ZH", "ZH"},
    {kHelvetia, "DL", "DL1ABC", "7", "007"},
    {kCqRjRtty, "DL", "K1ABC", "5MA", "05-MA"},
    {kCqRjRtty, "DL", "DL1ABC", "014", "14"},
    {kCqRjRtty, "DL", "DL1ABC", "X1", "X1"},
    {kRsgb2128, "G", "DL1ABC", "12 AB", "12 AB"},
    {kRsgb2128, "DL", "G3ABC", "LO12", "012 LO"},
    // composite exchanges
    {kIota, "DL", "K1ABC", "1EU-5", "001/EU005"},
    {kIota, "DL", "K1ABC", "12", "012"},
    {kIota, "DL", "K1ABC", "EU", "EU"},
    {kRsgb160, "DL", "G3ABC", "7", "007"},
    {kQvjn, "DL", "UA1ABC", "1267N030E", "012 67N030E"},
    {kQvjn, "DL", "UA1ABC", "755S030E", "007 55S030E"},
    {kQvjn, "DL", "UA1ABC", "67N030E", "67N030E"},
    {kQvjn, "DL", "UA1ABC", "ABC", "ABC"},
    {kEpcRussia, "DL", "UA1ABC", "EPCRU12", "EPCRU0012"},
    {kEpcRussia, "DL", "UA1ABC", "EPCRUAB", "EPCRUAB"},
    {kEpcRussia, "DL", "UA1ABC", "12", "12"},
    {kRusCupCw, "DL", "UA1ABC", "7AB12", "007AB12"},
    {kRusCupSsb, "DL", "UA1ABC", "AB12", "AB12"},
    {kVhfFieldDay, "DL", "UA1ABC", "5KO85TR", "005KO85TR"},
    {kRusChampCw, "DL", "UA1ABC", "312", "3012"},
    {kRusChampCw, "DL", "UA1ABC", "3A", "3A"},
    {kHurnalMemorial, "DL", "UA1ABC", "312", "3012"},
    {kUa4n, "DL", "UA1ABC", "0512", "05012"},
    {kUkrRttyChamp, "DL", "UR1ABC", "KV12", "KV012"},
    {kUralCup, "DL", "UA1ABC", "AB7", "AB007"},
    {kUkrChampCw, "DL", "UR1ABC", "K12", "012"},
    {kUkrChampCw, "DL", "UR1ABC", "KAB", "KAB"},
    {kUa2Qp, "DL", "UA2ABC", "7", "007"},
    {kUa2Qp, "DL", "UA2ABC", "KA5", "KA05"},
    {kUa2Qp, "DL", "UA2ABC", "KA", "KA"},
    {kUa3r, "DL", "UA3RAB", "TB7", "TB07"},
    {kKarde, "DL", "TA1ABC", "5-14", "005-14"},
    {kKarde, "DL", "TA1ABC", "A-14", "A-14"},
    {kMia, "DL", "K1ABC", "7", "007"},
    {kWff, "DL", "UA1ABC", "RUFF12", "RUFF012"},
    {kWff, "DL", "UA1ABC", "000", ""},
    {kWff, "DL", "UA1ABC", "", ""},
    {kCustomHf, "DL", "K1ABC", "", ""},
};

TEST(NormalizeRcvdExchange, RowsBySample) {
  test::ScoringFixture f;
  for (const NormCase& c : kCases) {
    // The fixture is shared, so each sample sets both the contest and the own country before
    // building its contact.
    f.Select(c.contest);
    f.station.Country = c.ownCountry;
    TQSOData q = f.Qso(c.call, "20m", "CW", "12:00", c.rcvd);
    // The streamed fields name the failing sample, since one test covers the whole table.
    EXPECT_EQ(NormalizeRcvdExchange(f.Ctx(), q), c.expected) << c.contest << " / " << c.call << " / " << c.rcvd;
  }
}

// HA DX pads to two digits when the stored prefix is HA and to three otherwise, and a non-numeric
// exchange such as BP is kept.
TEST(NormalizeRcvdExchange, HungarianDxPadsByTheRecordPrefix) {
  test::ScoringFixture f;
  f.Select(kHaDx);
  TQSOData q = f.Qso("K1ABC", "20m", "CW", "12:00", "7");
  q.DXPrefix = "HA";  // the stored prefix decides, not the call
  EXPECT_EQ(NormalizeRcvdExchange(f.Ctx(), q), "07");
  q.DXPrefix = "K";
  EXPECT_EQ(NormalizeRcvdExchange(f.Ctx(), q), "007");
  q.RcvdExch = "BP";
  EXPECT_EQ(NormalizeRcvdExchange(f.Ctx(), q), "BP");
}

TEST(NormalizeRcvdExchange, CustomContestPadsOnlySerials) {
  test::ScoringFixture f;
  f.Select(kCustomHf);
  TQSOData q = f.Qso("K1ABC", "20m", "CW", "12:00", "7");
  EXPECT_EQ(NormalizeRcvdExchange(f.Ctx(), q), "7");
  // The custom contest pads only once the contest uses serial numbers: the same 7 becomes 007 when
  // SerialNo is set.
  f.contest.SerialNo = 1;
  EXPECT_EQ(NormalizeRcvdExchange(f.Ctx(), q), "007");
}

// An empty result means no contest name resolves to more than one row.
TEST(NormalizeRcvdExchange, EveryContestHasOneRow) { EXPECT_TRUE(NormalizationDuplicates().empty()); }

}  // namespace
}  // namespace quorva
