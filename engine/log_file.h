#pragma once
// The log file: a headerless sequence of 312-byte contact records; record n
// starts at byte 312 x n. The file is opened for one operation at a time.
// A piece shorter than a record at the end (a write cut by a crash) is never
// read and is overwritten by the next append.
#include <string>
#include <vector>

#include "engine/qso_record.h"

namespace quorva {

struct LogIoResult {
  bool ok = true;
  std::string error;  // what failed, for the operator
  explicit operator bool() const { return ok; }
};

// Reads the whole log. An empty name becomes "default.qdk" in the start
// directory (the caller shows the new name). A missing file is created empty;
// an existing file that cannot be read is left alone and reported.
LogIoResult LoadLogFile(std::string& logFileName, TQSODataArr& log);
// Appends one record (creating the file when it is absent) and flushes it to
// disk before returning.
LogIoResult AppendLogRecord(const std::string& logFileName, const TQSOData& q);
// Writes record index in place; the file must exist.
LogIoResult RewriteLogRecord(const std::string& logFileName, std::size_t index, const TQSOData& q);
// The same on records kept as the bytes they arrived with (a relayed record
// must keep every byte its command did not change).
LogIoResult LoadLogRecords(const std::string& logFileName, std::vector<QSOBytes>& records);
LogIoResult AppendLogBytes(const std::string& logFileName, const QSOBytes& rec);
LogIoResult RewriteLogBytes(const std::string& logFileName, std::size_t index, const QSOBytes& rec);
// Writes the whole log to a new file and renames it over the old one. With
// keepOld, the previous file is kept as the log's name with ".old".
LogIoResult RewriteLogFile(const std::string& logFileName, const TQSODataArr& log, bool keepOld);

}  // namespace quorva
