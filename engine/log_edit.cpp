#include "engine/log_edit.h"

#include <sys/stat.h>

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

TQSOData AsStored(const TQSOData& q) { return DecodeQSO(EncodeQSO(q).data()); }

LogIoResult ReplaceLogRecord(TQSODataArr& log, LogCallIndex& index, const std::string& logFileName, std::size_t at,
                             const TQSOData& q) {
  if (at >= log.size()) return NoRecord(logFileName, at);
  // A file cut short behind our back must not grow a gap of empty records.
  struct stat st {};
  if (::stat(logFileName.c_str(), &st) == 0 && static_cast<std::size_t>(st.st_size) < (at + 1) * kQSORecordSize)
    return NoRecord(logFileName, at);
  TQSOData stored = AsStored(q);
  if (LogIoResult r = RewriteLogRecord(logFileName, at, stored); !r) return r;
  const std::string oldCall = log[at].Call;
  log[at] = std::move(stored);
  index.Update(log, at, oldCall);
  return {};
}

LogIoResult RemoveLogRecord(TQSODataArr& log, LogCallIndex& index, const std::string& logFileName, std::size_t at) {
  if (at >= log.size()) return NoRecord(logFileName, at);
  TQSOData removed = std::move(log[at]);
  log.erase(log.begin() + static_cast<std::ptrdiff_t>(at));
  LogIoResult r = RewriteLogFile(logFileName, log, true);
  if (!r) log.insert(log.begin() + static_cast<std::ptrdiff_t>(at), std::move(removed));
  index.Rebuild(log);
  return r;
}

LogIoResult RebuildLogTotals(const ScoringContext& c, bool listsRebuilt, MultRowFinder rows, WriteBack writeBack) {
  ResetLogTotals(c.Scoring);
  if (!listsRebuilt) ClearMultBands(c.Scoring);
  // RecalcLogTotals ends with UpdateQSOStatGrid and the label texts.
  const std::vector<std::size_t> changed = RecalcLogTotals(c, rows);
  if (changed.empty()) return {};
  if (writeBack == WriteBack::KeepOld) return RewriteLogFile(c.LogFileName, c.LogQSOs, true);
  if (changed.size() > kWriteBackOneByOne) return RewriteLogFile(c.LogFileName, c.LogQSOs, false);
  LogIoResult first;
  for (std::size_t i : changed)
    if (LogIoResult r = RewriteLogRecord(c.LogFileName, i, c.LogQSOs[i]); !r && first) first = r;
  return first;
}

}  // namespace quorva
