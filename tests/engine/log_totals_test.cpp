/*
 * Checks how committed contacts feed the running points, the multiplier lists and the statistics
 * grid, and that rebuilding from the log reproduces that state. Save follows the entry path of
 * points, then multipliers against the previous contact, then AddQSO. Rebuild resets totals,
 * clears band marks, recalculates with the test rows and refreshes the grid, in that order. Take
 * and ExpectSame compare the whole scoring state between a live log, a rebuilt one and one
 * replayed from scratch. The other tests pin per-contest weights, label formats, reading stored
 * multiplier text, band marking, distinct calls and grid counting.
 */
#include "engine/log_totals.h"

#include <gtest/gtest.h>

#include "engine/claimed_score.h"
#include "engine/contest_names.h"
#include "engine/log_file.h"
#include "engine/qso_points.h"
#include "engine/scoring_fixture.h"
#include "engine/test_mult_rows.h"

namespace quorva {
namespace {

class LogTotals : public ::testing::Test {
 protected:
  test::ScoringFixture f;

  // The road of a contact as the entry window takes it: points, multipliers, commit.
  void Save(TQSOData q) {
    // The points are copied into q before the multiplier check and the commit, so the stored
    // contact carries them and AddQSO can add them to the totals.
    TQSOPoints p = CalcQSOPoints(f.Ctx(), q);
    q.Points = p.Points;
    q.ExtraPoints = p.ExtraPoints;
    q.BonusPoints = p.BonusPoints;
    // The newest logged contact is passed as the previous one, or nullptr while the log is empty.
    MultResult r = CheckNewMults(f.Ctx(), q, f.log.empty() ? nullptr : &f.log.back(), test::TestMultRows);
    // A failing ASSERT here returns from Save only, so the test goes on but is marked failed.
    ASSERT_TRUE(AddQSO(f.Ctx(), q, r));
  }
  // Totals and band marks are cleared first so that RecalcLogTotals starts from zero, and the grid
  // is refreshed last from the rebuilt log.
  void Rebuild() {
    ResetLogTotals(f.state);
    ClearMultBands(f.state);
    RecalcLogTotals(f.Ctx(), test::TestMultRows);
    UpdateQSOStatGrid(f.Ctx());
  }
  // Two kinds: countries in list 1 and zones in list 2, each entry seeded with no band marked.
  static void SelectCqWw(test::ScoringFixture& x) {
    x.Select(kCqWwDxCw, 2);
    x.state.Mults1 = {{"K", {}}, {"VE", {}}, {"DL", {}}, {"F", {}}, {"JA", {}}};
    x.state.Mults2 = {{"05", {}}, {"14", {}}, {"25", {}}};
  }
};

// Every total, list and statistic that a rebuild must reproduce.
struct Snapshot {
  int64_t points, base, extra, bonus;
  int32_t mults;
  std::array<int32_t, 3> counts;
  TMultArray m1, m2, m3;
  ContestStatModel stat;
};
// Entries must match by position, so the same names in another order count as different.
bool SameMults(const TMultArray& a, const TMultArray& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (a[i].Name != b[i].Name || a[i].Bands != b[i].Bands) return false;
  return true;
}
Snapshot Take(const ScoringState& s) {
  return {s.TotalPoints, s.BasePointsTotal, s.ExtraPointsTotal, s.BonusPointsTotal, s.TotalMults, s.MultCounts,
          s.Mults1,      s.Mults2,          s.Mults3,           s.Stat};
}
void ExpectSame(const Snapshot& a, const Snapshot& b) {
  EXPECT_EQ(a.points, b.points);
  EXPECT_EQ(a.base, b.base);
  EXPECT_EQ(a.extra, b.extra);
  EXPECT_EQ(a.bonus, b.bonus);
  EXPECT_EQ(a.mults, b.mults);
  EXPECT_EQ(a.counts, b.counts);
  EXPECT_TRUE(SameMults(a.m1, b.m1));
  EXPECT_TRUE(SameMults(a.m2, b.m2));
  EXPECT_TRUE(SameMults(a.m3, b.m3));
  EXPECT_EQ(a.stat.QSOStat, b.stat.QSOStat);
  EXPECT_EQ(a.stat.QSOStatTotal, b.stat.QSOStatTotal);
  EXPECT_EQ(a.stat.lblScore, b.stat.lblScore);
  EXPECT_EQ(a.stat.DifCalls, b.stat.DifCalls);
}

// The sums traced: 3+3+3+1 gives 10 points. Kind 1 gets K on 20m, K on 40m and F on 20m. Kind 2
// gets 05 on 20m, 05 on 40m and 14 on 20m. That makes counts {3,3} and 6 multipliers, so the score
// is 10×6=60.
TEST_F(LogTotals, CommitWritesTheFileAndUpdatesTheTotals) {
  SelectCqWw(f);
  Save(f.Qso("K1ABC", "20m", "CW", "12:00", "05"));  // 3 points, K and 05
  Save(f.Qso("K2ABC", "20m", "CW", "12:01", "05"));  // 3 points, nothing new
  Save(f.Qso("K2ABC", "40m", "SSB", "12:02", "05")); // 3 points, K and 05 on 40m
  Save(f.Qso("F5AB", "20m", "CW", "12:03", "14"));   // 1 point, F and 14

  EXPECT_EQ(f.state.TotalPoints, 10);
  EXPECT_EQ(f.state.MultCounts, (std::array<int32_t, 3>{3, 3, 0}));
  EXPECT_EQ(f.state.TotalMults, 6);
  // "- -" is stored when neither kind is new.
  EXPECT_EQ(f.log[1].MultString, "- -");
  EXPECT_EQ(f.log[3].MultString, "F 14");
  // K's first slot holds the 20m bit (1<<3) and the 40m bit (1<<2).
  EXPECT_EQ(f.state.Mults1[0].Bands[0], (1u << 3) | (1u << 2));

  const ContestStatModel& m = f.state.Stat;
  EXPECT_EQ(m.lblPoints, "10");
  EXPECT_EQ(m.lblMults, "6");
  EXPECT_EQ(m.lblTotalQSO, "4");
  EXPECT_EQ(m.lblScore, "60");
  EXPECT_EQ(m.DifCalls, "3");
  // The grid is indexed [mode][band]: CW is mode 0 and 20m is band 3.
  EXPECT_EQ(m.QSOStat[0][3], 3);  // CW, 20m
  EXPECT_EQ(m.QSOStat[1][2], 1);  // SSB, 40m
  EXPECT_EQ(m.QSOStatTotal, 4);

  // Reading the file back must give exactly the log held in memory.
  TQSODataArr disk;
  std::string name = f.logFile;
  ASSERT_TRUE(LoadLogFile(name, disk));
  EXPECT_EQ(disk, f.log);
}

// The log file sits in a directory that does not exist, so the write fails. The in-memory log,
// totals and band marks must stay as they were.
TEST_F(LogTotals, AFailedWriteChangesNothing) {
  SelectCqWw(f);
  f.logFile = f.dir.File("missing/dir/test.qdk");
  TQSOData q = f.Qso("K1ABC", "20m", "CW", "12:00", "05");
  q.Points = 3;
  MultResult r = CheckNewMults(f.Ctx(), q, nullptr, test::TestMultRows);
  LogIoResult res = AddQSO(f.Ctx(), q, r);
  EXPECT_FALSE(res);
  EXPECT_FALSE(res.error.empty());
  EXPECT_TRUE(f.log.empty());
  EXPECT_EQ(f.state.TotalPoints, 0);
  EXPECT_EQ(f.state.TotalMults, 0);
  EXPECT_EQ(f.state.Mults1[0].Bands[0], 0);
}

TEST_F(LogTotals, AContactDeletedByATeamStationCountsOnlyAsAContact) {
  SelectCqWw(f);
  TQSOData q = f.Qso("K1ABC", "20m", "CW", "12:00", "05");
  // Points of -1 marks a contact deleted by a team station. It still counts in the contact
  // statistics but adds no points or extra points.
  q.Points = -1;
  q.ExtraPoints = 5;
  q.MultString = "K 05";
  ASSERT_TRUE(AddQSO(f.Ctx(), q, MultResult{}));
  EXPECT_EQ(f.state.TotalPoints, 0);
  EXPECT_EQ(f.state.ExtraPointsTotal, 0);
  EXPECT_EQ(f.state.Stat.QSOStatTotal, 1);
  EXPECT_EQ(f.state.Stat.lblTotalQSO, "1");
  // On a rebuild, its stored "K 05" must not count as multipliers either.
  Rebuild();
  EXPECT_EQ(f.state.TotalMults, 0);
  EXPECT_EQ(f.state.Mults1[0].Bands[0], 0);
}

// In WAE, the first multiplier kind is weighted by band: 80m 4, 40m 3, 20m to 10m 2, and 1
// elsewhere, including 160m, which is not a contest band here.
TEST_F(LogTotals, WaeWeighsCountriesByBand) {
  f.Select(kWaeCw, 1);
  f.contest.Bands = {"80m", "40m", "20m", "15m", "10m"};
  struct {
    const char* band;
    int32_t inc;
  } cases[] = {{"80m", 4}, {"40m", 3}, {"20m", 2}, {"15m", 2}, {"10m", 2}, {"160m", 1}};
  for (auto c : cases) EXPECT_EQ(MultIncrements(f.Ctx(), f.Qso("K1AB", c.band), 1)[0], c.inc) << c.band;
  EXPECT_EQ(MultIncrements(f.Ctx(), f.Qso("K1AB", "80m"), 2)[1], 1);  // other kinds are never weighted
}

// Each row pairs the own station's State with a received exchange and the increment that kind 1
// must get.
TEST_F(LogTotals, FarEastChampionshipWeighsFarDistricts) {
  f.Select(kR0Champ, 1);
  struct {
    const char* own;
    const char* rcvd;
    int32_t inc;
  } cases[] = {{"1", "7015", 150}, {"1", "3015", 100}, {"6", "2001", 150}, {"6", "6001", 100}, {"3", "1001", 100}};
  for (auto c : cases) {
    f.station.State = c.own;
    EXPECT_EQ(MultIncrements(f.Ctx(), f.Qso("UA0AB", "20m", "CW", "12:00", c.rcvd), 1)[0], c.inc) << c.own << c.rcvd;
  }
}

// For the three Russian Cup contests, TotalPoints is shown divided by 100 with two decimals,
// right-aligned in ten characters: 1234 becomes "     12.34".
TEST_F(LogTotals, RussianCupShowsHundredths) {
  for (std::string_view cup : {kRusCupCw, kRusCupSsb, kRusCupDigi}) {
    f.Select(cup, 1);
    f.state.TotalPoints = 1234;
    WriteStatLabels(f.Ctx());
    EXPECT_EQ(f.state.Stat.lblPoints, "     12.34") << cup;
    EXPECT_EQ(f.state.Stat.lblScore, "     12.34") << cup;
  }
  // CQ WW shows the plain integer.
  f.Select(kCqWwDxCw, 2);
  WriteStatLabels(f.Ctx());
  EXPECT_EQ(f.state.Stat.lblPoints, "1234");
}

// A rebuild must match the state left by live entry, including a repeated K1ABC, and a second
// rebuild must change nothing.
TEST_F(LogTotals, RebuildingTwiceGivesTheSameAsOnce) {
  SelectCqWw(f);
  for (const char* call : {"K1ABC", "F5AB", "JA1XYZ", "K1ABC", "VE3AA"}) Save(f.Qso(call, "20m", "CW", "12:00", "05"));
  Snapshot live = Take(f.state);
  Rebuild();
  Snapshot once = Take(f.state);
  Rebuild();
  ExpectSame(once, Take(f.state));
  ExpectSame(live, once);
}

// The contacts that remain after a deletion score exactly as a log made of
// them from the start, also when the deleted contact had brought a
// multiplier that a later contact brings too.
TEST_F(LogTotals, DeletingAndRebuildingEqualsAFreshBuild) {
  SelectCqWw(f);
  struct {
    const char* call;
    const char* band;
    const char* mode;
    const char* zone;
  } contacts[] = {{"K1ABC", "20m", "CW", "05"},  {"K2XYZ", "20m", "CW", "05"}, {"DL2AB", "20m", "SSB", "14"},
                  {"JA1AA", "15m", "CW", "25"},  {"K2XYZ", "40m", "CW", "05"}, {"F5AB", "20m", "CW", "14"},
                  {"JA1BB", "15m", "CW", "25"},  {"ZZ9ZZ", "20m", "CW", ""},   {"VE3AA", "30m", "CW", "05"},
                  {"DL2AB", "20m", "CW", "14"}};
  for (auto c : contacts) Save(f.Qso(c.call, c.band, c.mode, "12:00", c.zone));
  // Index 3 is kept but marked as deleted by a team, while index 0 is removed outright. The file
  // is rewritten before the rebuild, so disk and memory agree.
  TQSOData deleted = f.log[3];
  deleted.Points = -1;  // a team station's deletion stays in the log
  f.log[3] = deleted;
  f.log.erase(f.log.begin() + 0);  // a local deletion: K and 05 on 20m came from here
  ASSERT_TRUE(RewriteLogFile(f.logFile, f.log, false));
  ResetLogTotals(f.state);
  ClearMultBands(f.state);
  // RecalcLogTotals returns the indices of contacts whose stored multiplier text it changed. Index
  // 0, K2XYZ, must be among them now that it brings K and 05 on 20m.
  std::vector<std::size_t> changed = RecalcLogTotals(f.Ctx(), test::TestMultRows);
  UpdateQSOStatGrid(f.Ctx());
  EXPECT_EQ(f.log[0].MultString, "K 05");  // now the first K on 20m
  EXPECT_NE(std::find(changed.begin(), changed.end(), 0u), changed.end());

  // A second fixture replays the remaining log from empty. Team-deleted contacts skip the
  // multiplier check and commit with an empty result.
  test::ScoringFixture fresh;
  SelectCqWw(fresh);
  for (const TQSOData& q : f.log) {
    TQSOData copy = q;
    MultResult r;
    if (q.Points != -1) r = CheckNewMults(fresh.Ctx(), copy, fresh.log.empty() ? nullptr : &fresh.log.back(), test::TestMultRows);
    ASSERT_TRUE(AddQSO(fresh.Ctx(), copy, r));
  }
  ExpectSame(Take(fresh.state), Take(f.state));
  EXPECT_EQ(fresh.log, f.log);
  EXPECT_EQ(f.state.TotalMults, 11);
}

// A row lookup that always gives nullptr makes the recalculation count the words stored in
// MultString. "05" is new on 20m and again on 40m, which gives counts {1,2} and one appended "05"
// entry with bits 3 and 2.
TEST_F(LogTotals, ContestsWithoutARowCountTheStoredWords) {
  f.Select(kCqWwDxSsb, 2);  // marked as CQ WW, but derived by no row: the stored words count
  f.state.Mults1 = {{"K", {}}};
  TQSOData a = f.Qso("K1ABC", "20m");
  a.MultString = "K 05";
  TQSOData b = f.Qso("K2ABC", "40m");
  b.MultString = "- 05";
  f.Log(a);
  f.Log(b);
  ResetLogTotals(f.state);
  ClearMultBands(f.state);
  RecalcLogTotals(f.Ctx(), [](std::string_view) -> const MultRow* { return nullptr; });
  EXPECT_EQ(f.state.MultCounts, (std::array<int32_t, 3>{1, 2, 0}));
  ASSERT_EQ(f.state.Mults2.size(), 1u);  // "05" appended once, found the second time
  EXPECT_EQ(f.state.Mults2[0].Bands[0], (1u << 3) | (1u << 2));
}

// With "- 15", only kind 2 is found, so Flags is 2. Of two entries named "15", the later one is
// taken. Kind 1 is "-", so the stored index 7 is left alone.
TEST_F(LogTotals, FindQSOMultsReadsTheStoredWords) {
  f.Select(kCqWwDxSsb, 2);
  f.state.Mults2 = {{"15", {}}, {"15", {}}};
  f.state.CurMult1Index = 7;
  TQSOData q = f.Qso("K1ABC");
  q.MultString = "- 15";
  MultResult r = FindQSOMults(f.Ctx(), q);
  EXPECT_EQ(r.Flags, 2);
  EXPECT_EQ(r.CurMult2Index(), 1);  // the last of equal names
  EXPECT_EQ(f.state.CurMult1Index, 7);
  EXPECT_EQ(f.state.CurMult2Index, 1);

  // Empty text finds nothing and appends nothing to any list.
  q.MultString = "";  // no words at all: nothing counts
  EXPECT_EQ(FindQSOMults(f.Ctx(), q).Flags, 0);
  EXPECT_EQ(f.state.Mults1.size(), 0u);
}

// The stored text reads "WXY" where the list holds "WXYZ". "ABC 12 WXYZ" would be 11 characters,
// one over the 10 that texts are held to elsewhere, so the cut word must still match entry 0
// without appending. Flags 7 reports all three kinds.
TEST_F(LogTotals, FindQSOMultsRecognisesACutLastWord) {
  f.Select(kCqWwDxSsb, 3);
  f.state.Mults3 = {{"WXYZ", {}}};
  TQSOData q = f.Qso("K1ABC");
  q.MultString = "ABC 12 WXY";
  MultResult r = FindQSOMults(f.Ctx(), q);
  EXPECT_EQ(r.Flags, 7);
  EXPECT_EQ(r.CurMult3Index(), 0);
  EXPECT_EQ(f.state.Mults3.size(), 1u);
}

// The four-slot band masks expected in lists 1, 2 and 3 after marking one contact.
struct MarkCase {
  std::string_view contest;
  uint8_t flags;
  const char* band;
  const char* mode;
  std::array<uint16_t, 4> e1, e2, e3;
};

// Each case marks entry 0 of the kinds whose flag bit is set (bit k-1 for kind k). The expected
// masks show whether a contest marks only the contact's band (b20) or every band, and which slots
// it fills. For some contests the slot follows the mode's place in the Modes list, so SSB lands in
// slot 1.
TEST_F(LogTotals, MarkingRowsBySample) {
  constexpr uint16_t b20 = 1u << 3, all = kAllBandsMask;
  const MarkCase cases[] = {
      {kCqWwDxCw, 3, "20m", "CW", {b20, 0, 0, 0}, {b20, 0, 0, 0}, {}},
      {kCqWwDxCw, 1, "20m", "CW", {b20, 0, 0, 0}, {}, {}},
      {"", 3, "20m", "CW", {b20, 0, 0, 0}, {b20, 0, 0, 0}, {}},
      {kCroatianCw, 1, "20m", "CW", {b20, b20, 0, 0}, {}, {}},
      {kAriDx, 3, "20m", "CW", {b20, b20, b20, 0}, {b20, b20, b20, 0}, {}},
      {kBartgSprint, 7, "20m", "CW", {all, 0, 0, 0}, {all, 0, 0, 0}, {all, 0, 0, 0}},
      {kDarcCorona, 3, "20m", "CW", {b20, b20, b20, 0}, {b20, b20, b20, 0}, {}},
      {kHolyland, 3, "20m", "CW", {b20, b20, b20, 0}, {b20, b20, b20, 0}, {}},
      {kIota, 1, "20m", "SSB", {0, b20, 0, 0}, {}, {}},
      {kSezioni, 1, "20m", "SSB", {0, b20, 0, 0}, {}, {}},
      {kSezioni, 1, "20m", "FM", {}, {}, {}},
      {kArrlRtty, 1, "20m", "SSB", {0, all, 0, 0}, {}, {}},
      {kFloridaQp, 3, "20m", "SSB", {0, all, 0, 0}, {0, all, 0, 0}, {}},
      {kMinnesotaQp, 3, "20m", "CW", {all, all, all, 0}, {all, all, all, 0}, {}},
      {kRda, 3, "20m", "CW", {all, all, 0, 0}, {b20, b20, 0, 0}, {}},
      {kCqWpxCw, 1, "20m", "CW", {all, 0, 0, 0}, {}, {}},
      {kSpDxRtty, 7, "20m", "CW", {b20, 0, 0, 0}, {all, 0, 0, 0}, {b20, 0, 0, 0}},
      {kJidx, 3, "20m", "CW", {b20, 0, 0, 0}, {}, {}},  // a station outside Japan: one kind
      {kQk3vtCup, 3, "20m", "CW", {b20, b20, 0, 0}, {b20, b20, 0, 0}, {}},  // own call DL1ABC
      {kWff, 1, "20m", "CW", {all, all, all, 0}, {}, {}},
      {kQvjn, 7, "20m", "CW", {}, {}, {}},
      {kCqWwDxCw, 3, "30m", "CW", {}, {}, {}},  // no band bit
  };
  for (const MarkCase& c : cases) {
    f.Select(c.contest, 3);
    f.contest.Modes = {"CW", "SSB", "RTTY"};
    f.state.Mults1 = {{"A", {}}};
    f.state.Mults2 = {{"B", {}}};
    f.state.Mults3 = {{"C", {}}};
    MultResult r;
    r.Flags = c.flags;
    r.Index = {0, 0, 0};
    MarkQSOMults(f.Ctx(), f.Qso("K1AB", c.band, c.mode), r);
    EXPECT_EQ(f.state.Mults1[0].Bands, c.e1) << c.contest;
    EXPECT_EQ(f.state.Mults2[0].Bands, c.e2) << c.contest;
    EXPECT_EQ(f.state.Mults3[0].Bands, c.e3) << c.contest;
  }
}

// Marking depends on the own station. From Japan, JIDX marks kind 2 as well. From UA, QK3VT marks
// list 1 on all bands in slots 0 and 1 and leaves list 2 untouched. WFF with an own State set
// marks only 20m in slots 0 to 2.
TEST_F(LogTotals, MarkingFollowsTheOwnStation) {
  f.Select(kJidx, 2);
  f.Own("JA1ZZZ", "JA", "AS");
  f.state.Mults1 = {{"A", {}}};
  f.state.Mults2 = {{"B", {}}};
  MultResult r;
  r.Flags = 3;
  // kNoMult for kind 3 means there is no entry to mark there.
  r.Index = {0, 0, kNoMult};
  MarkQSOMults(f.Ctx(), f.Qso("K1AB"), r);
  EXPECT_EQ(f.state.Mults2[0].Bands[0], 1u << 3);

  f.Select(kQk3vtCup, 2);
  f.Own("UA3AAA", "UA", "EU");
  f.state.Mults1 = {{"A", {}}};
  f.state.Mults2 = {{"B", {}}};
  MarkQSOMults(f.Ctx(), f.Qso("K1AB"), r);
  EXPECT_EQ(f.state.Mults1[0].Bands, (std::array<uint16_t, 4>{kAllBandsMask, kAllBandsMask, 0, 0}));
  EXPECT_EQ(f.state.Mults2[0].Bands, (std::array<uint16_t, 4>{}));

  f.Select(kWff, 1);
  f.station.State = "RUFF-0123";
  f.state.Mults1 = {{"A", {}}};
  MarkQSOMults(f.Ctx(), f.Qso("K1AB"), r);
  EXPECT_EQ(f.state.Mults1[0].Bands, (std::array<uint16_t, 4>{1u << 3, 1u << 3, 1u << 3, 0}));
}

// Four contacts are logged, one of them deleted by a team station. The expected count of 3 pins
// how letter case and the deletion are treated.
TEST_F(LogTotals, DistinctCallsIgnoreLetterCase) {
  f.Log(f.Qso("ua3abc"));
  f.Log(f.Qso("UA3ABC"));
  f.Log(f.Qso("UA3ABD"));
  TQSOData deleted = f.Qso("DL1XX");
  deleted.Points = -1;
  f.Log(deleted);
  EXPECT_EQ(CountDistinctCalls(f.Ctx()), 3);
}

// Contacts on a band or mode outside the contest count toward QSOStatTotal, which is 5, but take
// no grid cell, so the cells sum to 3. 10m is band 5 and SSB is mode 1.
TEST_F(LogTotals, StatisticsGridCountsContestBandsAndModes) {
  f.Log(f.Qso("K1A", "20m", "CW"));
  f.Log(f.Qso("K1B", "20m", "CW"));
  f.Log(f.Qso("K1C", "10m", "SSB"));
  f.Log(f.Qso("K1D", "30m", "CW"));   // not a band of the contest
  f.Log(f.Qso("K1E", "20m", "RTTY"));  // not a mode of the contest
  UpdateQSOStatGrid(f.Ctx());
  const ContestStatModel& m = f.state.Stat;
  EXPECT_EQ(m.QSOStat[0][3], 2);
  EXPECT_EQ(m.QSOStat[1][5], 1);
  EXPECT_EQ(m.QSOStatTotal, 5);
  int32_t sum = 0;
  for (const auto& row : m.QSOStat)
    for (int32_t v : row) sum += v;
  EXPECT_EQ(sum, 3);
}

}  // namespace
}  // namespace quorva
