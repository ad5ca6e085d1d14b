// A contact changed by a team station moves the totals through the contacts
// that share a multiplier with it; whatever the edit, the result is what a
// rebuild of the whole log gives, and editing it back gives the log's first
// totals again.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "catalogue_fixture.h"
#include "contests/contact_commit.h"
#include "engine/contest_names.h"
#include "engine/log_edit.h"
#include "engine/log_totals.h"
#include "engine/scoring_fixture.h"

namespace quorva {
namespace {

struct Snapshot {
  int64_t total, base, extra, bonus;
  int32_t mults;
  std::array<int32_t, 3> counts;
  std::array<TMultArray, 3> lists;
  ContestStatModel stat;
  TQSODataArr log;

  static Snapshot Of(const ScoringContext& c) {
    const ScoringState& s = c.Scoring;
    return {s.TotalPoints, s.BasePointsTotal, s.ExtraPointsTotal, s.BonusPointsTotal, s.TotalMults,
            s.MultCounts,  {s.Mults1, s.Mults2, s.Mults3},         s.Stat,           c.LogQSOs};
  }
};

// listsMayGrow: entries added on the way (names no contact holds any more)
// may stay behind, unmarked, as a rebuild leaves them too.
void ExpectSame(const Snapshot& got, const Snapshot& want, const std::string& what, bool listsMayGrow = false) {
  SCOPED_TRACE(what);
  EXPECT_EQ(got.total, want.total);
  EXPECT_EQ(got.base, want.base);
  EXPECT_EQ(got.extra, want.extra);
  EXPECT_EQ(got.bonus, want.bonus);
  EXPECT_EQ(got.mults, want.mults);
  EXPECT_EQ(got.counts, want.counts);
  for (int k = 0; k < 3; ++k) {
    if (listsMayGrow) {
      ASSERT_GE(got.lists[k].size(), want.lists[k].size()) << "kind " << k + 1;
    } else {
      ASSERT_EQ(got.lists[k].size(), want.lists[k].size()) << "kind " << k + 1;
    }
    for (std::size_t i = 0; i < got.lists[k].size(); ++i) {
      const TMultData unmarked{got.lists[k][i].Name, {}};
      const TMultData& w = i < want.lists[k].size() ? want.lists[k][i] : unmarked;
      EXPECT_EQ(got.lists[k][i].Name, w.Name);
      EXPECT_EQ(got.lists[k][i].Bands, w.Bands) << "kind " << k + 1 << " " << got.lists[k][i].Name;
    }
  }
  EXPECT_EQ(got.stat.QSOStat, want.stat.QSOStat);
  EXPECT_EQ(got.stat.QSOStatTotal, want.stat.QSOStatTotal);
  EXPECT_EQ(got.stat.lblPoints, want.stat.lblPoints);
  EXPECT_EQ(got.stat.lblMults, want.stat.lblMults);
  EXPECT_EQ(got.stat.lblScore, want.stat.lblScore);
  ASSERT_EQ(got.log.size(), want.log.size());
  for (std::size_t i = 0; i < got.log.size(); ++i)
    EXPECT_EQ(got.log[i].MultString, want.log[i].MultString) << "record " << i << " " << got.log[i].Call;
}

class TeamEditTotals : public test::CatalogueTest, public ::testing::WithParamInterface<std::string_view> {
 protected:
  TQSODataArr log, prev;
  std::string logFile = "unused.qdk";
  std::mt19937 rng{11};

  ScoringContext Ctx() {
    return ScoringContext{*session.CurrentContest, session.Scoring,     log, session.Countries, session.AltCountries,
                          session.DomesticList,    session.StationCFG, prev, logFile};
  }

  TQSOData RandomContact() {
    static const char* const kPrefixes[] = {"K", "VE", "JA", "DL", "I", "EA", "UA", "UA9", "SP", "G", "PY", "VK"};
    const TContest& contest = *session.CurrentContest;
    TQSOData q;
    // One draw after the other: the operands of + are evaluated in an order
    // of the compiler's choosing, and the log must be the same for every one.
    q.Call = kPrefixes[rng() % std::size(kPrefixes)];
    q.Call += std::to_string(rng() % 10);
    q.Call += static_cast<char>('A' + rng() % 4);
    q.Call += static_cast<char>('A' + rng() % 3);
    q.Band = contest.Bands[rng() % std::min<std::size_t>(contest.Bands.size(), 6)];
    q.Mode = contest.Modes[rng() % contest.Modes.size()];
    const int hour = 12 + static_cast<int>(rng() % 3);
    q.QSOTime = test::HhNn(hour, static_cast<int>(rng() % 60));
    q.RcvdExch = std::to_string(1 + rng() % 40);
    q.QSOId = "2_" + std::to_string(rng());
    return q;
  }

  // What a team station's E brings: the same contact with one thing changed.
  TQSOData Edited(TQSOData q) {
    const TQSOData other = RandomContact();
    switch (rng() % 6) {
      case 0: q.Call = other.Call; break;
      case 1: q.Band = other.Band; break;
      case 2: q.Mode = other.Mode; break;
      case 3: q.RcvdExch = other.RcvdExch; break;
      case 4: q.Points = q.Points == -1 ? 1 : -1; break;  // deleted, or back again
      default: q.Call = other.Call; q.Band = other.Band; q.RcvdExch = other.RcvdExch; break;
    }
    q.ModTime += 1;
    return q;
  }

