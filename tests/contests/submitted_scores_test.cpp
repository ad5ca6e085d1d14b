// Scores as a contest committee counts them from the submitted log, through
// the catalogue and the one commit road: repeats, the digital cup, distinct
// calls without team-deleted contacts, inputs that must not score by their
// spelling.
#include <gtest/gtest.h>

#include "contests/logging_fixture.h"
#include "contests/rescore.h"
#include "engine/call_mults.h"
#include "engine/codepoints.h"
#include "engine/claimed_score.h"
#include "engine/contest_names.h"
#include "engine/log_edit.h"
#include "engine/mult_rules.h"

namespace quorva {
namespace {

struct Totals {
  int64_t points;
  int32_t mults;
  int64_t score;
  bool operator==(const Totals&) const = default;
};
std::ostream& operator<<(std::ostream& os, const Totals& t) {
  return os << "{P " << t.points << ", M " << t.mults << ", score " << t.score << "}";
}

class SubmittedScores : public test::LoggingSession {
 protected:
  Totals Now() { return {session.Scoring.TotalPoints, session.Scoring.TotalMults, CalcScore(Ctx())}; }
  Totals Rebuilt() {
    ResetLogTotals(session.Scoring);
    ClearMultBands(session.Scoring);
    RecalcLogTotals(Ctx());
    return Now();
  }
  Totals Rescored() {
    const RescoreResult r = RescoreLog(Ctx(), JoinPath(dir_, "Backup" + std::to_string(logs) + ".dat"),
                                       [](const std::string&) { return true; });
    EXPECT_EQ(r.Outcome, RescoreOutcome::Done) << r.Message;
    return Now();
  }
  // The last contact deleted and brought back the way "Restore last QSO" does.
  Totals Restored() {
    TQSOData q = log.back();
    log.pop_back();
    EXPECT_TRUE(RewriteLogFile(logFile, log, false));
    EXPECT_TRUE(RebuildLogTotals(Ctx(), false));
    EXPECT_TRUE(CommitContact(Ctx(), q, ContactPoints::Keep));
    return Now();
  }
  // A team station deletes record i.
  void DeletedByTeam(std::size_t i) {
    log[i].Points = -1;
    ASSERT_TRUE(RewriteLogRecord(logFile, i, log[i]));
    ASSERT_TRUE(RebuildLogTotals(Ctx(), false));
  }
  std::vector<std::string> WouldBring(const char* call, const char* band, const char* rcvd) {
    TQSOData scratch;
    scratch.Call = call;
    scratch.Band = band;
    scratch.Mode = "CW";
    scratch.QSOTime = "12:30";
    scratch.RcvdExch = rcvd;
    TMultArray would;
    GetCallMults(Ctx(), scratch, would);
    std::vector<std::string> names;
    for (const TMultData& m : would) names.push_back(m.Name);
    return names;
  }
};

// Departure: the multiplier rules no longer run for a contact the log check
// calls a repeat. CQ WW and ARRL DX: the repeat on the band brings a second
// zone or state, and a committee counts neither.
TEST_F(SubmittedScores, ARepeatBringsNoMultiplierOnAnyRoad) {
  const struct {
    std::string_view contest;
    const char* first;
    const char* again;
    const char* againMults;
    Totals totals;
    std::vector<std::string> preview;  // what the call would bring on 40 m
  } cases[] = {
      {kCqWwDxCw, "5", "4", "- -", {3, 2, 6}, {"K", "04"}},
      {kArrlDxCw, "MA", "CT", "-", {3, 1, 3}, {"K\u00B7CT"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.contest);
    Start(c.contest, "DL", "DL1ABC");
    Save({"K1ABC", c.first, "20m", "CW", "12:00"});
    Save({"K1ABC", c.again, "20m", "CW", "12:05"});
    ASSERT_EQ(log.size(), 2u);
    // The record stays as logged, with no points and no multiplier.
    EXPECT_EQ(log[1].Points, 0);
    EXPECT_NE(log[1].RcvdExch.find(c.again), std::string::npos) << log[1].RcvdExch;
    EXPECT_EQ(log[1].MultString, c.againMults);
    EXPECT_EQ(Now(), c.totals) << "live";
    // On the band of the repeat the call shows nothing; on another band it counts.
    for (const std::string& name : WouldBring("K1ABC", "20m", c.again)) EXPECT_EQ(name, "");
    EXPECT_EQ(WouldBring("K1ABC", "40m", c.again), c.preview);

    EXPECT_EQ(Rebuilt(), c.totals) << "rebuilt";
    EXPECT_EQ(Restored(), c.totals) << "restored";
    EXPECT_EQ(Rescored(), c.totals) << "rescored";
    EXPECT_EQ(log[1].MultString, c.againMults);
  }
}

// An edit that moves the first contact to another band makes the second a
// contact of its own: it brings its multipliers, as a rebuild counts them.
TEST_F(SubmittedScores, AnEditThatEndsARepeatCountsItsMultipliers) {
  Start(kCqWwDxCw, "DL", "DL1ABC");
  Save({"K1ABC", "5", "20m", "CW", "12:00"});
  Save({"K1ABC", "4", "20m", "CW", "12:05"});
  Save({"JA1XYZ", "25", "20m", "CW", "12:10"});
  ASSERT_TRUE(RebuildLogTotals(Ctx(), false));
  const TQSOData old = log[0];
  log[0].Band = "15m";
  std::vector<std::size_t> changed;
  ASSERT_TRUE(UpdateTotalsForEdit(Ctx(), 0, old, changed));
  EXPECT_EQ(log[1].MultString, "K 04");
  EXPECT_EQ(changed, (std::vector<std::size_t>{1}));  // the edited record is written by the edit itself
  const int32_t mults = session.Scoring.TotalMults;
  EXPECT_EQ(mults, 6);  // K and 05 on 15 m; K, 04, JA and 25 on 20 m
  EXPECT_EQ(Rebuilt().mults, mults);
}

// Departure: the digital cup counts its points in hundredths, so a multiplier
// is worth 5000 of them (50 points), as in the other cups.
TEST_F(SubmittedScores, TheDigitalCupWeighsAMultiplierInHundredths) {
  Start(kRusCupDigi, "UA", "UA3AA", "KO85");
  Save({"UA3BB", "001KO85", "20m", "RTTY", "12:00"});  // 31 points, KO
  Save({"UA9CC", "002MO05", "20m", "RTTY", "12:01"});  // 35 points, MO
  Save({"UA3DD", "003KO85", "40m", "RTTY", "12:02"});  // 31 points, KO on 40 m
  Save({"UA9EE", "004MO05", "20m", "PSK63", "12:03"});  // 35 points, MO in the other mode
  EXPECT_EQ(session.Scoring.TotalPoints, 13200);
  // KO and MO on 20 m, KO on 40 m: the modes share their marks.
  EXPECT_EQ(session.Scoring.TotalMults, 3);
  EXPECT_EQ(CalcScore(Ctx()), 28200);
  EXPECT_EQ(Trim(session.Scoring.Stat.lblScore), "282.00");
}

// UA3R and UA4N count different calls for the score: a contact a team
// station deleted is not in the submitted log, so it counts neither before
// nor after the rescoring.
TEST_F(SubmittedScores, DistinctCallsLeaveTeamDeletedContactsOut) {
  for (std::string_view contest : {kUa3r, kUa4n}) {
    SCOPED_TRACE(contest);
    Start(contest, "UA", "UA3AA", "MO");
    Save({"UA3BB", "001MO", "80m", "CW", "12:00"});
    Save({"UA3CC", "002MO", "80m", "CW", "12:01"});
    Save({"UA4DD", "003SA", "80m", "CW", "12:02"});
    DeletedByTeam(2);
    const int32_t claimed = CalcScore(Ctx());
    EXPECT_EQ(CountDistinctCountedCalls(Ctx()), 2);
    EXPECT_EQ(session.Scoring.Stat.DifCalls, "2") << "the window shows what the score counts";
    EXPECT_EQ(Rescored().score, claimed) << "the rescoring drops the deleted contact";
    EXPECT_EQ(log.size(), 2u);
  }
}

// A log whose records hold no country prefix (an older version's, another
// tool's, a team station's that sends none): opening it under CQ WW keeps
// the countries its records stored, in memory and in the file read back, and
// a contact committed without a prefix counts its country as well.
TEST_F(SubmittedScores, RecordsWithoutAPrefixKeepTheirCountries) {
  Start(kCqWwDxCw, "DL", "DL1ABC");
  Save({"K1AA", "5"});
  Save({"DL2BB", "14"});
  Save({"JA1AA", "25"});
  const TQSODataArr stored = log;
  const Totals before = Now();
  ASSERT_EQ(stored[1].MultString, "DL 14");

  for (TQSOData& q : log) q.DXPrefix.clear();
  ASSERT_TRUE(RewriteLogFile(logFile, log, false));
  // Opened as at start: the file read, the contest selected, the totals rebuilt.
  std::string name = logFile;
  ASSERT_TRUE(LoadLogFile(name, log));
  ASSERT_TRUE(SelectAs(kCqWwDxCw, "DL", "EU", "", "DL1ABC"));
  ASSERT_TRUE(RebuildLogTotals(Ctx(), false, FindMultRow, WriteBack::KeepOld));
  EXPECT_EQ(Now(), before);
  TQSODataArr disk;
  ASSERT_TRUE(LoadLogFile(name, disk));
  ASSERT_EQ(disk.size(), stored.size());
  for (std::size_t i = 0; i < disk.size(); ++i) {
    EXPECT_EQ(disk[i].MultString, stored[i].MultString) << stored[i].Call;
    EXPECT_EQ(disk[i].DXPrefix, stored[i].DXPrefix) << stored[i].Call;
  }

  // A record that comes in without a prefix (from the team, or restored).
  TQSOData q = stored[0];
  q.Call = "VK2AA";
  q.RcvdExch = "30";
  q.QSOId = "2_1";
  q.DXPrefix.clear();
  ASSERT_TRUE(CommitContact(Ctx(), q, ContactPoints::Score));
  EXPECT_EQ(log.back().DXPrefix, "VK");
  EXPECT_EQ(log.back().MultString, "VK 30");
  EXPECT_EQ(Now().mults, before.mults + 2);

  // A call looked at before it is logged (a spot on the band map) has no
  // prefix either: its new country is seen all the same.
  TQSOData spot;
  spot.Call = "ZL2AA";
  spot.Band = "20m";
  spot.Mode = "CW";
  spot.QSOTime = "12:40";
  spot.RcvdExch = "32";
  EXPECT_EQ(CheckNewMults(Ctx(), spot).Flags, 3);
}

// Makrothen: the own locator in lower case is the same square as in capitals.
TEST_F(SubmittedScores, MakrothenLocatorsIgnoreLetterCase) {
  for (const char* own : {"KO85", "ko85", "Ko85"}) {
    SCOPED_TRACE(own);
    Start(kMakrothen, "UA", "UA3AA", own);
    Save({"UA3BB", "KO85", "20m", "RTTY", "12:00"});
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0].Points, 100);
  }
}

// A zone typed "0" is saved as no zone, which counts the country's zone: the
// entry grid shows that zone, not an unknown one.
TEST_F(SubmittedScores, AZoneTypedAsZeroShowsWhatTheSaveCounts) {
  for (std::string_view contest : {kCqWwDxCw, kGacw}) {
    SCOPED_TRACE(contest);
    Start(contest, "DL", "DL1ABC");
    EXPECT_EQ(WouldBring("K1AB", "20m", "0"), (std::vector<std::string>{"K", "05"}));
    Save({"K1AB", "0", "20m", "CW", "12:00"});
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0].MultString, "K 05");
  }
}

}  // namespace
}  // namespace quorva
