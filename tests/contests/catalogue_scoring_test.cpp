// Whole contests scored through the catalogue's definitions and the one
// commit road of a contact, as the entry window takes it.
#include <gtest/gtest.h>

#include "contests/logging_fixture.h"
#include "contests/rescore.h"
#include "engine/call_mults.h"
#include "engine/claimed_score.h"
#include "engine/contest_names.h"

namespace quorva {
namespace {

struct RestrictedCase {
  const char* what;
  std::string_view contest;
  const char* ownCountry;
  const char* ownCall;
  std::vector<test::Logged> contacts;  // the last ones are the rejected ones
  int rejected;
  int32_t points, mults, score;
};

class CatalogueScoring : public test::LoggingSession {
 protected:
  void ExpectTotals(const RestrictedCase& c, const char* when) {
    SCOPED_TRACE(when);
    EXPECT_EQ(session.Scoring.TotalPoints, c.points);
    EXPECT_EQ(session.Scoring.TotalMults, c.mults);
    EXPECT_EQ(CalcScore(Ctx()), c.score);
  }
};

// Contacts that a contest does not accept from the own station (wrong country
// or continent) are logged with 0 points and bring no multiplier: live, in
// what the call would bring, in the rebuild of the totals and in the
// rescoring.
TEST_F(CatalogueScoring, RejectedContactsBringNoMultiplierOnAnyRoad) {
  const std::vector<RestrictedCase> cases = {
      {"WAG, non-German station", kWag, "EA", "EA1AA", {{"DL1AB", "B01"}, {"G3AA", "001"}, {"K1AA", "002"},
                                                         {"I1AA", "003"}},
       3, 3, 1, 3},
      {"SP DX, Polish station working Poland", kSpDx, "SP", "SP1AA", {{"DL1AB", "001"}, {"SP2AB", "002"}}, 1, 1, 1,
       1},
      {"SAC, Scandinavian station working Scandinavia", kSacCw, "SM", "SM1AA", {{"DL1AB", "001"}, {"OH0AB", "002"}},
       1, 2, 1, 2},
      {"OK/OM DX, Czech station working Czechia", kOkOmDx, "OK", "OK1AA", {{"DL1AB", "001"}, {"OK2AB", "002"}}, 1,
       1, 1, 1},
      {"WAE, European station working Europe", kWaeCw, "EA", "EA1AA", {{"K1AB", "001"}, {"DL1AB", "002"}}, 1, 1, 2, 2},
  };
  for (const RestrictedCase& c : cases) {
    SCOPED_TRACE(c.what);
    Start(c.contest, c.ownCountry, c.ownCall);
    for (const test::Logged& k : c.contacts) Save(k);

    const std::size_t firstRejected = c.contacts.size() - static_cast<std::size_t>(c.rejected);
    for (std::size_t i = firstRejected; i < log.size(); ++i) {
      EXPECT_EQ(log[i].Points, 0) << log[i].Call;
      EXPECT_EQ(log[i].MultString.find_first_not_of("- "), std::string::npos) << log[i].MultString;
    }
    ExpectTotals(c, "live");

    // What a rejected call would bring shows blank.
    TQSOData scratch;
    scratch.Call = c.contacts.back().call;
    scratch.Band = "40m";
    scratch.Mode = "CW";
    scratch.QSOTime = "12:30";
    scratch.RcvdExch = c.contacts.back().rcvd;
    TMultArray would;
    GetCallMults(Ctx(), scratch, would);
    for (const TMultData& m : would) EXPECT_EQ(m.Name, "") << scratch.Call;

    ResetLogTotals(session.Scoring);
    ClearMultBands(session.Scoring);
    RecalcLogTotals(Ctx());
    ExpectTotals(c, "rebuilt");

    const RescoreResult r = RescoreLog(Ctx(), JoinPath(dir_, "Backup" + std::to_string(logs) + ".dat"),
                                       [](const std::string&) { return true; });
    ASSERT_EQ(r.Outcome, RescoreOutcome::Done) << r.Message;
    ExpectTotals(c, "rescored");
  }
}

// The three cups count hundredths and show them divided by 100.
TEST_F(CatalogueScoring, TheCupsShowHundredths) {
  for (std::string_view cup : {kRusCupCw, kRusCupDigi}) {
    SCOPED_TRACE(cup);
    Start(cup, "UA", "UA3AA", "KO85");
    const char* mode = cup == kRusCupCw ? "CW" : "RTTY";
    Save({"UA3BB", "001KO85", "20m", mode, "12:00"});  // under 1000 km: 31
    Save({"UA9CC", "002MO05", "20m", mode, "12:01"});  // 1000 to 2000 km: 35
    EXPECT_EQ(session.Scoring.TotalPoints, 6600);
    EXPECT_EQ(session.Scoring.Stat.lblPoints, "     66.00");
  }
}

// An empty received zone is stored as the normalisation writes it, but the
// zone multiplier is the country's.
TEST_F(CatalogueScoring, AnEmptyZoneCountsTheCountrysZone) {
  const struct {
    std::string_view contest;
    const char* mode;
    const char* stored;
    const char* mults;
  } cases[] = {
      {kCqWwDxCw, "CW", "00", "K 05"},
      {kGacw, "CW", "00", "K 05"},
      {kCqRjRtty, "RTTY", "-1-", "K 05 -"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.contest);
    Start(c.contest, "DL", "DL1ABC");
    Save({"K1AB", "", "20m", c.mode});
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0].RcvdExch, c.stored);
    EXPECT_EQ(log[0].MultString, c.mults);
  }
}

// A Mexico City station sends DF; the rule stores DEF and the list holds it.
TEST_F(CatalogueScoring, MexicoCityCountsInTheTenMetreContest) {
  Start(kArrl10, "DL", "DL1ABC");
  Save({"XE1AB", "DF", "10m"});
  ASSERT_EQ(log.size(), 1u);
  EXPECT_EQ(log[0].RcvdExch, "DEF");
  EXPECT_EQ(log[0].MultString, "XE\u00B7DEF");
  EXPECT_EQ(session.Scoring.TotalMults, 1);
}

}  // namespace
}  // namespace quorva