  // The whole log scored again from a copy of the state as it was.
  static Snapshot Rebuilt(const ScoringContext& c, ScoringState state, TQSODataArr records) {
    const ScoringContext r{c.CurrentContest, state,        records,    c.Countries, c.AltCountries,
                           c.DomesticList,   c.StationCFG, c.PrevQSOs, c.LogFileName};
    ResetLogTotals(state);
    ClearMultBands(state);
    RecalcLogTotals(r);
    return Snapshot::Of(r);
  }
};

TEST_P(TeamEditTotals, EveryEditGivesWhatARebuildGivesAndEditingBackRestores) {
  ASSERT_TRUE(SelectAs(GetParam(), "DL", "EU", "", "DL1ABC"));
  const ScoringContext c = Ctx();
  for (int i = 0; i < 300; ++i) {
    TQSOData q = RandomContact();
    ASSERT_TRUE(CommitContact(c, q, ContactPoints::Score, FindMultRow, ContactStore::MemoryOnly));
  }
  WriteStatLabels(c);
  // A live log and its rebuild agree before anything is edited.
  ExpectSame(Snapshot::Of(c), Rebuilt(c, session.Scoring, log), "as logged");
  ASSERT_TRUE(RebuildLogTotals(c, false));  // the groups are filled as after loading the log

  for (int round = 0; round < 150; ++round) {
    const std::size_t at = rng() % log.size();
    const Snapshot before = Snapshot::Of(c);
    const TQSOData old = log[at];
    log[at] = AsStored(Edited(old));
    session.Scoring.LogIndex.Update(log, at, old.Call);  // as a replaced record is indexed
    const TQSOData replaced = log[at];
    const ScoringState untouched = session.Scoring;
    std::vector<std::size_t> changed;
    ASSERT_TRUE(UpdateTotalsForEdit(c, at, old, changed)) << "round " << round;
    const std::string what = "round " + std::to_string(round) + ": record " + std::to_string(at) + " " + old.Call +
                             " " + old.Band + " -> " + log[at].Call + " " + log[at].Band;
    ExpectSame(Snapshot::Of(c), Rebuilt(c, untouched, log), what);
    // The records to write back are exactly those that differ from the file.
    for (std::size_t i = 0; i < log.size(); ++i) {
      const bool differs = !(log[i] == (i == at ? replaced : before.log[i]));
      EXPECT_EQ(differs, std::find(changed.begin(), changed.end(), i) != changed.end()) << what << " record " << i;
    }
    if (HasFailure()) return;

    // Every other round the edit is taken back: the first totals again.
    if (round % 2) {
      const TQSOData edited = log[at];
      log[at] = old;
      session.Scoring.LogIndex.Update(log, at, edited.Call);
      changed.clear();
      ASSERT_TRUE(UpdateTotalsForEdit(c, at, edited, changed));
      ExpectSame(Snapshot::Of(c), before, what + " and back", true);
      if (HasFailure()) return;
    }
  }
}

// Marks band by band (CQ WW, with a weight per band in WAE), across bands
// (WPX prefixes), three kinds (IARU), and the Russian DX contest's own rules.
INSTANTIATE_TEST_SUITE_P(Contests, TeamEditTotals,
                         ::testing::Values(kCqWwDxCw, kCqWpxCw, kWaeCw, kIaruHf, kRdxc, kArrlDxCw));

TEST_F(TeamEditTotals, ContestsWithToursAndUnbuiltGroupsAskForARebuild) {
  ASSERT_TRUE(SelectAs(kCqWwDxCw, "DL", "EU", "", "DL1ABC"));
  const ScoringContext c = Ctx();
  for (int i = 0; i < 20; ++i) {
    TQSOData q = RandomContact();
    ASSERT_TRUE(CommitContact(c, q, ContactPoints::Score, FindMultRow, ContactStore::MemoryOnly));
  }
  std::vector<std::size_t> changed;
  // Never rebuilt: the groups do not hold the log yet.
  const TQSOData old = log[3];
  log[3].Call = "VK2AA";
  EXPECT_FALSE(UpdateTotalsForEdit(c, 3, old, changed));
  ASSERT_TRUE(RebuildLogTotals(c, false));
  // A contact appended behind the groups' back.
  log.push_back(RandomContact());
  EXPECT_FALSE(UpdateTotalsForEdit(c, 3, old, changed));
  log.pop_back();
  ASSERT_TRUE(RebuildLogTotals(c, false));
  EXPECT_TRUE(UpdateTotalsForEdit(c, 3, old, changed));

  ASSERT_TRUE(SelectAs(kUa4n, "UA", "EU", "", "UA4NAA"));
  const ScoringContext tours = Ctx();
  log.clear();
  for (int i = 0; i < 20; ++i) {
    TQSOData q = RandomContact();
    ASSERT_TRUE(CommitContact(tours, q, ContactPoints::Score, FindMultRow, ContactStore::MemoryOnly));
  }
  ASSERT_TRUE(RebuildLogTotals(tours, false));
  const TQSOData tour = log[3];
  log[3].QSOTime = "23:59";
  EXPECT_FALSE(UpdateTotalsForEdit(tours, 3, tour, changed));
}

}  // namespace
}  // namespace quorva
