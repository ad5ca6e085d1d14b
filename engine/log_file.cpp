#include "engine/log_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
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

// Reads every whole record of the file, creating it empty when it is missing.
// Records are handed over block by block as they are read; no copy of the
// whole file is kept.
template <typename OnCount, typename OnRecord>
LogIoResult ReadRecords(const std::string& logFileName, OnCount&& onCount, OnRecord&& onRecord) {
  int fd = ::open(logFileName.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    if (errno != ENOENT) return Fail("Cannot open the log file", logFileName, errno);
    fd = ::open(logFileName.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0) return Fail("Cannot create the log file", logFileName, errno);
    ::close(fd);
    return {};
  }
  struct stat st {};
  if (::fstat(fd, &st) != 0) {
    int err = errno;
    ::close(fd);
    return Fail("Cannot read the log file", logFileName, err);
  }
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

// Opens the log for writing and reads its size (in bytes).
LogIoResult OpenWithSize(const std::string& logFileName, bool append, int& fd, std::size_t& size) {
  fd = OpenForWrite(logFileName, append);
  if (fd < 0) return Fail("Cannot open the log file", logFileName, errno);
  struct stat st {};
  if (::fstat(fd, &st) != 0) {
    LogIoResult r = FailClosing(fd, logFileName);
    fd = -1;
    return r;
  }
  size = static_cast<std::size_t>(st.st_size);
  return {};
}

// Appends whole records after the whole records of the file (over a torn last
// one) with one write and one flush. What a failed append wrote is cut off
// again, so that record n of the file stays record n of the log in memory.
LogIoResult AppendWholeRecords(const std::string& logFileName, const uint8_t* data, std::size_t size) {
  int fd = -1;
  std::size_t fileSize = 0;
  if (LogIoResult r = OpenWithSize(logFileName, true, fd, fileSize); !r) return r;
  off_t at = static_cast<off_t>(fileSize / kQSORecordSize * kQSORecordSize);
  if (!WriteAllAt(fd, data, size, at) || ::fdatasync(fd) != 0) {
    int err = errno;
    if (::ftruncate(fd, at) == 0) ::fdatasync(fd);
    ::close(fd);
    return Fail("Cannot write the log file", logFileName, err);
  }
  if (::close(fd) != 0) return Fail("Cannot write the log file", logFileName, errno);
  return {};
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
  // a stall of its own at tens of thousands of contacts.
  LogIoResult r = ReadRecords(
      logFileName, [&](std::size_t n) { log.reserve(n + n / 2 + 1024); },
      [&](const uint8_t* rec) { AppendDecodedQSO(log, rec); });
  if (!r) log.clear();
  return r;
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
  int fd = OpenForWrite(logFileName, false);
  if (fd < 0) return Fail("Cannot open the log file", logFileName, errno);
  if (!WriteAllAt(fd, rec.data(), rec.size(), static_cast<off_t>(index * kQSORecordSize)) || ::fdatasync(fd) != 0)
    return FailClosing(fd, logFileName);
  if (::close(fd) != 0) return Fail("Cannot write the log file", logFileName, errno);
  return {};
}

LogIoResult AppendLogRecord(const std::string& logFileName, const TQSOData& q) {
  return AppendLogBytes(logFileName, EncodeQSO(q));
}

LogIoResult AppendLogRecords(const std::string& logFileName, const TQSOData* qs, std::size_t n) {
  if (n == 0) return {};
  std::vector<uint8_t> bytes(n * kQSORecordSize);
  for (std::size_t i = 0; i < n; ++i) EncodeQSO(qs[i], bytes.data() + i * kQSORecordSize);
  return AppendWholeRecords(logFileName, bytes.data(), bytes.size());
}

LogIoResult RewriteLogRecord(const std::string& logFileName, std::size_t index, const TQSOData& q) {
  return RewriteLogBytes(logFileName, index, EncodeQSO(q));
}

LogIoResult RewriteLogRecords(const std::string& logFileName,
                              const std::vector<std::pair<std::size_t, TQSOData>>& records) {
  if (records.empty()) return {};
  int fd = -1;
  std::size_t fileSize = 0;
  if (LogIoResult r = OpenWithSize(logFileName, false, fd, fileSize); !r) return r;
  const std::size_t count = fileSize / kQSORecordSize;
  for (const auto& [index, q] : records) {
    // A file cut short behind our back must not grow a gap of empty records.
    if (index >= count) {
      ::close(fd);
      return LogIoResult{false, "The log file \"" + logFileName + "\" has no record " + std::to_string(index + 1)};
    }
    const QSOBytes rec = EncodeQSO(q);
    if (!WriteAllAt(fd, rec.data(), rec.size(), static_cast<off_t>(index * kQSORecordSize)))
      return FailClosing(fd, logFileName);
  }
  if (::fdatasync(fd) != 0) return FailClosing(fd, logFileName);
  if (::close(fd) != 0) return Fail("Cannot write the log file", logFileName, errno);
  return {};
}

LogIoResult RewriteLogFile(const std::string& logFileName, const TQSODataArr& log, bool keepOld) {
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
  return {};
}

// ---------------------------------------------------------------- held open

HeldLogFile::~HeldLogFile() { Close(); }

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
      return Fail("Cannot write the log file", name_, err);
    }
    done += static_cast<std::size_t>(w);
  }
  written = n;
  count_ += n;
  return {};
}

LogIoResult HeldLogFile::Rewrite(std::size_t index, const QSOBytes& rec) {
  if (LogIoResult r = EnsureOpen(); !r) return r;
  if (index >= count_)
    return LogIoResult{false, "Cannot write the log file \"" + name_ + "\": it has no record " + std::to_string(index + 1)};
  unsynced_ = true;
  if (!WriteAllAt(fd_, rec.data(), rec.size(), static_cast<off_t>(index * kQSORecordSize))) {
    int err = errno;
    return Fail("Cannot write the log file", name_, err);
  }
  return {};
}

LogIoResult HeldLogFile::Sync() {
  if (!unsynced_ || fd_ < 0) return {};
  unsynced_ = false;
  if (::fdatasync(fd_) != 0) {
    int err = errno;
    return Fail("Cannot flush the log file", name_, err);
  }
  return {};
}

LogIoResult HeldLogFile::Close() {
  if (fd_ < 0) return {};
  LogIoResult r = Sync();
  if (::close(fd_) != 0 && r) r = Fail("Cannot write the log file", name_, errno);
  fd_ = -1;
  count_ = 0;
  unsynced_ = false;
  return r;
}

}  // namespace quorva
