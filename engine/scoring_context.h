#pragma once
// The state a scoring operation reads or changes, gathered by reference: the
// selected contest, its scoring state, the log and the reference lists. The
// owner of these objects builds one per call site; it holds nothing itself.
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/contest.h"
#include "engine/country_list.h"
#include "engine/domestic_list.h"
#include "engine/qso_record.h"
#include "engine/station_cfg.h"

namespace quorva {

struct ScoringContext {
  const TContest& CurrentContest;
  ScoringState& Scoring;
  TQSODataArr& LogQSOs;
  const CountryList& Countries;     // the main country list
  const CountryList& AltCountries;  // the district list beside it
  const TDomesticList& DomesticList;
  const TStationCFG& StationCFG;
  const TQSODataArr& PrevQSOs;      // earlier contacts with the call being entered
  const std::string& LogFileName;
  // The records of the log that were logged before the contact being
  // checked or scored: a contact scored again in the middle of the log sees
  // the log as it stood when it was logged. All of it when scoring live.
  std::size_t LogBefore = static_cast<std::size_t>(-1);

  // Country of a lookup text in the main list; empty fields when not found.
  TCountry Country(const std::string& text) const {
    TCountry c;
    FindCountry(Countries, &CurrentContest, text, c);
    return c;
  }
};

// The first record of the log with exactly this call that a team station has
// not deleted and that satisfies match; null when none. Only the first
// `before` records are looked at. Found through the log's call index, so the
// cost does not follow the length of the log.
template <typename Match>
const TQSOData* FirstCountedQSO(const ScoringContext& c, const std::string& call, Match match,
                                std::size_t before = static_cast<std::size_t>(-1)) {
  LogCallIndex& index = c.Scoring.LogIndex;
  index.Sync(c.LogQSOs);
  for (uint32_t i : index.Find(call)) {
    if (i >= c.LogQSOs.size() || i >= before) continue;
    const TQSOData& q = c.LogQSOs[i];
    if (q.Call == call && q.Points != -1 && match(q)) return &q;
  }
  return nullptr;
}
inline const TQSOData* FirstCountedQSO(const ScoringContext& c, const std::string& call) {
  return FirstCountedQSO(c, call, [](const TQSOData&) { return true; });
}

}  // namespace quorva
