#pragma once
// The log file: a headerless sequence of 312-byte contact records; record n
// starts at byte 312 x n. The functions open the file for one operation at a time.
// A piece shorter than a record at the end (a write cut by a crash) is never
// read and is overwritten by the next append.
#include <string>
#include <utility>
#include <vector>

#include "engine/qso_record.h"

namespace quorva {

struct LogIoResult {
  bool ok = true;
  std::string error;  // what failed, for the operator
  explicit operator bool() const { return ok; }
};

// The one extension of log files: the default log, the file dialog and a
// log name typed without an extension all use it.
inline constexpr const char* kLogFileExt = ".qdk";
// A log name as the operator gave it: a name without an extension that names
// no existing file gets the log extension.
std::string LogFileNameOf(const std::string& typed);

// Reads the whole log. An empty name becomes "default.qdk" in the start
// directory (the caller shows the new name). A missing file is created empty;
// an existing file that cannot be read is left alone and reported.
LogIoResult LoadLogFile(std::string& logFileName, TQSODataArr& log);
// Appends one record (creating the file when it is absent) and flushes it to
// disk before returning.
LogIoResult AppendLogRecord(const std::string& logFileName, const TQSOData& q);
// Appends n records with one write and one flush to disk. When it fails the
// file is cut back to the records it held before, so that record n of the
// file stays record n of the log in memory.
LogIoResult AppendLogRecords(const std::string& logFileName, const TQSOData* qs, std::size_t n);
// Writes record index in place; the file must exist.
LogIoResult RewriteLogRecord(const std::string& logFileName, std::size_t index, const TQSOData& q);
// Writes each record at its index in place, with one flush to disk for all;
// every index must be in the file. When it fails some may have been written.
LogIoResult RewriteLogRecords(const std::string& logFileName,
                              const std::vector<std::pair<std::size_t, TQSOData>>& records);
// The same on records kept as the bytes they arrived with (a relayed record
// must keep every byte its command did not change).
LogIoResult LoadLogRecords(const std::string& logFileName, std::vector<QSOBytes>& records);
LogIoResult AppendLogBytes(const std::string& logFileName, const QSOBytes& rec);
LogIoResult RewriteLogBytes(const std::string& logFileName, std::size_t index, const QSOBytes& rec);
// Writes the whole log to a new file and renames it over the old one. With
// keepOld, the previous file is kept as the log's name with ".old".
LogIoResult RewriteLogFile(const std::string& logFileName, const TQSODataArr& log, bool keepOld);

// A log held open for a run of writes whose flush to disk is batched (the
// team server's file, which relays a contact once it is written and flushes
// on a short timer). Every write has reached the kernel when it returns, so a
// crash of the program loses nothing; Sync puts every write so far on disk.
// Records go where the functions above put them.
class HeldLogFile {
 public:
  HeldLogFile() = default;
  ~HeldLogFile();  // flushes what is pending
  HeldLogFile(const HeldLogFile&) = delete;
  HeldLogFile& operator=(const HeldLogFile&) = delete;

  // Opens the log for writing, creating it when it is missing; the file held
  // before is flushed and closed first. After a failed open every write
  // tries again.
  LogIoResult Open(const std::string& logFileName);
  bool IsOpen() const { return fd_ >= 0; }
  // Appends at the end of the whole records (over a torn last one).
  LogIoResult Append(const QSOBytes& rec);
  // Appends n records lying one after another at recs with one write. When
  // it fails, written tells how many of them are whole in the file; the rest
  // are overwritten by the next append.
  LogIoResult AppendMany(const uint8_t* recs, std::size_t n, std::size_t& written);
  // Writes record index in place; it must be in the file.
  LogIoResult Rewrite(std::size_t index, const QSOBytes& rec);
  // Anything written since the last Sync.
  bool Unsynced() const { return unsynced_; }
  // Flushes to disk when anything was written since the last Sync. A failure
  // is returned once: the kernel does not report it again.
  LogIoResult Sync();
  LogIoResult Close();

 private:
  LogIoResult EnsureOpen();

  std::string name_;
  int fd_ = -1;
  std::size_t count_ = 0;  // whole records in the file
  bool unsynced_ = false;
};

}  // namespace quorva
