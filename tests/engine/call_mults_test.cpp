/*
 * Checks GetCallMults, which forms the multiplier entries shown for a contact being entered. Each
 * parameterised case sets up a contest and expects the "|"-joined names of the formed elements.
 * Other tests check how band marks are copied from the state's multiplier lists, and that a
 * supplied row lookup replaces the built-in one. They also check that quarter-hour tours in a
 * regional contest count alike in the live log, in a rebuild from the log, and in the entry
 * window's view.
 */
#include "engine/call_mults.h"

#include <gtest/gtest.h>

#include "engine/contest_names.h"
#include "engine/log_totals.h"
#include "engine/mult_case.h"
#include "engine/mult_forms.h"
#include "engine/mult_tours.h"

namespace quorva {
namespace {

// The element names joined by "|"; a blank element gives an empty part.
std::string Names(const TMultArray& mults) {
  std::string out;
  for (std::size_t i = 0; i < mults.size(); ++i) out += (i ? "|" : "") + mults[i].Name;
  return out;
}

struct CallCase {
  std::string_view contest;
  const char* own;
  const char* call;
  const char* exch;
  const char* lists;  // as in the derivation cases
  const char* names;  // expected element names, "|"-joined
  // Only the kMinnesotaQp and kUa3rSprint rows set the own state and domestic list; every other
  // row keeps them empty.
  const char* ownState = "";
  const char* domestic = "";
};

// gtest prints a failing parameter through this operator, naming the contest, own prefix, call and
// exchange.
std::ostream& operator<<(std::ostream& os, const CallCase& c) {
  return os << c.contest << ", own " << c.own << ", " << c.call << " '" << c.exch << "'";
}

// An empty part in the expected names marks a blank element: "DL|" has a blank second element and
// "|WI" a blank first one. An empty string stands for both no elements and a single blank, which
// Names cannot tell apart.
const CallCase kCallCases[] = {
    // The rows' names, with their differences from the derivation.
    {kCqWwDxCw, "DL", "DL1ABC", "5", "K DL | 05 14", "DL|05"},
    {kGacw, "DL", "K1ABC", "", "K | 05", "K|05"},
    {kCqRjRtty, "DL", "K1ABC", "5 MA", "K | 05 | MA", "K|05|MA"},
    {kJidx, "DL", "JA1ABC", "7", "07", "07"},
    {kJidxPhone, "JA", "K1ABC", "5", "K | 05", "K|05"},
    {kAnatolianRtty, "DL", "DL1ABC", "", "DL | K6", "DL|"},
    {kCqWpxSsb, "DL", "S59AB", "", "S50", "S59"},
    {kOceaniaSsb, "DL", "DL1ABC", "", "DL1", ""},  // the row stops: a blank element
    {kBlackSeaCup, "DL", "K1ABC", " ", "", ""},
    {kBlackSeaCup, "DL", "K1ABC", "12", "", "12"},
    {kIaruHf, "DL", "K1ABC", "DARC", "", "DARC"},
    {kNauryz, "DL", "UN7AB", "", "", ""},
    {kIota, "DL", "G3AB", "", "", ""},
    {kIota, "DL", "G3AB", "EU-5", "", "EU005"},
    {kRsgb160, "DL", "G3AB", "EU-5", "", "EU005"},
    {kSezioni, "DL", "I1ABC", "", "", ""},
    {kMia, "DL", "I1ABC", "7", "7", ""},
    {kDlDxRtty, "DL", "VK2AB", "", "VK | VK2", "VK|VK2|"},
    {kUbaDxCw, "DL", "K1ABC", "", "K", "K"},
    {kUbaDxCw, "DL", "ON4AB", "OV-12", "ON·OV", "ON·OV|ON4"},
    {kUbaDxSsb, "ON", "K1ABC", "", "K", "K"},
    {kHelvetia, "HB", "DL1ABC", "ZH", "DL | ZH", "DL|ZH"},
    {kHelvetia, "DL", "HB9AB", "ZH", "ZH", "ZH"},
    {kPacc, "DL", "PA3AB", "12NH", "NH", "NH"},
    {kPacc, "PA", "JA1ABC", "", "JA1", "JA1"},
    {kSpDx, "DL", "SP1AB", "B", "B K", "B"},
    {kSpDx, "DL", "K1ABC", "B", "B K", ""},  // not accepted from a non-Polish station: blank
    {kSpDx, "SP", "K1ABC", "B", "B K", "K"},
    {kWag, "I", "DL1ABC", "B23", "B K", "B"},
    {kWag, "I", "K1ABC", "B23", "B K", ""},  // not accepted from a non-German station: blank
    {kWag, "DL", "K1ABC", "B23", "B K", "K"},
    {kMinnesotaQp, "K", "K1ABC", "WI", "ANOK | WI", "|WI", "MN ANOK", "ANOK BENT"},
    {kMinnesotaQp, "K", "K1ABC", "ANOK", "ANOK | ANOK", "ANOK|ANOK", "MN ANOK", "ANOK BENT"},
    {kMinnesotaQp, "K", "VE3AB", "ON", "ON | ON", "|ON", "ANOK", "ANOK BENT"},
    {kMinnesotaQp, "K", "DL1ABC", "ANOK", "ANOK | ANOK", "|", "ANOK", "ANOK BENT"},
    {kRda, "DL", "", "MO-01", "MO-01", "MO-01"},
    {kUa3rSprint, "DL", "R1FJAB", "", "FJ", "FJ", "", "R1FJ=FJ"},
    {kUa4n, "DL", "K1ABC", "4N12", "4N", "4N"},
    {kDarc10, "DL", "K1ABC", "", "K", "K"},
    // Contests without multipliers, and Names of no row.
    {kMakrothen, "DL", "K1ABC", "", "K", ""},
    {"No such contest", "DL", "K1ABC", "", "K", ""},
};

class CallMultsCases : public ::testing::TestWithParam<CallCase> {};

TEST_P(CallMultsCases, ShowTheEntriesOfTheFormedNames) {
  const CallCase& c = GetParam();
  test::ScoringFixture f;
  test::SetUpCase(f, {c.contest, c.own, c.call, c.exch, c.lists, "", 0, 0, "CW", c.ownState, c.domestic});
  TQSOData q = f.Qso(c.call, "20m", "CW", "12:00", c.exch);
  q.DXPrefix.clear();  // an entry window's record has none
  // The array starts with a stale entry, so a match of the expected names shows the call replaced
  // the contents instead of appending to them.
  TMultArray mults{{"stale", {1, 1, 1, 1}}};
  GetCallMults(f.Ctx(), q, mults);
  EXPECT_EQ(Names(mults), c.names);
  // GetCallMults must not fill the cleared prefix back in.
  EXPECT_TRUE(q.DXPrefix.empty());
  // In these cases no named element carries band marks.
  for (const TMultData& m : mults)
    if (!m.Name.empty()) {
      EXPECT_EQ(m.Bands, (std::array<uint16_t, 4>{})) << m.Name;
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, CallMultsCases, ::testing::ValuesIn(kCallCases));

TEST(CallMults, CopiesTheMarksAndLeavesTheDerivationsResultsAlone) {
  test::ScoringFixture f;
  test::SetUpCase(f, {kCqWwDxCw, "DL", "", "", "", "", 0});
  // Two "DL" entries with different marks show which one is copied: the first, at index 1, with
  // {8, 0, 0, 0}. The exchange "14" picks the zone entry of Mults2.
  f.state.Mults1 = {{"K", {}}, {"DL", {8, 0, 0, 0}}, {"DL", {}}};
  f.state.Mults2 = {{"14", {1, 2, 4, 8}}};
  // The current index and the multiplier string are seeded so that any write by GetCallMults would
  // show in the checks at the end.
  f.state.CurMult1Index = 7;
  TQSOData q = f.Qso("DL1ABC", "20m", "CW", "12:00", "14");
  q.MultString = "kept";
  TMultArray mults;
  GetCallMults(f.Ctx(), q, mults);
  ASSERT_EQ(mults.size(), 2u);
  EXPECT_EQ(mults[0].Bands, f.state.Mults1[1].Bands);  // the first entry of the name
  EXPECT_EQ(mults[1].Bands, f.state.Mults2[0].Bands);
  EXPECT_EQ(f.state.CurMult1Index, 7);
  EXPECT_EQ(q.MultString, "kept");
}

TEST(CallMults, RowsOfOtherFamiliesReachTheirDifferences) {
  // A growing row shown as fixed.
  static const MultRow row{{kUkrRttyChamp}, [](const MultRuleInput&, TQSOData& q, MultForm& out) {
                             mults::Kinds(out, {mults::Growing(rules::Head(q.RcvdExch, 2))});
                           }};
  test::ScoringFixture f;
  test::SetUpCase(f, {kUkrRttyChamp, "DL", "", "", "KV", "", 0});
  // The head "ZZ" is not among the case's lists ("KV"), so nothing is shown. After the exchange
  // changes to "KV12" the head is listed and appears.
  TQSOData q = f.Qso("UR5AB", "20m", "RTTY", "12:00", "ZZ12");
  TMultArray mults;
  GetCallMults(f.Ctx(), q, mults, [](std::string_view) { return &row; });
  EXPECT_EQ(Names(mults), "");
  q.RcvdExch = "KV12";
  GetCallMults(f.Ctx(), q, mults, [](std::string_view) { return &row; });
  EXPECT_EQ(Names(mults), "KV");
}

// --- Quarter-hour tours ---------------------------------------------------------

TEST(QuarterTours, Labels) {
  // Minutes are rounded down to 0, 15, 30 or 45. Minute 60, non-digit minutes, a missing minute
  // and an empty text give no label.
  EXPECT_EQ(QuarterLabel("10:14"), "10:00");
  EXPECT_EQ(QuarterLabel("10:15"), "10:15");
  EXPECT_EQ(QuarterLabel("10:44"), "10:30");
  EXPECT_EQ(QuarterLabel("10:59"), "10:45");
  EXPECT_EQ(QuarterLabel("10:60"), std::nullopt);
  EXPECT_EQ(QuarterLabel("10:xx"), std::nullopt);
  EXPECT_EQ(QuarterLabel("10:"), std::nullopt);
  EXPECT_EQ(QuarterLabel(""), std::nullopt);
}

// The exchange's first two characters, as the regional contest counts them.
const MultRow* Ua4nRows(std::string_view name) {
  static const MultRow row{{kUa4n}, [](const MultRuleInput&, TQSOData& q, MultForm& out) {
                             mults::Kinds(out, {mults::Fixed(rules::Head(q.RcvdExch, 2))});
                           }};
  // Any other name falls through to FindMultRow, so only kUa4n uses the test row.
  return name == kUa4n ? &row : FindMultRow(name);
}

class QuarterTourLog : public ::testing::Test {
 protected:
  test::ScoringFixture f;
  void SetUp() override {
    f.Select(kUa4n, 1);
    // Both elements start with no band marks, so the first contact of each quarter and band is
    // counted.
    f.state.Mults1 = {{"4N", {}}, {"4O", {}}};
  }
  uint8_t Save(const char* time, const char* band, const char* exch = "4N12") {
    TQSOData q = f.Qso("UA4NAB", band, "CW", time, exch);
    // The previous contact is the last logged one, or null for the first save.
    MultResult r = CheckNewMults(f.Ctx(), q, f.log.empty() ? nullptr : &f.log.back(), Ua4nRows);
    EXPECT_TRUE(AddQSO(f.Ctx(), q, r));
    return r.Flags;
  }
  TMultArray Show(const char* time) {
    TQSOData q = f.Qso("UA4NXY", "20m", "CW", time, "4N");
    TMultArray mults;
    GetCallMults(f.Ctx(), q, mults, Ua4nRows);
    return mults;
  }
};

// Trace: 10:01 on 20m counts (1) and 10:14 is the same quarter and band (0). 10:16 opens a new
// quarter (1), and 10:20 is that quarter but a new band, 40m (1). 10:29 repeats it (0) and 10:31
// opens another quarter (1), giving four counted in MultCounts[0].
TEST_F(QuarterTourLog, EachQuarterCountsAfresh) {
  EXPECT_EQ(Save("10:01", "20m"), 1);
  EXPECT_EQ(Save("10:14", "20m"), 0);
  EXPECT_EQ(Save("10:16", "20m"), 1);  // a new quarter
  EXPECT_EQ(Save("10:20", "40m"), 1);
  EXPECT_EQ(Save("10:29", "40m"), 0);
  EXPECT_EQ(Save("10:31", "40m"), 1);
  EXPECT_EQ(f.state.MultCounts[0], 4);
}

TEST_F(QuarterTourLog, ARebuildCountsWhatTheLiveLogCounted) {
  const char* times[] = {"10:01", "10:14", "10:16", "10:20", "10:29", "10:31", "10:44", "11:02"};
  const char* bands[] = {"20m", "20m", "20m", "40m", "40m", "40m", "20m", "20m"};
  for (int i = 0; i < 8; ++i) {
    // Contacts 0, 3 and 6 send "4O07", so both elements collect marks. The Show calls in between
    // must not disturb the live counts the rebuild is compared with.
    Save(times[i], bands[i], i % 3 ? "4N12" : "4O07");
    Show(times[i]);  // the entry window asks while the next call is typed
  }
  const auto liveCounts = f.state.MultCounts;
  const TMultArray liveMarks = f.state.Mults1;
  // Totals and marks are cleared before the rebuild, so RecalcLogTotals has to rebuild everything
  // from the log with the same row lookup.
  ResetLogTotals(f.state);
  ClearMultBands(f.state);
  RecalcLogTotals(f.Ctx(), Ua4nRows);
  EXPECT_EQ(f.state.MultCounts, liveCounts);
  for (std::size_t i = 0; i < liveMarks.size(); ++i) EXPECT_EQ(f.state.Mults1[i].Bands, liveMarks[i].Bands);
}

TEST_F(QuarterTourLog, TheViewShowsTheNewQuarterWithoutClearingIt) {
  Save("10:14", "20m");
  const TMultArray before = f.state.Mults1;
  for (int i = 0; i < 3; ++i) {
    TMultArray shown = Show("10:16");
    ASSERT_EQ(shown.size(), 1u);
    // At 10:16 the new quarter has not been worked, so each repeated view shows zero marks. The
    // stored 10:14 marks stay as they were.
    EXPECT_EQ(shown[0].Bands, (std::array<uint16_t, 4>{}));
  }
  EXPECT_EQ(f.state.Mults1[0].Bands, before[0].Bands);
  // A contact of the old quarter that arrives now still finds it worked.
  EXPECT_EQ(Save("10:14", "20m"), 0);
  Save("10:16", "20m");
  EXPECT_NE(Show("10:16")[0].Bands[0], 0);
}

}  // namespace
}  // namespace quorva
