/*
 * Takes an exclusive, non-blocking flock on a lock file in the working directory and keeps the
 * descriptor open for the object's lifetime. The holder writes its process id into the file. A
 * program that finds the lock taken reads that id back for its message.
 */
#include "platform/instance_lock/instance_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstring>

namespace quorva {
namespace {

// Parses the leading decimal digits, so the trailing newline is ignored; empty content,
// unparseable content or a non-positive number gives 0.
long ReadPid(int fd) {
  char buf[32] = {};
  const ssize_t n = ::pread(fd, buf, sizeof buf - 1, 0);
  if (n <= 0) return 0;
  long pid = 0;
  const char* end = buf + n;
  const auto r = std::from_chars(buf, end, pid);
  return r.ec == std::errc() && pid > 0 ? pid : 0;
}

}  // namespace

InstanceLock::InstanceLock(const std::string& dir) {
  const std::string path = (dir.empty() ? std::string(".") : dir) + "/" + kInstanceLockFile;
  const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
  if (fd < 0) {
    error_ = path + ": " + std::strerror(errno);
    return;
  }
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    const int e = errno;
    busy_ = e == EWOULDBLOCK;
    if (busy_) holderPid_ = ReadPid(fd);
    else error_ = path + ": " + std::strerror(e);
    ::close(fd);
    return;
  }
  // The holder's id, for the message the next program shows.
  const std::string pid = std::to_string(static_cast<long>(::getpid())) + "\n";
  if (::ftruncate(fd, 0) == 0 && ::pwrite(fd, pid.data(), pid.size(), 0) < 0) {
    // The lock holds without the id.
  }
  fd_ = fd;
}

InstanceLock::~InstanceLock() {
  if (fd_ >= 0) ::close(fd_);  // closing releases the lock
}

}  // namespace quorva
