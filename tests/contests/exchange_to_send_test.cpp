/*
 * Tests for GetSentExchange, which builds the exchange text to send for the selected contest from
 * the fixture's station country and state and from the contacts already logged. Each test sets up
 * a test::ScoringFixture, selects a contest, fills in station fields, logs contacts through f.Qso
 * and f.Log, and checks the returned text for one band. The third argument is false in most calls.
 * When it is true, the fourth argument is a callback, and the team test counts how often it runs.
 * The cases cover fixed exchanges, growing serials, serials joined to the own exchange, per-band
 * counting and fallbacks when a logged exchange cannot be read.
 */
#include "contests/exchange_to_send.h"

#include <gtest/gtest.h>

#include "engine/contest_names.h"
#include "engine/scoring_fixture.h"

namespace quorva {
namespace {

// One row: contest name, own country written to station.Country, own exchange written to
// station.State, the exchange sent on the one logged contact, and the expected result.
struct SendCase {
  std::string_view contest;
  const char* own;
  const char* state;
  const char* lastSent;  // nullptr: empty log
  const char* expected;
};

// Serials keep at least three digits and grow past them: "999" gives "1000", and "KV0099" gives
// "KV100". An empty expected text means no exchange is built for that contest and own country.
const SendCase kCases[] = {
    // fixed exchanges
    {kArrl160, "DL", "14", "599", "14"},
    {"", "DL", "14", nullptr, "14"},
    {kCqWwDxCw, "DL", "X", nullptr, "14"},
    {kYuDx, "DL", "X", nullptr, "28"},
    {kIaruHf, "DL", "DA", nullptr, "DA"},
    {kIaruHf, "DL", "  ", nullptr, "28"},
    {kCqmm, "DL", "X", nullptr, "EUX"},
    {kKcj, "JA", "13", nullptr, "13"},
    {kKcj, "DL", "13", nullptr, "EU"},
    {kLzDx, "DL", "X", nullptr, "28"},
    {kRusRtty, "UA9", "MO", nullptr, "MO"},
    {kRusRtty, "DL", "MO", nullptr, "14"},
    {kCqRjRtty, "K", "MA", nullptr, "MA-14"},
    {kJidx, "JD1/M", "48", nullptr, "48"},
    {kJidx, "DL", "48", nullptr, "14"},
    // plain serials
    {kCroatianCw, "DL", "", nullptr, "001"},
    {kCroatianCw, "DL", "", "099", "100"},
    {kCroatianCw, "DL", "", "999", "1000"},
    {kCqWpxCw, "DL", "", "041", "042"},
    // home side or serial
    {kPacc, "PA", "NH", "005", "NH"},
    {kPacc, "DL", "NH", "005", "006"},
    {kMia, "DL", " ", "005", "006"},
    {kMia, "DL", "M12", "005", "M12"},
    {kStPeteCup, "UA", "SPB", nullptr, "SPB"},  // own call DL1ABC: characters 3-4 are 1A
    {kUa3r, "UA", "TB", "007", "008"},
    {kRda, "UA9", "MO-12", nullptr, "MO-12"},
    {kPolarRadist, "UA", "AC12", nullptr, "AC12"},
    {kPortalContest, "UA", "", "012", "013"},
    {kPortalContest, "UA", "A12", "012", "A12"},
    {kCustomHf, "DL", "NRW", "007", "NRW"},
    // serial with the own exchange
    {kRusChampCw, "UA", "3", nullptr, "3001"},
    {kRusChampCupCw, "UA", "3", nullptr, "3001"},
    {kRusChampCupCw, "UA", "3", "3001", "3002"},
    {kRusCupSsb, "UA", "KO85", nullptr, "001KO85"},
    {kRusCupSsb, "UA", "KO85", "017KO85", "018KO85"},
    {kUa4n, "UA", "05", nullptr, "05001"},
    {kUa4n, "UA", "05", "05009", "05010"},
    {kHurnalMemorial, "UA", "3", "3012", "3013"},
    {kUkrRttyChamp, "UR", "KV", "KV0099", "KV100"},
    {kUralCup, "UA", "26", "26015", "26016"},
    {kUkrChampRtty, "UR", "KV", "KV007", "KV008"},
    {kUkrChampRtty, "DL", "KV", "KV007", ""},
    {kHelvetia, "HB", "ZH", nullptr, "001/ZH"},
    {kHelvetia, "HB", "ZH", "011/ZH", "012/ZH"},
    {kHelvetia, "DL", "ZH", "011", "012"},
    {kIota, "DL", "EU-005", "011EU-005", "012EU-005"},
    {kIota, "DL", "", "011", "012"},
    {kQvjn, "UA", "55N037E", "004 55N037E", "005 55N037E"},
    {kKarde, "DL", "", "004-14", "005-14"},
    {kMichiganQp, "K", "MI", nullptr, "001 MI"},
    {kMichiganQp, "K", "MI", "009 MI", "010 MI"},
    {kRsgb2128, "G", "LO", "009 LO", "010 LO"},
    {kRsgb2128, "DL", "LO", "009", "010"},
    {kUbaDxCw, "ON", "BW", "009/BW", "010/BW"},
    {kUbaDxCw, "DL", "BW", "009", "010"},
    {kHfStars, "DL", "KO", nullptr, "KO"},
    // no row
    {kDarc10, "DL", "X", "005", ""},
    // A last exchange a rule cannot read counts as no previous serial.
    {kCroatianCw, "DL", "", "5NN", "001"},
    {kRusCupSsb, "UA", "KO85", "XKO85", "001KO85"},
    {kUa4n, "UA", "05", "05", "05001"},
    {kMichiganQp, "K", "MI", "MI", "001 MI"},
    {kHelvetia, "HB", "ZH", "ZH", "001/ZH"},
};

// The log is cleared for each row, so at most one contact with the row's sent exchange is in it.
// The fixture itself is reused, and every row overwrites contest and station fields.
TEST(GetSentExchange, RowsBySample) {
  test::ScoringFixture f;
  for (const SendCase& c : kCases) {
    f.log.clear();
    f.Select(c.contest);
    f.station.Country = c.own;
    f.station.State = c.state;
    if (c.lastSent) {
      TQSOData q = f.Qso("K1AB");
      q.SentExch = c.lastSent;
      f.Log(q);
    }
    // The failure message names the contest, own country and last sent exchange, so a failing row
    // can be found in the table.
    EXPECT_EQ(GetSentExchange(f.Ctx(), "20m", false, {}), c.expected)
        << c.contest << " / " << c.own << " / " << (c.lastSent ? c.lastSent : "(empty log)");
  }
}

// With the third argument true, some contests run the callback once and return empty text, while
// others still build the exchange locally.
TEST(GetSentExchange, TheServerGivesTheSerialInATeam) {
  test::ScoringFixture f;
  int requests = 0;
  auto ask = [&] { ++requests; };
  struct {
    std::string_view contest;
    const char* own;
    bool asks;
  } cases[] = {
      {kCqWpxCw, "DL", true},    {kCroatianCw, "DL", false}, {kPacc, "PA", false},  {kPacc, "DL", true},
      {kRusCupCw, "UA", true},   {kRusChampCupCw, "UA", false}, {kMichiganQp, "K", false},
      {kUkrChampCw, "DL", false}, {kPortalContest, "UA", true},
  };
  for (auto c : cases) {
    f.Select(c.contest);
    f.station.Country = c.own;
    f.station.State = "NH";
    // The counter is reset for each case, so a stray call from an earlier contest cannot pass as a
    // request.
    requests = 0;
    std::string text = GetSentExchange(f.Ctx(), "20m", true, ask);
    EXPECT_EQ(requests, c.asks ? 1 : 0) << c.contest;
    if (c.asks) {
      EXPECT_EQ(text, "") << c.contest;
    }
  }
  f.Select(kCustomHf);
  f.station.State = "NRW";
  requests = 0;
  EXPECT_EQ(GetSentExchange(f.Ctx(), "20m", true, ask), "NRW");
  // A nonzero SerialNo turns the custom contest from sending its state to asking for a serial. The
  // counter was reset only before the first call, so 1 means only the second call asked.
  f.contest.SerialNo = 1;
  EXPECT_EQ(GetSentExchange(f.Ctx(), "20m", true, ask), "");
  EXPECT_EQ(requests, 1);
}

// Serials are counted per band and continue from the largest, not the last. On 2m, 001 and then
// 004 give 005. On 70cm, 001 gives 002. On 23cm, with no contacts yet, the count starts at 001.
TEST(GetSentExchange, FieldDaySerialsCountPerBand) {
  test::ScoringFixture f;
  f.Select(kVhfFieldDay);
  f.station.State = "KO85TR";
  auto log = [&](const char* band, const char* sent) {
    TQSOData q = f.Qso("UA3AB", band);
    q.SentExch = sent;
    f.Log(q);
  };
  log("2m", "001KO85TR");
  log("2m", "004KO85TR");
  log("70cm", "001KO85TR");
  EXPECT_EQ(GetSentExchange(f.Ctx(), "70cm", false, {}), "002KO85TR");
  EXPECT_EQ(GetSentExchange(f.Ctx(), "2m", false, {}), "005KO85TR");
  EXPECT_EQ(GetSentExchange(f.Ctx(), "23cm", false, {}), "001KO85TR");
}

// A last contact that sent no serial does not start the count again: the
// largest serial of the log (of the band, where serials count per band) goes on.
TEST(GetSentExchange, ALastContactWithoutSerialContinuesFromTheLargest) {
  const struct {
    std::string_view contest;
    const char* own;
    const char* state;
    std::vector<const char*> sent;
    const char* expected;
  } cases[] = {
      {kCroatianCw, "DL", "", {"001", "017", "002", "5NN"}, "018"},
      {kRusCupSsb, "UA", "KO85", {"016KO85", "017KO85", "XKO85"}, "018KO85"},
      {kMichiganQp, "K", "MI", {"041 MI", "MI"}, "042 MI"},
      {kVhfFieldDay, "UA", "KO85TR", {"004KO85TR", "KO85TR"}, "005KO85TR"},
  };
  // A fresh fixture for each case keeps the earlier cases' logs out of the count. In the first
  // case, 001, 017, 002 and 5NN give 018, because 017 is the largest readable serial.
  for (const auto& c : cases) {
    test::ScoringFixture f;
    f.Select(c.contest);
    f.station.Country = c.own;
    f.station.State = c.state;
    for (const char* sent : c.sent) {
      TQSOData q = f.Qso("K1AB", "2m");
      q.SentExch = sent;
      f.Log(q);
    }
    EXPECT_EQ(GetSentExchange(f.Ctx(), "2m", false, {}), c.expected) << c.contest;
  }
}

// A numeric received exchange on the last contact is sent back padded to three digits, so "7"
// gives "007". When it is not a number, the own state "KO" is sent.
TEST(GetSentExchange, HfStarsRepeatsTheReceivedNumber) {
  test::ScoringFixture f;
  f.Select(kHfStars);
  f.station.State = "KO";
  TQSOData q = f.Qso("UA3AB");
  q.RcvdExch = "7";
  f.Log(q);
  EXPECT_EQ(GetSentExchange(f.Ctx(), "20m", false, {}), "007");
  // Changes the logged contact in place, so the second call sees the same log with only the
  // received exchange changed.
  f.log.back().RcvdExch = "AB";
  EXPECT_EQ(GetSentExchange(f.Ctx(), "20m", false, {}), "KO");
}

}  // namespace
}  // namespace quorva
