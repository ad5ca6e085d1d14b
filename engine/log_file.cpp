#include "engine/log_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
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

}  // namespace

LogIoResult LoadLogFile(std::string& logFileName, TQSODataArr& log) {
  log.clear();
  if (logFileName.empty()) logFileName = JoinPath(StartDir(), "default.qdk");
  LogIoResult r = ReadRecords(
      logFileName, [&](std::size_t n) { log.reserve(n); },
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
  int fd = OpenForWrite(logFileName, true);
  if (fd < 0) return Fail("Cannot open the log file", logFileName, errno);
  struct stat st {};
  if (::fstat(fd, &st) != 0) {
    int err = errno;
    ::close(fd);
    return Fail("Cannot write the log file", logFileName, err);
  }
  off_t at = static_cast<off_t>(static_cast<std::size_t>(st.st_size) / kQSORecordSize * kQSORecordSize);
  if (!WriteAllAt(fd, rec.data(), rec.size(), at) || ::fdatasync(fd) != 0) {
    int err = errno;
    ::close(fd);
    return Fail("Cannot write the log file", logFileName, err);
  }
  if (::close(fd) != 0) return Fail("Cannot write the log file", logFileName, errno);
  return {};
}

LogIoResult RewriteLogBytes(const std::string& logFileName, std::size_t index, const QSOBytes& rec) {
  int fd = OpenForWrite(logFileName, false);
  if (fd < 0) return Fail("Cannot open the log file", logFileName, errno);
  if (!WriteAllAt(fd, rec.data(), rec.size(), static_cast<off_t>(index * kQSORecordSize)) || ::fdatasync(fd) != 0) {
    int err = errno;
    ::close(fd);
    return Fail("Cannot write the log file", logFileName, err);
  }
  if (::close(fd) != 0) return Fail("Cannot write the log file", logFileName, errno);
  return {};
}

LogIoResult AppendLogRecord(const std::string& logFileName, const TQSOData& q) {
  return AppendLogBytes(logFileName, EncodeQSO(q));
}

LogIoResult RewriteLogRecord(const std::string& logFileName, std::size_t index, const TQSOData& q) {
  return RewriteLogBytes(logFileName, index, EncodeQSO(q));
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
