#pragma once
// The rescoring of the whole log ("Update" of the statistics window): every
// contact is checked, scored and committed again under the contest selected
// now. The log before it is kept in a backup file; the new log is written to a
// new file that is renamed over the old one, so a failure at any step leaves
// the log file as it was.
#include <functional>
#include <string>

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
};

struct RescoreResult {
  RescoreOutcome Outcome = RescoreOutcome::Done;
  std::string Message;  // translated, for an error box; empty when Done or Cancelled
};

// backupFileName: where the log before the rescoring is kept. When it exists
// already, confirmDelete gets the translated question and decides whether it
// may be replaced. Contacts deleted by a team station (Points -1) are dropped.
RescoreResult RescoreLog(const ScoringContext& c, const std::string& backupFileName,
                         const std::function<bool(const std::string& question)>& confirmDelete,
                         MultRowFinder rows = FindMultRow);

// The note without the marks of an earlier rescoring (the blanks after them stay).
std::string StripRescoreMarks(std::string note);

}  // namespace quorva
