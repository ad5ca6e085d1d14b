#include "contests/rescore.h"


#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <exception>
#include <filesystem>
#include <set>
#include <string_view>
#include <unordered_set>
#include <system_error>

#include "contests/contest_stats.h"
#include "contests/contact_commit.h"
#include "contests/log_check.h"
#include "engine/codepoints.h"
#include "engine/file_util.h"
#include "engine/log_edit.h"
#include "engine/log_file.h"
#include "engine/log_recount.h"
#include "engine/log_totals.h"
#include "engine/qso_points.h"
#include "engine/translate.h"
#include "engine/record_upkeep.h"

namespace quorva {
namespace {

constexpr long long kNoteChars = 127;
constexpr long long kPrefixChars = 10;

const std::string_view kMarks[] = {kDupeNote, kWrongCountryNote, kWrongContinentNote};

// The state the totals had before, rebuilt from the records in memory only:
// the file still holds exactly these records.
void RestoreFrom(const ScoringContext& c, TQSODataArr records, MultRowFinder rows) {
  c.LogQSOs = std::move(records);
  ResetLogTotals(c.Scoring);
  ClearMultBands(c.Scoring);
  RecalcLogTotals(c, rows);
}

// One record checked, scored and committed again; false when it is dropped.
bool Recheck(const ScoringContext& c, TQSOData q, MultRowFinder rows) {
  if (q.Points == -1) return false;
  q.MultString.clear();
  q.Points = q.ExtraPoints = q.BonusPoints = 0;
  q.DXPrefix = CpCopy(c.Country(q.Call).Prefix, 1, kPrefixChars);
  q.Note = StripRescoreMarks(std::move(q.Note));
  // The log check sees the log as rebuilt so far.
  const uint8_t check = CheckQSO(c, q.Call, q.Band, q.Mode, QSOTimeOfDay(q.QSOTime));
  if (check >= 1 && check <= 3) {
    q.Note = CpCopy(Trim(std::string(kMarks[check - 1]) + " " + TrimLeft(q.Note)), 1, kNoteChars);
  }
  const bool marked = check >= 1 && check <= 3;
  // A commit to memory only writes no file, so it cannot fail.
  static_cast<void>(
      CommitContact(c, q, marked ? ContactPoints::Keep : ContactPoints::Score, rows, ContactStore::MemoryOnly));
  return true;
}

// The contact's points and note as a rescoring gives them against the log
// before it: none for a repeat, a wrong country or continent.
TQSOPoints RescoredPoints(const ScoringContext& c, TQSOData& q) {
  return MarkByLogCheck(c, q) ? CalcQSOPoints(c, q) : TQSOPoints{};
}

// The points and marks of the counted records from `from` on that have one
// of calls (and of record `from` itself when withFirst), each checked and
// scored against the records before it only, as when it was logged; the
// records in keep stay as they are; every later record where the points
// read the contacts of other calls. Earlier records are done first, so a
// later one sees them as they now stand. Only those records are visited,
// found through the call index: the log itself is neither cut nor moved, so
// the cost follows the contacts of the calls, not the length of the log.
std::vector<std::size_t> RescorePointsFrom(const ScoringContext& c, std::size_t from,
                                           const std::vector<std::string>& calls, bool withFirst,
                                           const std::set<std::size_t>& keep = {}) {
  std::vector<std::size_t> changed;
  TQSODataArr& log = c.LogQSOs;
  if (from >= log.size()) return changed;
  LogCallIndex& index = c.Scoring.LogIndex;
  index.Sync(log);
  std::vector<std::size_t> due;
  if (PointsReadOtherCalls(c.CurrentContest.Name)) {
    for (std::size_t j = from; j < log.size(); ++j) due.push_back(j);
  } else {
    if (withFirst) due.push_back(from);
    for (const std::string& call : calls)
      for (uint32_t j : index.Find(call))
        if (j >= from && j < log.size() && log[j].Call == call) due.push_back(j);
    std::sort(due.begin(), due.end());
    due.erase(std::unique(due.begin(), due.end()), due.end());
  }

  ScoringContext before = c;
  for (std::size_t j : due) {
    TQSOData& q = log[j];
    if (q.Points == -1 || keep.contains(j)) continue;
    TQSOData scored = q;
    FillRecordPrefix(c, scored);
    before.LogBefore = j;
    const TQSOPoints pts = RescoredPoints(before, scored);
    scored.Points = pts.Points;
    scored.ExtraPoints = pts.ExtraPoints;
    scored.BonusPoints = pts.BonusPoints;
    if (!(scored == q)) {
      q = std::move(scored);
      changed.push_back(j);
    }
  }
  return changed;
}

// The records of the backup file. The log in memory holds them already and is
// taken where it gives a record byte for byte: decoding the whole file costs
// more than the rescoring itself. A record that differs is read from the file.
bool BackupRecords(const std::string& backupFileName, TQSODataArr& memory, TQSODataArr& records) {
  std::string bytes;
  if (!ReadWholeFile(backupFileName, bytes)) return false;
  const std::size_t n = bytes.size() / kQSORecordSize;
  const auto* at = reinterpret_cast<const uint8_t*>(bytes.data());
  records.resize(n);
  QSOBytes encoded;
  for (std::size_t i = 0; i < n; ++i, at += kQSORecordSize) {
    if (i < memory.size()) {
      EncodeQSO(memory[i], encoded.data());
      if (std::memcmp(encoded.data(), at, kQSORecordSize) == 0) {
        records[i] = std::move(memory[i]);
        continue;
      }
    }
    DecodeQSO(at, records[i]);
  }
  return true;
}

}  // namespace

LogIoResult RescoreAfterEdit(const ScoringContext& c, std::size_t at, const std::string& oldCall,
                             MultRowFinder rows) {
  std::vector<std::size_t> changed;
  if (at < c.LogQSOs.size()) {
    TQSOData& edited = c.LogQSOs[at];
    const std::string newCall = edited.Call;
    if (newCall != oldCall && edited.Points != -1) {
      const std::string prefix = CpCopy(c.Country(newCall).Prefix, 1, kPrefixChars);
      if (prefix != edited.DXPrefix) {
        edited.DXPrefix = prefix;
        changed.push_back(at);
      }
    }
    for (std::size_t i : RescorePointsFrom(c, at, {oldCall, newCall}, true))
      if (changed.empty() || changed.front() != i) changed.push_back(i);
  }
  const LogIoResult written = WriteBackRecords(c, changed);
  LogIoResult rebuilt = RebuildLogTotals(c, false, rows);
  return written ? rebuilt : written;
}

LogIoResult RescoreAfterRemove(const ScoringContext& c, std::size_t at, const std::string& removedCall,
                               MultRowFinder rows) {
  const LogIoResult written = WriteBackRecords(c, RescorePointsFrom(c, at, {removedCall}, false));
  LogIoResult rebuilt = RebuildLogTotals(c, false, rows);
  return written ? rebuilt : written;
}

LogIoResult RescoreAfterTeamChanges(const ScoringContext& c, const std::vector<std::pair<std::size_t, TQSOData>>& olds,
                                    std::vector<std::size_t>& changed, LogFlushLater* later) {
  std::set<std::size_t> keep;
  std::vector<std::string> calls;
  std::unordered_set<std::string> seen;
  for (const auto& [at, old] : olds) {
    if (at >= c.LogQSOs.size()) continue;
    // A copy that keeps what decides a repeat (call, band, mode, time, the
    // exchange, deleted or not) ends or begins none: its later contacts stand.
    const TQSOData& now = c.LogQSOs[at];
    if (now.Call == old.Call && now.Band == old.Band && now.Mode == old.Mode && now.QSODate == old.QSODate &&
        now.QSOTime == old.QSOTime && now.RcvdExch == old.RcvdExch && (now.Points == -1) == (old.Points == -1))
      continue;
    keep.insert(at);
    for (const std::string* call : {&old.Call, static_cast<const std::string*>(&c.LogQSOs[at].Call)})
      if (seen.insert(*call).second) calls.push_back(*call);
  }
  if (keep.empty()) return {};
  changed = RescorePointsFrom(c, *keep.begin() + 1, calls, false, keep);
  // Written in place however many they are: a merge can change hundreds,
  // and a rewrite of the whole log would hold the windows for its length.
  std::vector<std::pair<std::size_t, TQSOData>> records;
  records.reserve(changed.size());
  for (std::size_t i : changed) records.emplace_back(i, c.LogQSOs[i]);
  return RewriteLogRecords(c.LogFileName, records, later);
}

bool MarkByLogCheck(const ScoringContext& c, TQSOData& q) {
  const uint8_t check = CheckQSO(c, q.Call, q.Band, q.Mode, QSOTimeOfDay(q.QSOTime));
  q.Note = StripRescoreMarks(std::move(q.Note));
  const bool marked = check >= 1 && check <= 3;
  if (marked) q.Note = CpCopy(Trim(std::string(kMarks[check - 1]) + " " + TrimLeft(q.Note)), 1, kNoteChars);
  return !marked;
}

std::string StripRescoreMarks(std::string note) {
  for (std::string_view mark : kMarks)
    for (std::size_t at = note.find(mark); at != std::string::npos; at = note.find(mark, at)) note.erase(at, mark.size());
  return note;
}

RescoreResult RescoreLog(const ScoringContext& c, const std::string& backupFileName,
                         const std::function<bool(const std::string&)>& confirmDelete, MultRowFinder rows) {
  // The folder and the system's reason go with the text, so that the
  // operator knows where to make room or grant the right to write.
  const auto cannotBackUp = [&backupFileName](int err) {
    std::error_code ec;
    std::filesystem::path folder = std::filesystem::absolute(backupFileName, ec).parent_path();
    if (ec) folder = std::filesystem::path(backupFileName).parent_path();
    return Translate("Can't create temporary file for update score procedure") + "\n" + folder.string() + ": " +
           std::strerror(err);
  };
  // A file another program changed is neither backed up, nor rescored from,
  // nor written over: the log in memory stays as it is until the operator
  // writes it back.
  if (LogIoResult held = ConfirmLogFile(c.LogFileName); !held)
    return {RescoreOutcome::FileChanged, Translate("The log was not updated:") + " " + held.error};
  if (FileExists(backupFileName)) {
    const std::string question = Translate("Backup contest QSO file exists!") + "\n" +
                                 Translate("Do you want delete it?") + "\n" +
                                 Translate("Please be sure that current log is valid!!!");
    if (!confirmDelete || !confirmDelete(question)) return {RescoreOutcome::Cancelled, {}};
    if (std::remove(backupFileName.c_str()) != 0) return {RescoreOutcome::BackupFailed, cannotBackUp(errno)};
  }

  // The backup is the log file under a second name (a copy where the file
  // system has no links): the new log goes to a file of its own that then
  // takes the log's name, so the old contents stay as the backup and the log
  // keeps its name throughout. The file is the one the program wrote (it
  // was just checked).
  if (int err = 0; !KeepFileCopy(c.LogFileName, backupFileName, err))
    return {RescoreOutcome::BackupFailed, cannotBackUp(err)};
  TQSODataArr records;
  if (!BackupRecords(backupFileName, c.LogQSOs, records)) {
    const int err = errno;
    std::remove(backupFileName.c_str());
    return {RescoreOutcome::BackupFailed, cannotBackUp(err)};
  }

  c.LogQSOs.clear();
  c.Scoring.LogIndex.Rebuild(c.LogQSOs);
  c.Scoring.MultGroups.Clear();
  ClearMultBands(c.Scoring);
  ResetLogTotals(c.Scoring);
  UpdateQSOStatGrid(c);

  std::string failure;
  // A rule that cannot read the log is a wrong contest; a file that cannot
  // be written is told as it is.
  bool ruleFailed = false;
  try {
    for (const TQSOData& rec : records) Recheck(c, rec, rows);
  } catch (const std::exception& e) {
    failure = e.what();
    ruleFailed = true;
  }
  LogFileChange refused = LogFileChange::None;
  if (failure.empty()) {
    LogIoResult written = RewriteLogFile(c.LogFileName, c.LogQSOs, false);
    if (!written) failure = written.error;
    refused = written.notWritten;
  }
  if (!failure.empty()) {
    // The log file was never touched: memory and the totals go back to the
    // log as it was, and no backup is left to ask about.
    RestoreFrom(c, std::move(records), rows);
    std::remove(backupFileName.c_str());
    if (refused != LogFileChange::None)
      return {RescoreOutcome::FileChanged, Translate("The log was not updated:") + " " + failure};
    if (!ruleFailed) return {RescoreOutcome::Failed, Translate("The log was not updated:") + " " + failure};
    return {RescoreOutcome::Failed, Translate("Error! Wrong contest selected!") + "\n" + failure};
  }
  WriteStatLabels(c);
  return {};
}

}  // namespace quorva
