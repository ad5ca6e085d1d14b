/*
 * Computes the claimed score from the running totals in ScoringState. CalcScore copies the totals
 * into a Totals record and picks a formula from Rows by contest name, falling back to points times
 * multipliers.
 */
#include "engine/claimed_score.h"

#include "engine/contest_names.h"
#include "engine/log_totals.h"
#include "engine/rule_table.h"
#include "engine/rule_text.h"

namespace quorva {
using namespace rules;

namespace {

// Computed in 64 bits: the totals are 64-bit sums.
struct Totals {
  // P is total points, M total multipliers, M1 and M2 the counts of the first two multiplier
  // lists, B base points and E extra points, as CalcScore copies them.
  int64_t P, M, M1, M2, B, E;
  const ScoringContext& c;
  // Distinct calls of the log, as submitted.
  int64_t D() const { return CountDistinctCountedCalls(c); }
};

using ScoreFn = int64_t (*)(const Totals& t);
struct ScoreRow {
  ContestNames names;
  ScoreFn score;
};

// A multiplier total of zero counts as one, so a log without multipliers scores its points; for
// example, P 120 with M 0 gives 120.
int64_t Default(const Totals& t) { return t.P * (t.M == 0 ? 1 : t.M); }

bool QrpAreaCall(std::string_view call) {
  // True when CallChars34 of the call is one of the eleven listed pairs.
  return OneOf(CallChars34(call), {"1A", "1B", "1C", "1D", "1F", "1G", "1H", "1I", "1J", "1L", "1M"});
}

const std::vector<ScoreRow>& Rows() {
  static const std::vector<ScoreRow> rows = {
      {{kQk3vtCup},
       [](const Totals& t) {
         // An own station in UA with such a call is scored by Default. Every other station gets
         // 300 per first-list multiplier plus base points.
         if (t.c.StationCFG.Country == "UA" && QrpAreaCall(t.c.StationCFG.Call)) return Default(t);
         return 300 * t.M1 + t.B;
       }},
      {{kSouthDistrictCup}, [](const Totals& t) { return t.B * t.M1 + t.E; }},
      {{kSpDxRtty}, [](const Totals& t) { return t.P * t.M1 * t.M2; }},
      {{kOkRtty}, [](const Totals& t) { return (t.M1 + t.M2) * t.P; }},
      {{kRsgb160}, [](const Totals& t) { return 5 * t.M1 + t.P; }},
      {{kRusChampCw, kRusChampSsb}, [](const Totals& t) { return 50 * t.M1 + t.P + 50 * t.M2; }},
      // Its points are hundredths: a multiplier is worth 50 whole points.
      {{kRusCupDigi}, [](const Totals& t) { return 5000 * t.M1 + t.P + 5000 * t.M2; }},
      {{kR0Champ}, [](const Totals& t) { return t.P + t.M1; }},
      {{kUkrChampCw, kUkrChampSsb, kUkrChampRtty, kUkrCupLp, kUkrRttyChamp},
       [](const Totals& t) { return 10 * t.M1 + t.P; }},
      {{kRusCupCw, kRusCupSsb}, [](const Totals& t) { return 10000 * t.M1 + t.P; }},
      {{kUa3r}, [](const Totals& t) { return (10 * t.D() + t.P) * (t.M1 == 0 ? 1 : t.M1); }},
      {{kUa3rSprint}, [](const Totals& t) { return 20 * t.M1 + t.P; }},
      {{kUa4n}, [](const Totals& t) { return 7 * t.D() + t.P; }},
  };
  return rows;
}

}  // namespace

int64_t CalcScore(const ScoringContext& c) {
  // The index is built once from Rows on the first call. D() is evaluated only by formulas that
  // call it, and counts the log each time.
  static const RuleIndex<ScoreRow> index({std::span<const ScoreRow>(Rows())});
  const ScoringState& s = c.Scoring;
  Totals t{s.TotalPoints, s.TotalMults, s.MultCounts[0], s.MultCounts[1], s.BasePointsTotal, s.ExtraPointsTotal, c};
  const ScoreRow* row = index.Find(c.CurrentContest.Name);
  return row ? row->score(t) : Default(t);
}

bool PointsInHundredths(std::string_view contestName) {
  return contestName == kRusCupCw || contestName == kRusCupSsb || contestName == kRusCupDigi;
}

}  // namespace quorva
