#pragma once
// The log file: a headerless sequence of 312-byte contact records; record n
// starts at byte 312 x n. The functions open the file for one operation at a time.
// A piece shorter than a record at the end (a write cut by a crash) is never
// read and is overwritten by the next append.
#include <functional>
#include <future>
#include <string>
#include <utility>
#include <vector>

#include "engine/qso_record.h"

namespace quorva {

// What happened to a log file behind the program's back since it last read
// or wrote it.
enum class LogFileChange {
  None,
  Deleted,    // no file has the log's name any more
  Truncated,  // the same file, shorter than the program left it
  Replaced,   // another file has the log's name (moved away, copied over)
  Grown,      // the same file, longer than the program left it
  Rewritten,  // the same file at the same size, written by another program
};

struct [[nodiscard]] LogIoResult {
  bool ok = true;
  std::string error;  // what failed, for the operator
  // Set when the file was no longer the one the program held: nothing was
  // written. For a record saved or changed, the change stays in memory only
  // and ok stays true (the memory side of the operation is complete); the
  // whole-log writes, which have no memory side, report it as a failure.
  // The change handler has been told.
  LogFileChange notWritten = LogFileChange::None;
  // Records read whose date, time or frequency was no number (NaN or
  // infinite): damaged; those fields read as 0, "none recorded".
  std::size_t damagedRecords = 0;
  explicit operator bool() const { return ok; }
  // Whether the file holds what was asked: ok and not refused.
  bool Written() const { return ok && notWritten == LogFileChange::None; }
};

// The one extension of log files: the default log, the file dialog and a
// log name typed without an extension all use it.
inline constexpr const char* kLogFileExt = ".qdk";
// A log name as the operator gave it: a name without an extension that names
// no existing file gets the log extension.
std::string LogFileNameOf(const std::string& typed);

// The file a log name led to when the program last read or wrote it.
struct LogFileIdentity {
  unsigned long long dev = 0, ino = 0;
  long long size = 0;
  long long mtimeSec = 0, mtimeNsec = 0;
  bool hasLast = false;  // the file holds a whole record
  QSOBytes last{};       // the bytes of its last whole record
};

// The program remembers, per log name, the file it read or wrote last: its
// device, inode, size, modification time (to the nanosecond) and the bytes of
// its last whole record. Every write to a log first checks that the name
// still leads to that file as the program left it; when it does not, the
// write is not made (a deleted log is not created anew, a cut one is not
// filled with a gap, a replaced or overwritten one is not written into) and
// the change handler hears of it. The last record's bytes catch another log
// copied over this one at the same size within the clock's resolution.
// A log name the program never read nor wrote is taken as it is found.
LogFileChange CheckLogFile(const std::string& logFileName);
// The check made before a road that reads back or writes the whole log:
// when the file changed, the change handler hears of it and the result is a
// failure (ok false) whose notWritten says how; else an empty success.
LogIoResult ConfirmLogFile(const std::string& logFileName);
// Called on every write refused that way, on the thread that wrote: the
// program tells the operator from there (later: the writer may be half way).
using LogFileChangeHandler = std::function<void(const std::string& logFileName, LogFileChange change)>;
// Returns the handler before.
LogFileChangeHandler SetLogFileChangeHandler(LogFileChangeHandler handler);
// What the name holds now against what the program holds ("it holds 2
// contacts, the log in memory 6"), for the operator; empty when nothing changed.
std::string LogFileChangeText(const std::string& logFileName, LogFileChange change, std::size_t inMemory);

// Reads the whole log. An empty name becomes "default.qdk" in the start
// directory (the caller shows the new name). Damaged records stay in their
// place (record i of the file is element i of the log) and are counted. A missing file is created empty;
// an existing file that cannot be read is left alone and reported.
LogIoResult LoadLogFile(std::string& logFileName, TQSODataArr& log);
// Appends one record (creating the file when it is absent) and flushes it to
// disk before returning.
LogIoResult AppendLogRecord(const std::string& logFileName, const TQSOData& q);
class LogFlushLater;
// Appends n records with one write and one flush to disk. When it fails the
// file is cut back to the records it held before, so that record n of the
// file stays record n of the log in memory. With later, the write has reached
// the kernel when it returns and its flush to disk is left to later.
LogIoResult AppendLogRecords(const std::string& logFileName, const TQSOData* qs, std::size_t n,
                             LogFlushLater* later = nullptr);
// Writes record index in place; the file must exist.
LogIoResult RewriteLogRecord(const std::string& logFileName, std::size_t index, const TQSOData& q);
// Writes each record at its index in place, with one flush to disk for all;
// every index must be in the file. When it fails some may have been written.
// With later, the flush is left to it.
LogIoResult RewriteLogRecords(const std::string& logFileName,
                              const std::vector<std::pair<std::size_t, TQSOData>>& records,
                              LogFlushLater* later = nullptr);
// The same on records kept as the bytes they arrived with (a relayed record
// must keep every byte its command did not change).
LogIoResult LoadLogRecords(const std::string& logFileName, std::vector<QSOBytes>& records);
LogIoResult AppendLogBytes(const std::string& logFileName, const QSOBytes& rec);
LogIoResult RewriteLogBytes(const std::string& logFileName, std::size_t index, const QSOBytes& rec);
// Writes the whole log to a new file and renames it over the old one; with
// keepOld, the previous file is kept as the log's name with ".old". A file
// changed behind the program's back is left alone as by the other writes, and
// the result is a failure (ok false, notWritten set): nothing of the log was
// written.
LogIoResult RewriteLogFile(const std::string& logFileName, const TQSODataArr& log, bool keepOld);
// The operator's write-back of a log changed behind the program's back: the
// whole log in memory goes to a new file under the log's name whatever became
// of the file, the file found there kept as ".old".
LogIoResult WriteLogBack(const std::string& logFileName, const TQSODataArr& log);

// The flush to disk of log writes made without one, run on a thread of its
// own so that the thread that wrote (the windows') goes on meanwhile. For
// writes nobody has been told are stored yet: what the operator is told he
// saved is flushed before he is told.
class LogFlushLater {
 public:
  LogFlushLater() = default;
  ~LogFlushLater();  // waits for a running flush and flushes what is held
  LogFlushLater(const LogFlushLater&) = delete;
  LogFlushLater& operator=(const LogFlushLater&) = delete;

