// Every road of a contact into the log ends in the one commit: the totals a
// live save leaves are the totals a rebuild of the same log gives, also when
// a team station has deleted the contact logged last.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "contests/contact_commit.h"
#include "contests/exchange_to_send.h"
#include "desk/entry_road.h"
#include "desk/entry_world.h"
#include "engine/contest.h"
#include "engine/contest_names.h"
#include "engine/log_totals.h"
#include "engine/mult_forms.h"
#include "engine/scoring_fixture.h"
#include "net/station_net.h"

namespace quorva {
namespace {

// The exchange's first two characters, counted afresh in every quarter-hour tour.
const MultRow* Ua4nRows(std::string_view name) {
  static const MultRow row{{kUa4n}, [](const MultRuleInput&, TQSOData& q, MultForm& out) {
                             mults::Kinds(out, {mults::Fixed(rules::Head(q.RcvdExch, 2))});
                           }};
  return name == kUa4n ? &row : FindMultRow(name);
}

struct Totals {
  int64_t mults, score;
  bool operator==(const Totals&) const = default;
};
std::ostream& operator<<(std::ostream& os, const Totals& t) { return os << "M=" << t.mults << " score " << t.score; }

using Road = std::function<bool(test::ScoringFixture&, const char* time, const char* exch)>;

bool ThroughEntry(test::ScoringFixture& f, const char* time, const char* exch) {
  test::ScriptedDialogs dialogs;
  test::RecordingGrid grid;
  test::RecordingTeam team;
  const ScoringContext c = f.Ctx();
  EntryRoad road{c, Ua4nRows, dialogs, grid, team, {}, {}};
  EntryContact in;
  in.Fields = {"UA4NAB", "20m", "CW", "599", "001", "599", exch};
  in.CallValid = true;
  in.PostContest = true;
  in.Date = 45000;
  in.Time = time;
  return CommitEntryContact(in, road, 45000.5).Saved;
}

bool ThroughCommit(test::ScoringFixture& f, const char* time, const char* exch) {
  TQSOData q = f.Qso("UA4NAB", "20m", "CW", time, exch);
  return static_cast<bool>(CommitContact(f.Ctx(), q, ContactPoints::Score, Ua4nRows));
}

class ContactCommitTours : public ::testing::TestWithParam<Road> {};

TEST_P(ContactCommitTours, ALiveSaveAfterATeamDeletionCountsWhatARebuildCounts) {
  test::ScoringFixture f;
  f.Select(kUa4n, 1);
  f.state.Mults1 = {{"4N", {}}, {"4O", {}}};
  const Road& save = GetParam();
  ASSERT_TRUE(save(f, "10:01", "4N12"));
  ASSERT_TRUE(save(f, "10:16", "4N12"));  // a new quarter: 4N counts again
  // A team station deletes the last contact: it stays in the log, uncounted,
  // and the totals are rebuilt without it.
  f.log.back().Points = -1;
  auto rebuild = [&f] {
    ResetLogTotals(f.state);
    ClearMultBands(f.state);
    RecalcLogTotals(f.Ctx(), Ua4nRows);
    return Totals{f.state.TotalMults, f.state.TotalPoints};
  };
  rebuild();
  // The contact before this one, for the tour, is the one at 10:01.
  ASSERT_TRUE(save(f, "10:20", "4N13"));
  const Totals live{f.state.TotalMults, f.state.TotalPoints};
  EXPECT_EQ(f.state.MultCounts[0], 2);
  EXPECT_EQ(live, rebuild());
}

INSTANTIATE_TEST_SUITE_P(Roads, ContactCommitTours, ::testing::Values(Road(ThroughEntry), Road(ThroughCommit)));

// A contest that sends an exchange (the Russian DX contest from a station
// whose State is not set sends none): the first contact saved without one
// tells the operator, as the Cabrillo dialog would, and the next ones do not
// again. A contest without an exchange to send says nothing.
TEST(EntryRoadSentExchange, TheFirstContactWithoutOneIsTold) {
  for (std::string_view contest : {kRdxc, kDarc10}) {
    SCOPED_TRACE(contest);
    test::ScoringFixture f;
    f.Select(contest, 2);
    test::ScriptedDialogs dialogs;
    test::RecordingGrid grid;
    test::RecordingTeam team;
    const ScoringContext c = f.Ctx();
    EntryRoad road{c, FindMultRow, dialogs, grid, team, {}, {}};
    auto save = [&](const char* call, const char* sent) {
      EntryContact in;
      in.Fields = {call, "20m", "CW", "599", sent, "599", "MA"};
      in.CallValid = true;
      in.PostContest = true;
      in.Date = 45000;
      in.Time = "10:00";
      return CommitEntryContact(in, road, 45000.5).Saved;
    };
    ASSERT_TRUE(save("UA3AA", "001"));
    ASSERT_TRUE(save("UA3BB", ""));
    ASSERT_TRUE(save("UA3CC", " "));
    if (contest == kRdxc) {
      ASSERT_EQ(dialogs.errors.size(), 1u);
      EXPECT_NE(dialogs.errors[0].find("empty sent exchange"), std::string::npos);
    } else {
      EXPECT_TRUE(dialogs.errors.empty());
    }
  }
}

// The message names the station setting the contest's sent exchange takes,
// by the name the station settings window gives it.
TEST(EntryRoadSentExchange, TheMessageNamesTheSettingTheExchangeLacks) {
  struct {
    std::string_view contest;
    void (*clear)(TStationCFG&);
    const char* named;
  } cases[] = {
      {kCqWwDxCw, [](TStationCFG& s) { s.CQ.clear(); }, " (CQ zone)."},
      {kYuDx, [](TStationCFG& s) { s.ITU.clear(); }, " (ITU zone)."},
      {kEpcRussia, [](TStationCFG& s) { s.State.clear(); }, " (User exchange)."},
      {kIaruHf, [](TStationCFG& s) {
         s.State.clear();
         s.ITU.clear();
       }, " (User exchange, ITU zone)."},
  };
  for (const auto& cs : cases) {
    SCOPED_TRACE(cs.contest);
    test::ScoringFixture f;
    f.Select(cs.contest, 2);
    cs.clear(f.station);
    test::ScriptedDialogs dialogs;
    test::RecordingGrid grid;
    test::RecordingTeam team;
    const ScoringContext c = f.Ctx();
    EntryRoad road{c, FindMultRow, dialogs, grid, team, {}, {}};
    EntryContact in;
    in.Fields = {"K1ABC", "20m", "CW", "599", GetSentExchange(c, "20m", false, {}), "599", "05"};
    in.CallValid = true;
    in.PostContest = true;
    in.Date = 45000;
    in.Time = "10:00";
    ASSERT_TRUE(CommitEntryContact(in, road, 45000.5).Saved);
    ASSERT_EQ(dialogs.errors.size(), 1u);
    EXPECT_EQ(dialogs.errors[0], std::string("The contact was saved with an empty sent exchange.\n"
                                             "Cabrillo readers cannot read these lines. Check the station settings") +
                                     cs.named);
  }
}

}  // namespace
}  // namespace quorva
