/*
 * Applies the operator's corrections and removals to logged contacts, then brings the totals and
 * the file back in line. Replace and remove touch the file before the in-memory log and the call
 * index. The totals functions then send the records whose multiplier text changed back to the
 * file, record by record or as one whole-file rewrite.
 */
#include "engine/log_edit.h"

#include "engine/log_recount.h"
#include "engine/log_totals.h"

namespace quorva {
namespace {

// Above this many write-backs one rewrite of the whole file is cheaper than
// a flushed write per record.
constexpr std::size_t kWriteBackOneByOne = 16;

LogIoResult NoRecord(const std::string& logFileName, std::size_t at) {
  return LogIoResult{false, "The log file \"" + logFileName + "\" has no record " + std::to_string(at + 1)};
}

}  // namespace

// Round-trips through the record encoding so memory keeps exactly the bytes the file gets back.
TQSOData AsStored(const TQSOData& q) { return DecodeQSO(EncodeQSO(q).data()); }

LogIoResult ReplaceLogRecord(TQSODataArr& log, LogCallIndex& index, const std::string& logFileName, std::size_t at,
                             const TQSOData& q) {
  if (at >= log.size()) return NoRecord(logFileName, at);
  // A file changed behind our back is not written (the write says so), and
  // the edit stays in memory.
  TQSOData stored = AsStored(q);
  LogIoResult r = RewriteLogRecord(logFileName, at, stored);
  if (!r) return r;
  // Copied before the move overwrites it, because the index update needs the call the record was
  // filed under.
  const std::string oldCall = log[at].Call;
  log[at] = std::move(stored);
  index.Update(log, at, oldCall);
  return r;
}

LogIoResult RemoveLogRecord(TQSODataArr& log, LogCallIndex& index, const std::string& logFileName, std::size_t at) {
  if (at >= log.size()) return NoRecord(logFileName, at);
  // Held aside so a failed rewrite can put it back at the same position.
  TQSOData removed = std::move(log[at]);
  log.erase(log.begin() + static_cast<std::ptrdiff_t>(at));
  LogIoResult r = RewriteLogFile(logFileName, log, true);
  if (!r) log.insert(log.begin() + static_cast<std::ptrdiff_t>(at), std::move(removed));
  // Rebuilt on success and failure alike, since the index is rebuilt from the log as it now
  // stands.
  index.Rebuild(log);
  return r;
}

LogIoResult RebuildLogTotals(const ScoringContext& c, bool listsRebuilt, MultRowFinder rows, WriteBack writeBack) {
  ResetLogTotals(c.Scoring);
  if (!listsRebuilt) ClearMultBands(c.Scoring);
  // RecalcLogTotals ends with UpdateQSOStatGrid and the label texts.
  const std::vector<std::size_t> changed = RecalcLogTotals(c, rows);
  // KeepOld always means a whole-file rewrite with an ".old" copy, but only when something
  // changed.
  if (!changed.empty() && writeBack == WriteBack::KeepOld) return RewriteLogFile(c.LogFileName, c.LogQSOs, true);
  return WriteBackRecords(c, changed);
}

LogIoResult WriteBackRecords(const ScoringContext& c, const std::vector<std::size_t>& changed) {
  if (changed.empty()) return {};
  // For example, 17 changed records give one rewrite without ".old", while 16 give 16 record
  // writes.
  if (changed.size() > kWriteBackOneByOne) return RewriteLogFile(c.LogFileName, c.LogQSOs, false);
  std::vector<std::pair<std::size_t, TQSOData>> records;
  for (std::size_t i : changed) records.emplace_back(i, c.LogQSOs[i]);
  return RewriteLogRecords(c.LogFileName, records);
}

std::optional<LogIoResult> UpdateTotalsAfterReplace(const ScoringContext& c, std::size_t at, const TQSOData& old,
                                                    MultRowFinder rows) {
  std::vector<std::size_t> changed;
  // False leaves changed unused and writes nothing.
  if (!UpdateTotalsForEdit(c, at, old, changed, rows)) return std::nullopt;
  return WriteBackRecords(c, changed);
}

}  // namespace quorva
