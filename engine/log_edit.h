#pragma once
// Changes the operator makes to contacts already in the log: correcting one in
// place and removing one, and the rebuild of the totals that follows. The file
// is written first and the in-memory log follows only when that succeeded, so
// memory and file agree whatever the disk does.
#include <cstddef>
#include <optional>
#include <string>

#include "engine/log_file.h"
#include "engine/log_index.h"
#include "engine/mult_rules.h"
#include "engine/scoring_context.h"

namespace quorva {

// The record as the log file gives it back: texts cut to their capacity and
// limited to what the file's code page holds.
TQSOData AsStored(const TQSOData& q);

// Puts q in place of record at: the record is rewritten in the file and
// flushed, then the in-memory log holds exactly what the file holds and the
// call index follows the record's call. On failure nothing has changed. A
// file changed behind the program's back is not written (notWritten says
// how) and the record changes in memory alone.
LogIoResult ReplaceLogRecord(TQSODataArr& log, LogCallIndex& index, const std::string& logFileName, std::size_t at,
                             const TQSOData& q);

// Removes record at: the whole file is written anew without it (a new file
// renamed over the log), the previous file kept under the log's name with
// ".old". On failure the log keeps the record and nothing has changed.
LogIoResult RemoveLogRecord(TQSODataArr& log, LogCallIndex& index, const std::string& logFileName, std::size_t at);

// How the records a rebuild changed go back to the file.
enum class WriteBack {
  InPlace,  // each record rewritten where it lies (many at once: the whole file anew)
  KeepOld,  // the whole file anew, the file before kept under the log's name with ".old"
};

// Every total, mark and statistic rebuilt from the log: ResetLogTotals,
// ClearMultBands (unless the lists were just built), RecalcLogTotals and
// UpdateQSOStatGrid. The records whose multiplier text came out otherwise are
// written back, so that a restart reads what the windows show; a failed write
// is returned after the totals were rebuilt.
LogIoResult RebuildLogTotals(const ScoringContext& c, bool listsRebuilt, MultRowFinder rows = FindMultRow,
                             WriteBack writeBack = WriteBack::InPlace);

// After record at was replaced (it held old): the totals follow through the
// contact's multiplier groups (UpdateTotalsForEdit) and the records whose
// multiplier text moved are written back. None, with nothing changed, when
// only RebuildLogTotals can tell.
std::optional<LogIoResult> UpdateTotalsAfterReplace(const ScoringContext& c, std::size_t at, const TQSOData& old,
                                                    MultRowFinder rows = FindMultRow);

}  // namespace quorva
