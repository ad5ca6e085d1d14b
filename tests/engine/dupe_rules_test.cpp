/*
 * Tests CheckDupeRule, LogCallIndex and SetSentExchange. A rule code picks which fields of the
 * given parameters must match a counted contact in the log: call, band, mode or a time window. The
 * result is 1 or 0, and parameters a code needs but does not get yield 1. The call index behind
 * the rules must follow appends, in-place edits, replaced logs and copies of itself.
 * SetSentExchange joins the serial and the station's state in a layout chosen by contest name.
 */
#include "engine/dupe_rules.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "engine/contest_names.h"
#include "engine/log_index.h"
#include "engine/scoring_fixture.h"

namespace quorva {
namespace {

using Params = std::vector<std::string>;

class DupeRules : public ::testing::Test {
 protected:
  test::ScoringFixture f;
  // Parameters go by position as the cases use them: call, band, mode, time, window start, window
  // end, and a continent list at index 6.
  uint8_t Rule(uint8_t code, Params p) { return CheckDupeRule(f.Ctx(), code, p); }
};

// Code 0 matches call and band exactly, so the same call on 40m or written in lower case is not
// found.
TEST_F(DupeRules, SameCallOnTheBandIsCaseSensitive) {
  EXPECT_EQ(Rule(0, {"K1ABC", "20m"}), 0);
  f.Log(f.Qso("K1ABC", "20m"));
  EXPECT_EQ(Rule(0, {"K1ABC", "20m"}), 1);
  EXPECT_EQ(Rule(0, {"K1ABC", "40m"}), 0);
  EXPECT_EQ(Rule(0, {"k1abc", "20m"}), 0);
}

// One contact (K1ABC, 20m, CW, 14:30) against each code. Code 1 matches with an empty band but not
// with another mode. Code 7 needs call, band and mode, and code 8 the call alone. Code 6 adds the
// time window to call, band and mode, while code 5 checks the window but ignores the mode. 0x88
// acts as 8, and 4 and 9 find nothing given only a call.
TEST_F(DupeRules, EachCodeTestsItsFields) {
  f.Log(f.Qso("K1ABC", "20m", "CW", "14:30"));
  struct Case {
    uint8_t code;
    Params params;
    uint8_t expected;
  } cases[] = {
      {1, {"K1ABC", "", "CW"}, 1},
      {1, {"K1ABC", "20m", "SSB"}, 0},
      {2, {}, 1},
      {7, {"K1ABC", "20m", "CW"}, 1},
      {7, {"K1ABC", "20m", "SSB"}, 0},
      {7, {"K1ABC", "40m", "CW"}, 0},
      {8, {"K1ABC"}, 1},
      {8, {"K1ABD"}, 0},
      {6, {"K1ABC", "20m", "CW", "14:45", "14:00", "14:59"}, 1},
      {6, {"K1ABC", "20m", "SSB", "14:45", "14:00", "14:59"}, 0},
      {6, {"K1ABC", "20m", "CW", "15:05", "15:00", "15:59"}, 0},
      {5, {"K1ABC", "20m", "SSB", "14:45", "14:00", "14:59"}, 1},
      {0x80 | 8, {"K1ABC"}, 1},  // only the low 7 bits count
      {4, {"K1ABC"}, 0},
      {9, {"K1ABC"}, 0},
  };
  // The code is streamed as an int so a failure prints its number rather than a raw byte.
  for (const Case& c : cases) EXPECT_EQ(Rule(c.code, c.params), c.expected) << "code " << int(c.code);
}

// With the window 13:00 to 15:59, a contact at 16:00 is outside, while 15:59 and 13:00 both count,
// so both bounds are inclusive.
TEST_F(DupeRules, WindowIncludesBothEnds) {
  Params window = {"K1ABC", "20m", "CW", "15:00", "13:00", "15:59"};
  f.Log(f.Qso("K1ABC", "20m", "CW", "16:00"));
  EXPECT_EQ(Rule(5, window), 0);
  f.Log(f.Qso("K1ABC", "20m", "CW", "15:59"));
  EXPECT_EQ(Rule(5, window), 1);
  // Clearing the log makes the 13:00 result stand on its own rather than on the earlier 15:59
  // contact.
  f.log.clear();
  f.Log(f.Qso("K1ABC", "20m", "CW", "13:00"));
  EXPECT_EQ(Rule(5, window), 1);
}

// These calls pass fewer parameters than each code reads, and on an empty log they still return 1.
TEST_F(DupeRules, AMissingLineCountsAsFound) {
  EXPECT_EQ(Rule(0, {"K1ABC"}), 1);
  EXPECT_EQ(Rule(6, {"K1ABC", "20m", "CW", "12:00"}), 1);
  EXPECT_EQ(Rule(3, {"K1ABC", "20m"}), 1);
  EXPECT_EQ(Rule(8, {}), 1);
}

// A contact with Points -1 is skipped by both the band rule and the call-only rule. A later
// counted contact of the same call is found again.
TEST_F(DupeRules, ContactDeletedByATeamStationIsNoRepeat) {
  TQSOData q = f.Qso("K1ABC", "20m");
  q.Points = -1;
  f.Log(q);
  EXPECT_EQ(Rule(0, {"K1ABC", "20m"}), 0);
  EXPECT_EQ(Rule(8, {"K1ABC"}), 0);
  f.Log(f.Qso("K1ABC", "20m"));
  EXPECT_EQ(Rule(0, {"K1ABC", "20m"}), 1);
}

// Code 3 gives 0 when the call's continent is in the space-separated list and 1 when it is not. A
// blank call gives 0, and a call with no known prefix gives 1 whatever the list holds.
TEST_F(DupeRules, ContinentList) {
  auto conts = [&](const std::string& call, const std::string& list) {
    return Rule(3, {call, "", "", "", "", "", list});
  };
  EXPECT_EQ(conts("UA9ABC", "AS"), 0);
  EXPECT_EQ(conts("UA3ABC", "AS"), 1);
  EXPECT_EQ(conts("  ", "AS"), 0);
  EXPECT_EQ(conts("K1ABC", "AS AF NA SA OC"), 0);
  EXPECT_EQ(conts("QQ1ABC", "AS AF NA SA OC EU"), 1);  // not in the list: no continent
}

// The index behind the rules follows the log: appends, edits in place and a
// log read anew.
TEST_F(DupeRules, IndexFollowsTheLog) {
  f.Log(f.Qso("K1ABC", "20m"));
  EXPECT_EQ(Rule(8, {"K1ABC"}), 1);
  f.Log(f.Qso("DL2XYZ", "20m"));
  EXPECT_EQ(Rule(8, {"DL2XYZ"}), 1);

  // Update gets the record's position and its former call, so record 0 leaves K1ABC and appears
  // under F5AB.
  std::string old = f.log[0].Call;
  f.log[0].Call = "F5AB";
  f.state.LogIndex.Update(f.log, 0, old);
  EXPECT_EQ(Rule(8, {"K1ABC"}), 0);
  EXPECT_EQ(Rule(8, {"F5AB"}), 1);

  // Another log of the same length and a shorter one.
  TQSODataArr other = {f.Qso("G3AAA"), f.Qso("G3BBB")};
  other[1].QSOId = "2_99";
  // Assigning another log of the same length, whose last QSOId differs, is picked up by the next
  // rule check without any Update call.
  f.log = other;
  EXPECT_EQ(Rule(8, {"G3BBB"}), 1);
  EXPECT_EQ(Rule(8, {"DL2XYZ"}), 0);
  // Shrinking the log to one record removes G3BBB from what the rules see.
  f.log.resize(1);
  EXPECT_EQ(Rule(8, {"G3BBB"}), 0);
  EXPECT_EQ(Rule(8, {"G3AAA"}), 1);
}

// A copy of the index (a contest selection copies the scoring state) hands
// out its own records: the original may change or go.
TEST(LogCallIndexCopy, HandsOutItsOwnRecords) {
  // Three records, two of them K1ABC, must give DL2ABC at [1] and K1ABC at [0, 2] in both the
  // copy-constructed and the assigned index.
  TQSODataArr log(3);
  for (std::size_t i = 0; i < log.size(); ++i) log[i].QSOId = "0_" + std::to_string(i);
  log[0].Call = "K1ABC";
  log[1].Call = "DL2ABC";
  log[2].Call = "K1ABC";
  auto original = std::make_unique<LogCallIndex>();
  original->Rebuild(log);
  LogCallIndex copy(*original), assigned;
  assigned = *original;
  // The original is changed and then destroyed before the copies are read, so the expectations
  // fail if a copy shares its vectors.
  original->Update(log, 0, "K1ABC");  // the original's vectors change
  original.reset();
  for (const LogCallIndex* index : {&copy, &assigned}) {
    std::vector<std::pair<std::string, std::vector<uint32_t>>> found;
    index->ForEachEntryContaining("ABC", [&](const std::string& call, const std::vector<uint32_t>& records) {
      // The vector handed to the callback must be the same object Find returns for that call,
      // checked by address.
      EXPECT_EQ(&records, &index->Find(call)) << call;
      found.emplace_back(call, records);
    });
    // Sorting first keeps the check independent of the order in which entries are visited.
    std::sort(found.begin(), found.end());
    using Found = decltype(found);
    EXPECT_EQ(found, (Found{{"DL2ABC", {1}}, {"K1ABC", {0, 2}}}));
  }
}

// Sync follows the log: appended records are added, a last record replaced
// behind its back (same length) or a shorter log makes it index anew, and a
// log that did not change leaves it as it was, however often it is asked.
TEST(LogCallIndexSync, FollowsAppendsAndReplacementsOfTheLastRecord) {
  TQSODataArr log(2);
  log[0].Call = "K1ABC";
  log[0].QSOId = "0_0";
  log[1].Call = "DL2ABC";
  log[1].QSOId = "0_1";
  LogCallIndex index;
  index.Sync(log);
  index.Sync(log);
  EXPECT_EQ(index.Find("DL2ABC"), (std::vector<uint32_t>{1}));
  // An appended copy of record 0 under a new QSOId puts record 2 under K1ABC as well.
  log.push_back(log[0]);
  log.back().QSOId = "0_2";
  index.Sync(log);
  EXPECT_EQ(index.Find("K1ABC"), (std::vector<uint32_t>{0, 2}));
  log.back().Call = "OH2XYZ";  // the last record replaced, the length the same
  log.back().QSOId = "0_3";
  index.Sync(log);
  index.Sync(log);
  EXPECT_EQ(index.Find("K1ABC"), (std::vector<uint32_t>{0}));
  EXPECT_EQ(index.Find("OH2XYZ"), (std::vector<uint32_t>{2}));
  // After the pop only K1ABC and DL2ABC remain, hence two distinct calls.
  log.pop_back();
  index.Sync(log);
  EXPECT_TRUE(index.Find("OH2XYZ").empty());
  EXPECT_EQ(index.DistinctCalls(), 2u);
}

struct SentCase {
  std::string_view contest;
  const char* country;
  const char* expected;
};

// Serial 015 and state 26 are combined per contest: state first, state after the serial, or joined
// by a space or a slash. For UBA DX the state is added only for an ON station. With SerialNo 0 the
// call returns false and the field keeps "old".
TEST(SetSentExchange, ComposesTheServerSerial) {
  TContest contest;
  contest.SerialNo = 1;
  TStationCFG st;
  st.State = "26";
  const SentCase cases[] = {
      {kUralCup, "UA", "26015"},      {kRusChampCw, "UA", "26015"}, {kRusCupCw, "UA", "01526"},
      {kIota, "UA", "01526"},         {kQvjn, "UA", "015 26"},      {kHelvetia, "HB", "015/26"},
      {kUbaDxCw, "ON", "01526"},      {kUbaDxCw, "DL", "015"},      {kCqWpxCw, "DL", "015"},
  };
  for (const SentCase& c : cases) {
    contest.Name = std::string(c.contest);
    st.Country = c.country;
    std::string field = "old";
    EXPECT_TRUE(SetSentExchange(contest, st, "015", field));
    EXPECT_EQ(field, c.expected) << c.contest;
  }
  contest.SerialNo = 0;
  contest.Name = std::string(kUralCup);
  std::string field = "old";
  EXPECT_FALSE(SetSentExchange(contest, st, "015", field));
  EXPECT_EQ(field, "old");
}

}  // namespace
}  // namespace quorva
