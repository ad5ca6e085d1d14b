#pragma once
// The rescoring of the whole log ("Update" of the statistics window): every
// contact is checked, scored and committed again under the contest selected
// now. The log before it is kept in a backup file; the new log is written to a
// new file that is renamed over the old one, so a failure at any step leaves
// the log file as it was.
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/log_file.h"
#include "engine/mult_rules.h"
#include "engine/scoring_context.h"

namespace quorva {

inline constexpr std::string_view kRescoreBackupFile = "Backup.dat";

inline constexpr std::string_view kDupeNote = "##Dupe##";
inline constexpr std::string_view kWrongCountryNote = "##Wrong country##";
inline constexpr std::string_view kWrongContinentNote = "##Wrong continent##";

enum class RescoreOutcome {
  Cancelled,     // a backup from before stayed and the operator kept it
  BackupFailed,  // the backup could not be made; nothing changed
  Done,
  Failed,  // the log file is untouched; memory and totals were rebuilt from it
  // The log file is no longer the one the program wrote (replaced, cut
  // short, grown, written over): nothing was done, memory is as it was, and
  // the change handler has heard of it (the operator is offered the write-back).
  FileChanged,
};

struct RescoreResult {
  RescoreOutcome Outcome = RescoreOutcome::Done;
  std::string Message;  // translated, for an error box; empty when Done or Cancelled
};

// The log file is checked first: when it is no longer the one the program
// wrote, it is neither read nor written and memory stays as it is.
// backupFileName: where the log file before the rescoring is kept. When it exists
// already, confirmDelete gets the translated question and decides whether it
// may be replaced. Contacts deleted by a team station (Points -1) are dropped.
RescoreResult RescoreLog(const ScoringContext& c, const std::string& backupFileName,
                         const std::function<bool(const std::string& question)>& confirmDelete,
                         MultRowFinder rows = FindMultRow);

// After record at was corrected in place (file and memory; oldCall is the
// call it had before): the points of the contacts the correction can have
// changed become what a rescoring gives them (the record itself, and every
// later one with its old or its new call, whose repeat or first contact
// follows the call), the record's prefix follows a changed call, the records
// whose points changed are written back in place, and the totals are rebuilt
// from the log. Returns the first failure to write; the totals are rebuilt
// all the same.
LogIoResult RescoreAfterEdit(const ScoringContext& c, std::size_t at, const std::string& oldCall,
                             MultRowFinder rows = FindMultRow);

// After record at was taken out of the log (file and memory; removedCall is
// the call it had): the later contacts with that call, whose repeat or first
// contact follows it, get the points and marks a rescoring gives them and
// are written back in place, and the totals are rebuilt from the log.
// Returns the first failure to write; the totals are rebuilt all the same.
LogIoResult RescoreAfterRemove(const ScoringContext& c, std::size_t at, const std::string& removedCall,
                               MultRowFinder rows = FindMultRow);

// After the team changed records in place (a station's edit or deletion, a
// merged copy; each given with the record it held before): the later counted
// contacts with the old or the new call of one of them get the points and
// marks a rescoring gives them and are written back in place; the changed
// records keep what came. changed receives the records rescored, written
// in place (their flush left to later when given); the totals are the
// caller's. Returns the failure to write.
LogIoResult RescoreAfterTeamChanges(const ScoringContext& c, const std::vector<std::pair<std::size_t, TQSOData>>& olds,
                                    std::vector<std::size_t>& changed, LogFlushLater* later = nullptr);

// The note without the marks of an earlier rescoring (the blanks after them stay).
std::string StripRescoreMarks(std::string note);

// The contact checked against the log in memory as a rescoring checks it: a
// repeat, a wrong country or continent gets its mark in the note, and the
// marks of an earlier check go. True when the contact is valid (it earns points).
bool MarkByLogCheck(const ScoringContext& c, TQSOData& q);

}  // namespace quorva
