/*
 * Tests CheckQSO, DefaultRST and PartialDupeList against a ScoringFixture that holds a log, a
 * selected contest and an own station. Each test logs contacts through the fixture, selects a
 * contest and sometimes an own station, then asks whether a new call on a band, mode and time is
 * valid, a repeat, or from a wrong country or continent. Case tables run in loops and print their
 * inputs on failure. The partial-call tests also edit records in place, tell the log index through
 * Update or shrink the log, and check that the list follows.
 */
#include "contests/log_check.h"

#include <gtest/gtest.h>

#include "engine/contest_names.h"
#include "engine/scoring_fixture.h"

namespace quorva {
namespace {

// All times fall on one fixed day, so the tour cases differ only by hour and minute.
TDateTime At(int h, int n) { return EncodeDateTime(2024, 3, 2, h, n); }

class LogCheck : public ::testing::Test {
 protected:
  test::ScoringFixture f;
  // The defaults are 20m, CW and 12:00, so most checks pass only a call.
  uint8_t Check(const std::string& call, const std::string& band = "20m", const std::string& mode = "CW",
                TDateTime t = At(12, 0)) {
    // The result depends on whatever Select, Own, Log and the station fields have set on the
    // fixture before the call.
    return CheckQSO(f.Ctx(), call, band, mode, t);
  }
};

// Rule 0 ignores the mode, rule 7 does not; contests without a row accept everything.
TEST_F(LogCheck, RepeatsByRowFamily) {
  // One contact is logged once and every case reselects a contest against that same log.
  f.Log(f.Qso("K1ABC", "20m", "CW"));
  struct {
    std::string_view contest;
    const char* mode;
    uint8_t expected;
  } cases[] = {
      {kCqWwDxCw, "SSB", kQSODupe},     {kCqWwDxCw, "CW", kQSODupe}, {kAriDx, "SSB", kQSOValid},
      {kAriDx, "CW", kQSODupe},         {kDxpedition, "CW", kQSOValid}, {kDarc10, "CW", kQSOValid},
      {"", "SSB", kQSODupe},            {"cq ww dx contest (cw)", "CW", kQSOValid},
      {kMakrothen, "SSB", kQSODupe},    {kPortalContest, "CW", kQSODupe},
  };
  // The 40m check expects valid for every row, because no contact is logged on that band. A
  // lower-case contest name expects valid while the empty name expects a repeat.
  for (auto c : cases) {
    f.Select(c.contest);
    EXPECT_EQ(Check("K1ABC", "20m", c.mode), c.expected) << c.contest << " " << c.mode;
    EXPECT_EQ(Check("K1ABC", "40m", c.mode), kQSOValid) << c.contest;
  }
}

// The log is empty, so a failure here can only be a country restriction. It depends on both sides:
// in the OK/OM contest an OK station may not work OM1AB, but may work DL2AB.
TEST_F(LogCheck, CountryRestrictions) {
  struct {
    std::string_view contest;
    const char* own;
    const char* call;
    uint8_t expected;
  } cases[] = {
      {kArrl160, "DL", "KP4AB", kQSOValid},      {kArrl160, "DL", "F5AB", kQSOWrongCountry},
      {kArrl160, "K", "F5AB", kQSOValid},        {kArrl160, "DL", "ZZ1AB", kQSOWrongCountry},
      {kOkOmDx, "OK", "OM1AB", kQSOWrongCountry}, {kOkOmDx, "DL", "F5AB", kQSOWrongCountry},
      {kOkOmDx, "DL", "OK1AB", kQSOValid},       {kOkOmDx, "OK", "DL2AB", kQSOValid},
      {kSpDx, "SP", "SP2AB", kQSOWrongCountry},  {kSpDx, "DL", "F5AB", kQSOWrongCountry},
      {kSpDx, "SP", "ZZ1AB", kQSOValid},         {kSpDx, "DL", "ZZ1AB", kQSOWrongCountry},
      {kRsgb2128, "G", "GM3AB", kQSOWrongCountry}, {kRsgb2128, "DL", "F5AB", kQSOWrongCountry},
      {kRsgb2128, "DL", "G3AB", kQSOValid},      {kWag, "F", "K1AB", kQSOWrongCountry},
      {kWag, "F", "DL2AB", kQSOValid},           {kWag, "DL", "K1AB", kQSOValid},
  };
  for (auto c : cases) {
    f.Select(c.contest);
    // Only the own country changes per case; the own call stays the fixture's.
    f.station.Country = c.own;
    EXPECT_EQ(Check(c.call), c.expected) << c.contest << " " << c.own << " " << c.call;
  }
}

TEST_F(LogCheck, ARestrictionWinsOverARepeatAndARepeatOverAContinent) {
  f.Log(f.Qso("F5AB", "160m", "CW"));
  f.Log(f.Qso("K1AB", "20m", "SSB"));
  f.Select(kArrl160);
  // F5AB is also a repeat on 160m CW, yet the restriction is what gets reported.
  EXPECT_EQ(Check("F5AB", "160m"), kQSOWrongCountry);
  f.Select(kWag);
  f.station.Country = "F";
  // K1AB was logged on 20m SSB, so this is a repeat as well, and the answer is still wrong
  // country.
  EXPECT_EQ(Check("K1AB", "20m", "SSB"), kQSOWrongCountry);

  f.Select(kAllAsianCw);
  // F5AB on 20m is not logged, so the continent rule answers. On 160m it is logged, so the repeat
  // is reported first.
  EXPECT_EQ(Check("F5AB", "20m"), kQSOWrongContinent);
  EXPECT_EQ(Check("F5AB", "160m"), kQSODupe);
  EXPECT_EQ(Check("JA1AB", "20m"), kQSOValid);
  // An Asian own station lifts the continent restriction for the European call.
  f.Own("JA1ZZ", "JA", "AS");
  EXPECT_EQ(Check("F5AB", "20m"), kQSOValid);

  f.Select(kOceaniaSsb);
  f.Own("DL1ABC", "DL", "EU");
  EXPECT_EQ(Check("F5AB", "20m"), kQSOWrongContinent);
  EXPECT_EQ(Check("VK2AB", "20m"), kQSOValid);

  f.Select(kWaeCw);
  EXPECT_EQ(Check("F5AB", "20m"), kQSOWrongContinent);
  // K1AB is logged on SSB and checked on CW, so WAE counts repeats without the mode.
  EXPECT_EQ(Check("K1AB", "20m"), kQSODupe);
  EXPECT_EQ(Check("JA1AB", "20m"), kQSOValid);
  f.Own("K9ZZ", "K", "NA");
  EXPECT_EQ(Check("JA1AB", "20m"), kQSOWrongContinent);
  EXPECT_EQ(Check("F5AB", "20m"), kQSOValid);
}

TEST_F(LogCheck, ScandinavianAreasOnOneSideOnly) {
  f.Select(kSacCw);
  // The domestic list and the added Sweden entity let SM calls resolve, so the Scandinavian side
  // can be told apart from the rest.
  f.domestic = {{"OH", "OH"}, {"SM", "SM"}};
  LoadPrefixListFromText(f.countries, test::CountryFixtureText() + test::CtyEntity("Sweden", "14", "18", "EU", "SM", "SM"));
  EXPECT_EQ(Check("SM5AB"), kQSOValid);
  EXPECT_EQ(Check("F5AB"), kQSOWrongCountry);
  f.Own("SM5ZZ", "SM", "EU");
  // From a Swedish station, another Scandinavian call is refused and a non-Scandinavian one is
  // accepted.
  EXPECT_EQ(Check("SM6AB"), kQSOWrongCountry);
  EXPECT_EQ(Check("F5AB"), kQSOValid);
}

TEST_F(LogCheck, ClubWeekAndTenMeters) {
  f.Log(f.Qso("UA3AB", "20m", "CW"));
  f.Select(kKdrWeek);
  EXPECT_EQ(Check("UA3AB", "40m", "SSB"), kQSODupe);  // same call at all
  f.Log(f.Qso("R10KDR", "20m", "CW"));
  EXPECT_EQ(Check("R10KDR", "40m", "CW"), kQSOValid);  // the club station: per band and mode
  EXPECT_EQ(Check("R10KDR", "20m", "CW"), kQSODupe);

  // The earlier 20m CW contacts stay in the log. Only the 10m contacts matter to these checks.
  f.Select(kArrl10);
  f.Log(f.Qso("K1AB", "10m", "CW"));
  EXPECT_EQ(Check("K1AB", "10m", "SSB"), kQSOValid);
  EXPECT_EQ(Check("K1AB", "10m", "CW"), kQSODupe);
}

TEST_F(LogCheck, Tours) {
  struct {
    std::string_view contest;
    int logH, logN;  // the earlier contact
    int h, n;        // the new one
    uint8_t expected;
  } cases[] = {
      {kRusChampCw, 8, 59, 17, 0, kQSOValid},       {kRusChampCw, 5, 10, 8, 59, kQSODupe},
      {kQm8flMemorial, 10, 5, 10, 25, kQSODupe},    {kQm8flMemorial, 10, 5, 10, 35, kQSOValid},
      {kAsiaChamp, 13, 0, 15, 59, kQSODupe},        {kAsiaChamp, 15, 59, 16, 0, kQSOValid},
      {kRusCupCw, 9, 59, 15, 0, kQSOValid},         {kUkrChampCw, 21, 59, 22, 0, kQSOValid},
      {kUkrCupLp, 14, 0, 15, 59, kQSODupe},         {kUkrRttyChamp, 12, 0, 21, 59, kQSODupe},
      {kUkrRttyChamp, 11, 59, 12, 0, kQSOValid},    {kUkrRttyChamp, 23, 0, 0, 30, kQSOValid},
      {kR0Champ, 10, 0, 10, 59, kQSODupe},          {kR0Champ, 10, 59, 11, 0, kQSOValid},
      {kHurnalMemorial, 10, 19, 10, 20, kQSOValid}, {kHurnalMemorial, 10, 20, 10, 39, kQSODupe},
      {kUa4n, 10, 14, 10, 15, kQSOValid},           {kUa4n, 10, 45, 10, 59, kQSODupe},
      {kVhfChampFo, 0, 10, 1, 50, kQSODupe},        {kVhfChampFo, 1, 59, 2, 0, kQSOValid},
      {kVhfChampFo, 14, 0, 15, 0, kQSODupe},
  };
  for (auto c : cases) {
    // The log is cleared per case, so each case sees exactly one earlier contact.
    f.log.clear();
    f.Select(c.contest);
    f.Log(f.Qso("UA3AB", "20m", "CW", test::HhNn(c.logH, c.logN)));
    EXPECT_EQ(Check("UA3AB", "20m", "CW", At(c.h, c.n)), c.expected)
        << c.contest << " " << c.logH << ":" << c.logN << " then " << c.h << ":" << c.n;
    // A different band at the logged contact's own time is always valid, whatever the tour rule
    // is.
    EXPECT_EQ(Check("UA3AB", "40m", "CW", At(c.logH, c.logN)), kQSOValid) << c.contest;
  }
  // The mode counts in the tours (rule 6), not in the cup's hour windows (rule 5).
  f.log.clear();
  f.Log(f.Qso("UA3AB", "20m", "CW", "10:05"));
  f.Select(kRusChampCw);
  // The same call in the same tour on another mode counts again.
  EXPECT_EQ(Check("UA3AB", "20m", "SSB", At(10, 30)), kQSOValid);
  f.Select(kRusChampCupCw);
  // In the cup, 10:05 and 10:30 share an hour window, so the mode change does not help. At 11:00 a
  // new window starts.
  EXPECT_EQ(Check("UA3AB", "20m", "SSB", At(10, 30)), kQSODupe);
  EXPECT_EQ(Check("UA3AB", "20m", "SSB", At(11, 0)), kQSOValid);
}

// The contact at 14:30 gives these window traces. Length 1 runs 14:00–14:59, length 2 runs
// 14:30–14:59, length 3 runs 14:20–14:39, length 4 runs 14:30–14:44, length 5 runs 14:30–14:39,
// and length 6 runs 14:30–14:34. Length 0 has no tours.
TEST_F(LogCheck, CustomContestTourLengths) {
  f.Select(kCustomHf);
  f.Log(f.Qso("K1AB", "20m", "CW", "14:30"));
  struct {
    int32_t tour;
    int h, n;
    uint8_t expected;
  } cases[] = {
      {0, 23, 0, kQSODupe},   {1, 14, 59, kQSODupe},  {1, 15, 0, kQSOValid},  {2, 14, 59, kQSODupe},
      {2, 14, 29, kQSOValid}, {3, 14, 39, kQSODupe},  {3, 14, 40, kQSOValid}, {4, 14, 44, kQSODupe},
      {4, 14, 45, kQSOValid}, {5, 14, 37, kQSODupe},  {5, 14, 40, kQSOValid}, {6, 14, 34, kQSODupe},
      {6, 14, 35, kQSOValid},
      // Lengths the dialog does not offer: no tours, not "every call a repeat".
      {7, 23, 0, kQSODupe},   {-1, 23, 0, kQSODupe},  {99, 14, 35, kQSODupe},
  };
  for (auto c : cases) {
    // Only TourLength changes between cases; the logged contact stays.
    f.contest.TourLength = c.tour;
    EXPECT_EQ(Check("K1AB", "20m", "CW", At(c.h, c.n)), c.expected) << c.tour << " " << c.h << ":" << c.n;
    // K1XY was never logged, so it must be valid for every length, the unoffered ones included.
    EXPECT_EQ(Check("K1XY", "20m", "CW", At(c.h, c.n)), kQSOValid) << c.tour;
  }
}

TEST(DefaultRST, ByMode) {
  for (const char* m : {"CW", "RTTY", "DIGI", "PSK", "PSK31", "QPSK", "BPSK"}) EXPECT_EQ(DefaultRST(m), "599") << m;
  for (const char* m : {"SSB", "FM"}) EXPECT_EQ(DefaultRST(m), "59") << m;
  // The mode match is exact and case-sensitive: "cw" gets no default.
  for (const char* m : {"AM", "", "cw"}) EXPECT_EQ(DefaultRST(m), "") << m;
}

TEST_F(LogCheck, PartialCallList) {
  f.Select(kCqWwDxCw);
  f.Log(f.Qso("K1ABC", "20m"));
  f.Log(f.Qso("AB1XYZ", "40m"));
  f.Log(f.Qso("K1ABC", "40m"));
  f.Log(f.Qso("k1abc", "15m"));
  f.Log(f.Qso("DL2XY", "20m"));
  // The vector starts non-empty to show that PartialDupeList appends repeats and never clears
  // them.
  std::vector<std::string> dupes = {"kept"};
  std::vector<std::string> calls = PartialDupeList(f.Ctx(), "AB", "20m", "CW", dupes, At(12, 0));
  // Both matches are listed in sorted order. Only K1ABC is marked, because it alone is logged on
  // 20m.
  EXPECT_EQ(calls, (std::vector<std::string>{"AB1XYZ", "K1ABC"}));
  EXPECT_EQ(dupes, (std::vector<std::string>{"kept", "K1ABC"}));
  calls = PartialDupeList(f.Ctx(), "ab", "20m", "CW", dupes, At(12, 0));
  // The fragment match is case-sensitive, so "ab" finds only the lower-case record.
  EXPECT_EQ(calls, (std::vector<std::string>{"k1abc"}));
}

// Calls that share their first eight bytes or more are ordered by the rest;
// of calls that differ only in case, Latin or Cyrillic, the first logged is
// listed and checked.
TEST_F(LogCheck, PartialCallListOrdersLongCallsAndKeepsTheFirstOfACase) {
  f.Select(kCqWwDxCw);
  const std::pair<const char*, const char*> logged[] = {
      {"DL12ABCDE/P", "20m"}, {"dl12abcde/p", "40m"}, {"DL12ABCDE/M", "20m"}, {"DL12ABCDE", "40m"},
      {"DL12ABCD", "20m"},    {"ua12abcdeж", "20m"}, {"UA12ABCDEЖ", "40m"},  {"DL12ABCDE/MM", "15m"}};
  for (const auto& [call, band] : logged) f.Log(f.Qso(call, band));
  std::vector<std::string> dupes;
  // Each case variant is listed once, by its first logged record. DL12ABCDE/P is a repeat through
  // its 20m record, while DL12ABCDE (40m) and DL12ABCDE/MM (15m) are not.
  EXPECT_EQ(PartialDupeList(f.Ctx(), "12", "20m", "CW", dupes, At(12, 0)),
            (std::vector<std::string>{"DL12ABCD", "DL12ABCDE", "DL12ABCDE/M", "DL12ABCDE/MM", "DL12ABCDE/P",
                                      "ua12abcdeж"}));
  EXPECT_EQ(dupes, (std::vector<std::string>{"DL12ABCD", "DL12ABCDE/M", "DL12ABCDE/P", "ua12abcdeж"}));
}

// The list follows the log as it changes in place and as it shrinks, and
// finds fragments of one byte and of Cyrillic letters.
TEST_F(LogCheck, PartialCallListFollowsEdits) {
  f.Select(kCqWwDxCw);
  for (const char* call : {"K1ABC", "AB1XYZ", "UA3ЖЮ", "DL2XY", "AB1XYZ"}) f.Log(f.Qso(call, "20m"));
  auto list = [&](std::string_view fragment) {
    std::vector<std::string> dupes;
    return PartialDupeList(f.Ctx(), fragment, "20m", "CW", dupes, At(12, 0));
  };
  using Calls = std::vector<std::string>;
  EXPECT_EQ(list("ЖЮ"), Calls{"UA3ЖЮ"});
  // AB1XYZ has two records but is listed once.
  EXPECT_EQ(list("Y"), (Calls{"AB1XYZ", "DL2XY"}));
  EXPECT_EQ(list("XYZA"), Calls{});
  // Record 1 becomes another call; one record of AB1XYZ is left.
  TQSODataArr& log = f.log;
  // The old call is saved before the overwrite, because Update needs it to drop the old key.
  const std::string old = log[1].Call;
  log[1].Call = "OH2XYZ";
  f.state.LogIndex.Update(log, 1, old);
  EXPECT_EQ(list("XYZ"), (Calls{"AB1XYZ", "OH2XYZ"}));
  log[4].Call = "G4ABC";
  f.state.LogIndex.Update(log, 4, "AB1XYZ");
  // With both AB1XYZ records renamed, the call leaves the list.
  EXPECT_EQ(list("XYZ"), Calls{"OH2XYZ"});
  EXPECT_EQ(list("ABC"), (Calls{"G4ABC", "K1ABC"}));
  // The log shrinks: the index is built anew on the next search.
  log.resize(2);
  EXPECT_EQ(list("ABC"), Calls{"K1ABC"});
  EXPECT_EQ(list("2"), Calls{"OH2XYZ"});
}

// The repeats marked in the list follow edits: a call that leaves the log and
// comes back on another band is marked by its new record, a call edited in by
// its own.
TEST_F(LogCheck, PartialCallRepeatsFollowEdits) {
  f.Select(kCqWwDxCw);
  for (const char* call : {"K1ABC", "DL2ABC"}) f.Log(f.Qso(call, "20m"));
  auto repeats = [&](const std::string& band) {
    std::vector<std::string> dupes;
    PartialDupeList(f.Ctx(), "ABC", band, "CW", dupes, At(12, 0));
    return dupes;
  };
  using Calls = std::vector<std::string>;
  EXPECT_EQ(repeats("20m"), (Calls{"DL2ABC", "K1ABC"}));
  TQSODataArr& log = f.log;
  log[0].Call = "G4ABC";
  f.state.LogIndex.Update(log, 0, "K1ABC");
  // K1ABC returns on 15m after its 20m record was renamed away.
  f.Log(f.Qso("K1ABC", "15m"));
  // On 20m, G4ABC is now marked by the renamed record and K1ABC is no longer marked.
  EXPECT_EQ(repeats("20m"), (Calls{"DL2ABC", "G4ABC"}));
  EXPECT_EQ(repeats("15m"), Calls{"K1ABC"});
  // Only the band changes and there is no Update, yet the marks read the record's current band.
  log[1].Band = "15m";
  EXPECT_EQ(repeats("15m"), (Calls{"DL2ABC", "K1ABC"}));
}

}  // namespace
}  // namespace quorva
