#include "engine/log_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cmath>
#include <algorithm>
#include <cstring>
#include <filesystem>
#include <mutex>
#include <system_error>
#include <unordered_map>
#include <vector>

#include "engine/app_paths.h"
#include "engine/file_util.h"

namespace quorva {
namespace {

LogIoResult Fail(const std::string& what, const std::string& path, int err) {
  return LogIoResult{false, what + " \"" + path + "\": " + std::strerror(err)};
}

// Opens the log for writing; creates it only when it does not exist.
int OpenForWrite(const std::string& path, bool create) {
  int fd = ::open(path.c_str(), O_RDWR | O_CLOEXEC);
  if (fd < 0 && errno == ENOENT && create) fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
  return fd;
}

// ---------------------------------------------------------------- the file held

struct HeldLogs {
  std::mutex mutex;
  std::unordered_map<std::string, LogFileIdentity> byName;
  LogFileChangeHandler handler;
};

HeldLogs& Held() {
  static HeldLogs held;
  return held;
}

// The last whole record of a file of size bytes open at fd; false when it
// holds none or it cannot be read.
bool ReadLastRecord(int fd, off_t size, QSOBytes& last) {
  const off_t whole = size / static_cast<off_t>(kQSORecordSize);
  if (whole <= 0) return false;
  std::size_t done = 0;
  while (done < kQSORecordSize) {
    const ssize_t n = ::pread(fd, last.data() + done, kQSORecordSize - done,
                              (whole - 1) * static_cast<off_t>(kQSORecordSize) + static_cast<off_t>(done));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += static_cast<std::size_t>(n);
  }
  return true;
}

LogFileIdentity IdentityOf(const struct stat& st, const QSOBytes* last) {
  LogFileIdentity id{st.st_dev, st.st_ino, st.st_size, st.st_mtim.tv_sec, st.st_mtim.tv_nsec, last != nullptr, {}};
  if (last) id.last = *last;
  return id;
}

// The file open at fd as it is now.
LogFileIdentity IdentityOfFd(int fd) {
  struct stat st {};
  if (::fstat(fd, &st) != 0) return {};
  QSOBytes last;
  return IdentityOf(st, ReadLastRecord(fd, st.st_size, last) ? &last : nullptr);
}

void Remember(const std::string& path, const struct stat& st, const QSOBytes* last) {
  const LogFileIdentity id = IdentityOf(st, last);
  HeldLogs& h = Held();
  std::lock_guard lock(h.mutex);
  h.byName[path] = id;
}

// After a write: the file as it is now is the one held.
void RememberFd(const std::string& path, int fd) {
  struct stat st {};
  if (::fstat(fd, &st) != 0) return;
  QSOBytes last;
  Remember(path, st, ReadLastRecord(fd, st.st_size, last) ? &last : nullptr);
}

void RememberPath(const std::string& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return;
  RememberFd(path, fd);
  ::close(fd);
}

bool IsHeld(const std::string& path) {
  HeldLogs& h = Held();
  std::lock_guard lock(h.mutex);
  return h.byName.contains(path);
}

// The file found at the name (null: none) against the one held; fd is the
// file open at the name, or -1 (it is opened when its bytes are needed).
LogFileChange ChangeAgainst(const LogFileIdentity& held, const std::string& path, const struct stat* found, int fd) {
  if (!found) return LogFileChange::Deleted;
  if (found->st_dev != held.dev || found->st_ino != held.ino) return LogFileChange::Replaced;
  if (found->st_size < held.size) return LogFileChange::Truncated;
  if (found->st_size > held.size) return LogFileChange::Grown;
  if (found->st_mtim.tv_sec != held.mtimeSec || found->st_mtim.tv_nsec != held.mtimeNsec)
    return LogFileChange::Rewritten;
  if (!held.hasLast) return LogFileChange::None;
  // The clock may not have moved since the program's own last write: the
  // last record tells another log of the same size copied over this one.
  const int own = fd >= 0 ? -1 : ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  QSOBytes last;
  const bool read = ReadLastRecord(fd >= 0 ? fd : own, found->st_size, last);
  if (own >= 0) ::close(own);
  if (read && last != held.last) return LogFileChange::Rewritten;
  return LogFileChange::None;
}

LogFileChange ChangeOf(const std::string& path, const struct stat* found, int fd = -1) {
  LogFileIdentity held;
  {
    HeldLogs& h = Held();
    std::lock_guard lock(h.mutex);
    auto it = h.byName.find(path);
    if (it == h.byName.end()) return LogFileChange::None;
    held = it->second;
  }
  return ChangeAgainst(held, path, found, fd);
}

const char* ChangeWords(LogFileChange change) {
  switch (change) {
    case LogFileChange::Deleted: return "was deleted or moved away";
    case LogFileChange::Truncated: return "was cut short";
    case LogFileChange::Replaced: return "was replaced by another file";
    case LogFileChange::Grown: return "was written to by another program";
    case LogFileChange::Rewritten: return "was written over by another program";
    case LogFileChange::None: break;
  }
  return "";
}

// Nothing is written; the handler hears of it and the result says so.
LogIoResult Refused(const std::string& path, LogFileChange change) {
  LogFileChangeHandler handler;
  {
    HeldLogs& h = Held();
    std::lock_guard lock(h.mutex);
    handler = h.handler;
  }
  if (handler) handler(path, change);
  LogIoResult r;
  r.error = "The log file \"" + path + "\" " + ChangeWords(change) + "; nothing was written to it";
  r.notWritten = change;
  return r;
}

// A result after which the write goes on.
bool Proceed(const LogIoResult& r) { return r.ok && r.notWritten == LogFileChange::None; }

// Reads every whole record of the file, creating it empty when it is missing.
// Records are handed over block by block as they are read; no copy of the
// whole file is kept.
template <typename OnCount, typename OnRecord>
LogIoResult ReadRecords(const std::string& logFileName, OnCount&& onCount, OnRecord&& onRecord,
                        struct stat* seen = nullptr, QSOBytes* last = nullptr, bool* hasLast = nullptr) {
  int fd = ::open(logFileName.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    if (errno != ENOENT) return Fail("Cannot open the log file", logFileName, errno);
    fd = ::open(logFileName.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0) return Fail("Cannot create the log file", logFileName, errno);
    if (seen) ::fstat(fd, seen);
    ::close(fd);
    onCount(0);
    return {};
  }
  struct stat st {};
  if (::fstat(fd, &st) != 0) {
    int err = errno;
    ::close(fd);
    return Fail("Cannot read the log file", logFileName, err);
  }
  if (S_ISDIR(st.st_mode)) {
    ::close(fd);
    return Fail("Cannot open the log file", logFileName, EISDIR);
  }
  if (seen) *seen = st;
  onCount(static_cast<std::size_t>(st.st_size) / kQSORecordSize);
  constexpr std::size_t kBlock = kQSORecordSize * 256;
  std::vector<uint8_t> block(kBlock);
  std::size_t filled = 0;
  for (;;) {
    ssize_t n = ::read(fd, block.data() + filled, kBlock - filled);
    if (n < 0) {
      if (errno == EINTR) continue;
      int err = errno;
      ::close(fd);
      return Fail("Cannot read the log file", logFileName, err);
    }
    filled += static_cast<std::size_t>(n);
    std::size_t whole = filled / kQSORecordSize;
    for (std::size_t i = 0; i < whole; ++i) onRecord(block.data() + i * kQSORecordSize);
    if (last && whole > 0) {
      std::memcpy(last->data(), block.data() + (whole - 1) * kQSORecordSize, kQSORecordSize);
      *hasLast = true;
    }
    std::size_t rest = filled - whole * kQSORecordSize;
    if (n == 0) break;  // a torn last record (rest bytes) is never read
    if (rest > 0 && whole > 0) std::memmove(block.data(), block.data() + whole * kQSORecordSize, rest);
    filled = rest;
  }
  ::close(fd);
  return {};
}

// A write to the open log failed: the descriptor is closed and the failure
// reported with the error of the write.
LogIoResult FailClosing(int fd, const std::string& logFileName) {
  const int err = errno;
  ::close(fd);
  return Fail("Cannot write the log file", logFileName, err);
}

// Opens the log for writing and reads its size (in bytes), once it is known
// to be the file the program holds; a log it holds that is gone is not
// created anew. Unless Proceed, fd is not open.
LogIoResult OpenWithSize(const std::string& logFileName, bool append, int& fd, std::size_t& size) {
  fd = OpenForWrite(logFileName, append && !IsHeld(logFileName));
  if (fd < 0) {
    if (errno == ENOENT && IsHeld(logFileName)) return Refused(logFileName, LogFileChange::Deleted);
    return Fail("Cannot open the log file", logFileName, errno);
  }
  struct stat st {};
  if (::fstat(fd, &st) != 0) {
    LogIoResult r = FailClosing(fd, logFileName);
    fd = -1;
    return r;
  }
  if (const LogFileChange change = ChangeOf(logFileName, &st, fd); change != LogFileChange::None) {
    ::close(fd);
    fd = -1;
    return Refused(logFileName, change);
  }
  size = static_cast<std::size_t>(st.st_size);
  return {};
}

// The write is done (or undone): the file as it is now is the one held.
LogIoResult CloseHeld(int fd, const std::string& logFileName) {
  RememberFd(logFileName, fd);
  if (::close(fd) != 0) return Fail("Cannot write the log file", logFileName, errno);
  return {};
}

// Flushes what was written through fd now, or hands a descriptor of its own
// to later for a flush off this thread; false (errno set) when the flush failed.
bool FlushOrHold(int fd, const std::string& logFileName, LogFlushLater* later) {
  if (later) {
    if (const int own = ::fcntl(fd, F_DUPFD_CLOEXEC, 0); own >= 0) {
      later->Hold(own, logFileName);
      return true;
    }
  }
  return ::fdatasync(fd) == 0;
}

// Runs work on a thread of its own, or before the return where no thread can have it.
template <typename R, typename F>
std::future<R> OffThread(F work) {
  try {
    return std::async(std::launch::async, work);
  } catch (const std::system_error&) {
  }
  std::promise<R> now;
  now.set_value(work());
  return now.get_future();
}

// A flush begun off the thread has ended: taking its result will not wait.
template <typename R>
bool Ready(const std::future<R>& f) {
  return !f.valid() || f.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
}

// Appends whole records after the whole records of the file (over a torn last
// one) with one write and one flush. What a failed append wrote is cut off
// again, so that record n of the file stays record n of the log in memory.
LogIoResult AppendWholeRecords(const std::string& logFileName, const uint8_t* data, std::size_t size,
                               LogFlushLater* later = nullptr) {
  int fd = -1;
  std::size_t fileSize = 0;
  if (LogIoResult r = OpenWithSize(logFileName, true, fd, fileSize); !Proceed(r)) return r;
  off_t at = static_cast<off_t>(fileSize / kQSORecordSize * kQSORecordSize);
  if (!WriteAllAt(fd, data, size, at) || !FlushOrHold(fd, logFileName, later)) {
    int err = errno;
    if (::ftruncate(fd, at) == 0) ::fdatasync(fd);
    // The failed write is what the caller is told; a close failing after it adds nothing.
    static_cast<void>(CloseHeld(fd, logFileName));
    return Fail("Cannot write the log file", logFileName, err);
  }
  return CloseHeld(fd, logFileName);
}

LogIoResult NoRecord(const std::string& logFileName, std::size_t index) {
  return LogIoResult{false, "The log file \"" + logFileName + "\" has no record " + std::to_string(index + 1)};
}

}  // namespace

std::string LogFileNameOf(const std::string& typed) {
  std::error_code ec;
  if (typed.empty() || typed.back() == '/' || std::filesystem::exists(typed, ec)) return typed;
  const std::size_t slash = typed.find_last_of('/');
  const std::string base = slash == std::string::npos ? typed : typed.substr(slash + 1);
  // A leading dot names a hidden file, not an extension.
  const std::size_t dot = base.find_last_of('.');
  if (dot != std::string::npos && dot > 0 && dot + 1 < base.size()) return typed;
  if (!base.empty() && base.back() == '.') return typed.substr(0, typed.size() - 1) + kLogFileExt;
  return typed + kLogFileExt;
}

LogIoResult LoadLogFile(std::string& logFileName, TQSODataArr& log) {
  log.clear();
  if (logFileName.empty()) logFileName = JoinPath(StartDir(), std::string("default") + kLogFileExt);
  // Room to grow: a log that outgrows its block moves every record at once,
  // a stall of its own at tens of thousands of contacts. Room that is never
  // used costs address space only, so even a short log has room for a
  // team's contest.
  constexpr std::size_t kLogRoom = std::size_t{1} << 16;
  struct stat seen {};
  QSOBytes last{};
  bool hasLast = false;
  std::size_t damaged = 0;
  LogIoResult r = ReadRecords(
      logFileName, [&](std::size_t n) { log.reserve(std::max(n + n / 2 + 1024, kLogRoom)); },
      [&](const uint8_t* rec) {
        AppendDecodedQSO(log, rec);
        TQSOData& q = log.back();
        bool bad = false;
        for (double* v : {&q.QSODate, &q.Freq, &q.ModTime})
          if (!std::isfinite(*v)) {
            *v = 0;
            bad = true;
          }
        damaged += bad;
      },
      &seen, &last, &hasLast);
  if (!r) log.clear();
  else Remember(logFileName, seen, hasLast ? &last : nullptr);
  r.damagedRecords = damaged;
  return r;
}

LogFileChange CheckLogFile(const std::string& logFileName) {
  struct stat st {};
  return ChangeOf(logFileName, ::stat(logFileName.c_str(), &st) == 0 ? &st : nullptr);
}

LogIoResult ConfirmLogFile(const std::string& logFileName) {
  const LogFileChange change = CheckLogFile(logFileName);
  if (change == LogFileChange::None) return {};
  LogIoResult r = Refused(logFileName, change);
  r.ok = false;
  return r;
}

LogFileChangeHandler SetLogFileChangeHandler(LogFileChangeHandler handler) {
  HeldLogs& h = Held();
  std::lock_guard lock(h.mutex);
  std::swap(h.handler, handler);
  return handler;
}

std::string LogFileChangeText(const std::string& logFileName, LogFileChange change, std::size_t inMemory) {
  if (change == LogFileChange::None) return {};
  std::string text = "The log file \"" + logFileName + "\" " + ChangeWords(change) + " while the program was running";
  struct stat st {};
  if (change != LogFileChange::Deleted && ::stat(logFileName.c_str(), &st) == 0)
    text += ": it holds " + std::to_string(static_cast<std::size_t>(st.st_size) / kQSORecordSize) +
            " contacts, the log in memory " + std::to_string(inMemory);
  return text + ".";
}

LogIoResult LoadLogRecords(const std::string& logFileName, std::vector<QSOBytes>& records) {
  records.clear();
  LogIoResult r = ReadRecords(
      logFileName, [&](std::size_t n) { records.reserve(n); },
      [&](const uint8_t* rec) {
        records.emplace_back();
        std::memcpy(records.back().data(), rec, kQSORecordSize);
      });
  if (!r) records.clear();
  return r;
}

LogIoResult AppendLogBytes(const std::string& logFileName, const QSOBytes& rec) {
  return AppendWholeRecords(logFileName, rec.data(), rec.size());
}

LogIoResult RewriteLogBytes(const std::string& logFileName, std::size_t index, const QSOBytes& rec) {
  int fd = -1;
  std::size_t fileSize = 0;
  if (LogIoResult r = OpenWithSize(logFileName, false, fd, fileSize); !Proceed(r)) return r;
  // A record past the end would leave a gap of empty records before it.
  if (index >= fileSize / kQSORecordSize) {
    ::close(fd);
    return NoRecord(logFileName, index);
  }
  if (!WriteAllAt(fd, rec.data(), rec.size(), static_cast<off_t>(index * kQSORecordSize)) || ::fdatasync(fd) != 0)
    return FailClosing(fd, logFileName);
  return CloseHeld(fd, logFileName);
}

LogIoResult AppendLogRecord(const std::string& logFileName, const TQSOData& q) {
  return AppendLogBytes(logFileName, EncodeQSO(q));
}

LogIoResult AppendLogRecords(const std::string& logFileName, const TQSOData* qs, std::size_t n, LogFlushLater* later) {
  if (n == 0) return {};
  std::vector<uint8_t> bytes(n * kQSORecordSize);
  for (std::size_t i = 0; i < n; ++i) EncodeQSO(qs[i], bytes.data() + i * kQSORecordSize);
  return AppendWholeRecords(logFileName, bytes.data(), bytes.size(), later);
}

LogIoResult RewriteLogRecord(const std::string& logFileName, std::size_t index, const TQSOData& q) {
  return RewriteLogBytes(logFileName, index, EncodeQSO(q));
}

LogIoResult RewriteLogRecords(const std::string& logFileName,
                              const std::vector<std::pair<std::size_t, TQSOData>>& records, LogFlushLater* later) {
  if (records.empty()) return {};
  int fd = -1;
  std::size_t fileSize = 0;
  if (LogIoResult r = OpenWithSize(logFileName, false, fd, fileSize); !Proceed(r)) return r;
  const std::size_t count = fileSize / kQSORecordSize;
  for (const auto& [index, q] : records) {
    // A file cut short behind our back must not grow a gap of empty records.
    if (index >= count) {
      ::close(fd);
      return NoRecord(logFileName, index);
    }
    const QSOBytes rec = EncodeQSO(q);
    if (!WriteAllAt(fd, rec.data(), rec.size(), static_cast<off_t>(index * kQSORecordSize)))
      return FailClosing(fd, logFileName);
  }
  if (!FlushOrHold(fd, logFileName, later)) return FailClosing(fd, logFileName);
  return CloseHeld(fd, logFileName);
}

namespace {

LogIoResult WriteWholeLog(const std::string& logFileName, const TQSODataArr& log, bool keepOld) {
  std::string bytes(log.size() * kQSORecordSize, '\0');
  for (std::size_t i = 0; i < log.size(); ++i)
    EncodeQSO(log[i], reinterpret_cast<uint8_t*>(bytes.data()) + i * kQSORecordSize);
  if (keepOld && FileExists(logFileName)) {
    // The old copy is made beside the log (a link, or a copy where the file
    // system has no links), so the log's own name never stops existing.
    std::string old = ChangeFileExt(logFileName, ".old");
    if (int err = 0; !KeepFileCopy(logFileName, old, err)) return Fail("Cannot keep the previous log as", old, err);
  }
  if (!WriteFileAtomically(logFileName, bytes)) return Fail("Cannot write the log file", logFileName, errno);
  RememberPath(logFileName);
  return {};
}

}  // namespace

LogIoResult RewriteLogFile(const std::string& logFileName, const TQSODataArr& log, bool keepOld) {
  if (LogIoResult held = ConfirmLogFile(logFileName); !held) return held;
  return WriteWholeLog(logFileName, log, keepOld);
}

LogIoResult WriteLogBack(const std::string& logFileName, const TQSODataArr& log) {
  return WriteWholeLog(logFileName, log, true);
}

// ---------------------------------------------------------------- held open

// A destructor has no one to tell: an owner that must know the records
// reached the disk calls Close (or Sync) itself first.
HeldLogFile::~HeldLogFile() { static_cast<void>(Close()); }

LogIoResult HeldLogFile::Open(const std::string& logFileName) {
  LogIoResult closed = Close();
  name_ = logFileName;
  LogIoResult opened = EnsureOpen();
  return opened ? closed : opened;
}

LogIoResult HeldLogFile::EnsureOpen() {
  if (fd_ >= 0) return {};
  if (name_.empty()) return LogIoResult{false, "No log file is open"};
  int fd = OpenForWrite(name_, true);
  if (fd < 0) return Fail("Cannot open the log file", name_, errno);
  struct stat st {};
  if (::fstat(fd, &st) != 0) {
    int err = errno;
    ::close(fd);
    return Fail("Cannot open the log file", name_, err);
  }
  fd_ = fd;
  QSOBytes last;
  held_ = IdentityOf(st, ReadLastRecord(fd, st.st_size, last) ? &last : nullptr);
  count_ = static_cast<std::size_t>(st.st_size) / kQSORecordSize;
  return {};
}

LogIoResult HeldLogFile::Append(const QSOBytes& rec) {
  std::size_t written = 0;
  return AppendMany(rec.data(), 1, written);
}

LogIoResult HeldLogFile::AppendMany(const uint8_t* recs, std::size_t n, std::size_t& written) {
  written = 0;
  if (LogIoResult r = EnsureOpen(); !r) return r;
  unsynced_ = true;
  const std::size_t total = n * kQSORecordSize;
  std::size_t done = 0;
  while (done < total) {
    ssize_t w = ::pwrite(fd_, recs + done, total - done, static_cast<off_t>(count_ * kQSORecordSize + done));
    if (w < 0 && errno == EINTR) continue;
    if (w <= 0) {
      int err = w < 0 ? errno : ENOSPC;
      // Whole records that made it count; a piece of one is overwritten by the next append.
      written = done / kQSORecordSize;
      count_ += written;
      NoteWritten();
      return Fail("Cannot write the log file", name_, err);
    }
    done += static_cast<std::size_t>(w);
  }
  written = n;
  count_ += n;
  NoteWritten();
  return {};
}

LogIoResult HeldLogFile::Rewrite(std::size_t index, const QSOBytes& rec) {
  if (LogIoResult r = EnsureOpen(); !r) return r;
  if (index >= count_)
    return LogIoResult{false, "Cannot write the log file \"" + name_ + "\": it has no record " + std::to_string(index + 1)};
  unsynced_ = true;
  if (!WriteAllAt(fd_, rec.data(), rec.size(), static_cast<off_t>(index * kQSORecordSize))) {
    int err = errno;
    NoteWritten();
    return Fail("Cannot write the log file", name_, err);
  }
  NoteWritten();
  return {};
}

LogFileChange HeldLogFile::NameChange() const {
  if (fd_ < 0) return LogFileChange::None;
  struct stat named {};
  if (::stat(name_.c_str(), &named) != 0) return errno == ENOENT ? LogFileChange::Deleted : LogFileChange::None;
  // The last record is read through the descriptor held where it still leads
  // to the file at the name (a device may have been put in its place).
  struct stat own {};
  const bool same = ::fstat(fd_, &own) == 0 && own.st_dev == named.st_dev && own.st_ino == named.st_ino;
  return ChangeAgainst(held_, name_, &named, same ? fd_ : -1);
}

void HeldLogFile::NoteWritten() {
  // A descriptor that leads to another file now (a device put in its place)
  // wrote nothing into the one held.
  LogFileIdentity now = IdentityOfFd(fd_);
  if (now.dev == held_.dev && now.ino == held_.ino) held_ = now;
}

LogIoResult HeldLogFile::Sync() {
  LogIoResult started = FinishSync();
  if (!unsynced_ || fd_ < 0) return started;
  unsynced_ = false;
  if (::fdatasync(fd_) != 0) {
    int err = errno;
    return started ? Fail("Cannot flush the log file", name_, err) : started;
  }
  return started;
}

bool HeldLogFile::StartSync(std::function<void()> done) {
  if (!unsynced_ || fd_ < 0 || syncing_.valid()) return false;
  unsynced_ = false;
  // A descriptor of its own: the file may be closed or opened anew meanwhile,
  // and a flush of any descriptor of it flushes what was written through this one.
  const int fd = ::fcntl(fd_, F_DUPFD_CLOEXEC, 0);
  if (fd < 0) {
    std::promise<int> now;
    syncing_ = now.get_future();
    now.set_value(::fdatasync(fd_) == 0 ? 0 : errno);
    if (done) done();
    return true;
  }
  syncing_ = OffThread<int>([fd, done = std::move(done)] {
    const int err = ::fdatasync(fd) == 0 ? 0 : errno;
    ::close(fd);
    if (done) done();
    return err;
  });
  return true;
}

bool HeldLogFile::SyncEnded() const { return Ready(syncing_); }

LogIoResult HeldLogFile::FinishSync() {
  if (!syncing_.valid()) return {};
  const int err = syncing_.get();
  if (err != 0) return Fail("Cannot flush the log file", name_, err);
  return {};
}

LogIoResult HeldLogFile::Close() {
  if (fd_ < 0) return {};
  LogIoResult r = Sync();
  if (::close(fd_) != 0 && r) r = Fail("Cannot write the log file", name_, errno);
  fd_ = -1;
  count_ = 0;
  held_ = {};
  unsynced_ = false;
  return r;
}

// ---------------------------------------------------------------- flushed later

LogFlushLater::~LogFlushLater() { static_cast<void>(FlushNow()); }

void LogFlushLater::Hold(int fd, const std::string& logFileName) {
  // One descriptor per file is enough: its flush takes every write to it.
  struct stat st {};
  if (::fstat(fd, &st) == 0) {
    for (const Held& h : held_) {
      struct stat other {};
      if (::fstat(h.fd, &other) == 0 && other.st_dev == st.st_dev && other.st_ino == st.st_ino) {
        ::close(fd);
        return;
      }
    }
  }
  held_.push_back({fd, logFileName});
}

bool LogFlushLater::Start(std::function<void()> done) {
  if (held_.empty() || running_.valid()) return false;
  running_ = OffThread<std::pair<int, std::string>>([held = std::exchange(held_, {}), done = std::move(done)] {
    std::pair<int, std::string> failed{0, {}};
    for (const Held& h : held)
      if (::fdatasync(h.fd) != 0 && failed.first == 0) failed = {errno, h.name};
    for (const Held& h : held) ::close(h.fd);
    if (done) done();
    return failed;
  });
  return true;
}

bool LogFlushLater::Ended() const { return Ready(running_); }

LogIoResult LogFlushLater::Finish() {
  if (!running_.valid()) return {};
  const auto [err, name] = running_.get();
  if (err != 0) return Fail("Cannot flush the log file", name, err);
  return {};
}

LogIoResult LogFlushLater::FlushNow() {
  LogIoResult r = Finish();
  std::vector<Held> held = std::exchange(held_, {});
  for (const Held& h : held) {
    if (::fdatasync(h.fd) != 0 && r) r = Fail("Cannot flush the log file", h.name, errno);
    ::close(h.fd);
  }
  return r;
}

}  // namespace quorva