  // Takes over fd, a descriptor of its own of the log file just written.
  void Hold(int fd, const std::string& logFileName);
  // Anything written and not yet flushed, or a flush still running.
  bool Pending() const { return !held_.empty() || running_.valid(); }
  // As HeldLogFile::StartSync: flushes what is held on a thread of its own,
  // done called on that thread at its end; false when nothing is held or a
  // flush still runs.
  bool Start(std::function<void()> done);
  // How the flush Start began went, waited for while it runs.
  LogIoResult Finish();
  // The flush Start began has wholly ended, so Finish will not wait. Its
  // thread calls done just before it ends: a thread descheduled there on a
  // loaded machine would hold a Finish called at once for a time slice.
  bool Ended() const;
  // Finish, then what is held flushed on this thread.
  LogIoResult FlushNow();

 private:
  struct Held {
    int fd;
    std::string name;
  };
  std::vector<Held> held_;
  std::future<std::pair<int, std::string>> running_;  // 0 or the error, and the file it met
};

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
  // Whether the log's name still leads to the file held open as it was left:
  // Deleted when no file has the name any more, Replaced when another one has
  // it (the log was moved away or another file put in its place), Truncated
  // or Grown when another program cut it short or wrote past its end,
  // Rewritten when one wrote over it at the same size (its modification time
  // or last record is not the one left), as CheckLogFile tells. None when
  // nothing is held. The writes above go on into the file held, wherever it
  // is now and whatever its size.
  LogFileChange NameChange() const;
  // Anything written since the last flush began, or a flush still running.
  bool Unsynced() const { return unsynced_ || syncing_.valid(); }
  // Flushes to disk when anything was written since the last Sync, after
  // the end of a flush started by StartSync. A failure is returned once: the
  // kernel does not report it again.
  LogIoResult Sync();
  // Starts flushing what was written so far on a thread of its own, so the
  // writes go on while the disk works; done is called on that thread when it
  // ended, after which FinishSync gives how it went. False, and nothing
  // started, when nothing was written since the last flush or one still
  // runs. Where no thread can have it, the flush is made before the return.
  bool StartSync(std::function<void()> done);
  // How the flush StartSync began went, waited for while it runs; nothing
  // when none was started.
  LogIoResult FinishSync();
  // The flush StartSync began has wholly ended (as LogFlushLater::Ended).
  bool SyncEnded() const;
  LogIoResult Close();

 private:
  LogIoResult EnsureOpen();
  // After a write: the file as it is now is the one held.
  void NoteWritten();

  std::string name_;
  int fd_ = -1;
  // The file opened, as the last write left it.
  LogFileIdentity held_;
  std::size_t count_ = 0;  // whole records in the file
  bool unsynced_ = false;
  std::future<int> syncing_;  // the flush started: 0 or its error
};

}  // namespace quorva
