#pragma once
// Commit of a contact and the log totals: the record goes to the log file and
// the in-memory log, its multipliers are marked worked in the lists, and the
// totals, the claimed score and the statistics model are brought up to date.
// The same totals can be rebuilt from the whole log.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/log_file.h"
#include "engine/mult_rules.h"
#include "engine/scoring_context.h"

namespace quorva {

// Commits one new contact with what its multiplier derivation returned. The
// record is on disk before this returns; a write failure is returned before
// anything else has changed.
LogIoResult AddQSO(const ScoringContext& c, const TQSOData& QSO, const MultResult& Mults);

// What AddQSO does past the file: the in-memory log, the marks, the totals and
// the statistics grid. The label texts are left for WriteStatLabels, so that a
// run of commits pays for them once.
void CommitQSOInMemory(const ScoringContext& c, const TQSOData& QSO, const MultResult& Mults);

// All eight counters to zero; TotalPoints starts from the QTC points.
void ResetLogTotals(ScoringState& s);

// Adds the whole log to the totals and the marks (call ResetLogTotals and,
// unless the lists were just built, ClearMultBands first). Each counted
// contact's multipliers are derived again in log order, so a rebuild after a
// deletion gives what a fresh build of the remaining log gives; contests
// without a multiplier row count the stored multiplier words instead. Returns
// the records whose MultString changed, for the caller to write back.
std::vector<std::size_t> RecalcLogTotals(const ScoringContext& c, MultRowFinder rows = FindMultRow);

// After record at of the log was replaced (it held old) and the call index
// told of it (ReplaceLogRecord does both): the totals, marks,
// statistics and multiplier texts become what RecalcLogTotals would make of
// the log, by deriving again only the contacts that share a multiplier group
// with the old or the new record. changed receives the records whose text
// changed. False, with nothing changed, where only a rebuild can tell: the
// contest's multipliers follow the order of the whole log (tours, stored
// words) or the groups do not hold this log.
bool UpdateTotalsForEdit(const ScoringContext& c, std::size_t at, const TQSOData& old,
                         std::vector<std::size_t>& changed, MultRowFinder rows = FindMultRow);
// A contact just committed to the end of the log, with what its derivation
// formed and found, joins the groups.
void NoteCommittedMults(const ScoringContext& c, const MultForm& form, const MultResult& mults);

// The flags and entries named by the contact's stored multiplier words; a
// word that no entry holds is appended.
MultResult FindQSOMults(const ScoringContext& c, const TQSOData& QSO);
// Sets the worked-band marks of the contact's multipliers.
void MarkQSOMults(const ScoringContext& c, const TQSOData& QSO, const MultResult& Mults);

// Recounts the log into the statistics model: per mode (3) and band (16),
// and every record.
void UpdateQSOStatGrid(const ScoringContext& c);
// Different calls in the log, letter case ignored, deleted contacts included.
int32_t CountDistinctCalls(const ScoringContext& c);
// The same without the contacts a team station deleted: what a submitted log
// holds, for the scores that count different calls.
int32_t CountDistinctCountedCalls(const ScoringContext& c);
// Writes the label texts of the statistics model from the totals.
void WriteStatLabels(const ScoringContext& c);

// The increment that flags add to MultCounts of kinds 1..3, weighted by the
// contest's rule.
std::array<int32_t, 3> MultIncrements(const ScoringContext& c, const TQSOData& QSO, uint8_t Flags);

}  // namespace quorva
