/*
 * Wraps POSIX calls for reading whole files, replacing files in one step, positional writes, and
 * string-based path and line helpers. ReadWholeFile and WriteFileAtomically are the building
 * blocks. KeepFileCopy tries a hard link through a swappable call pointer and falls back to
 * reading the bytes and rewriting them atomically. ReadTextLines reads a file, converts it with
 * Cp1251ToUtf8 and splits it. The only shared state is the temporary-name counter and the
 * hard-link call pointer.
 */
#include "engine/file_util.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <string>

#include "engine/codepage.h"

namespace quorva {

bool ReadWholeFile(const std::string& path, std::string& bytes) {
  bytes.clear();
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  struct stat st {};
  // The size only reserves space. Reading goes on until read returns zero, so a file that changes
  // size meanwhile is still read to its end.
  if (::fstat(fd, &st) == 0 && st.st_size > 0) bytes.reserve(static_cast<std::size_t>(st.st_size));
  char buf[65536];
  for (;;) {
    ssize_t n = ::read(fd, buf, sizeof buf);
    if (n < 0) {
      if (errno == EINTR) continue;
      ::close(fd);
      return false;
    }
    if (n == 0) break;
    bytes.append(buf, static_cast<std::size_t>(n));
  }
  ::close(fd);
  return true;
}

bool WriteFileAtomically(const std::string& path, std::string_view bytes, bool sync) {
  // A name of its own per write, so that two writers of the same file never
  // share (and truncate) one temporary file.
  static std::atomic<unsigned> counter{0};
  // The process id plus a per-process counter, as in "a.ini.tmp~1234.7", keeps writers in one or
  // several processes apart.
  std::string tmp = path + ".tmp~" + std::to_string(::getpid()) + "." + std::to_string(counter++);
  int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
  if (fd < 0 && errno == EEXIST) {
    // Left behind by an earlier process that had the same id.
    ::unlink(tmp.c_str());
    fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
  }
  if (fd < 0) return false;
  // The replacement keeps the permissions of the file it replaces.
  struct stat old {};
  if (::stat(path.c_str(), &old) == 0 && S_ISREG(old.st_mode)) ::fchmod(fd, old.st_mode & 07777);
  const char* p = bytes.data();
  std::size_t left = bytes.size();
  while (left > 0) {
    ssize_t n = ::write(fd, p, left);
    if (n < 0) {
      if (errno == EINTR) continue;
      ::close(fd);
      ::unlink(tmp.c_str());
      return false;
    }
    p += n;
    left -= static_cast<std::size_t>(n);
  }
  // A failing close can report a deferred write error, so it also discards the temporary. With
  // sync false, fsync is skipped.
  if ((sync && ::fsync(fd) != 0) || ::close(fd) != 0) {
    ::unlink(tmp.c_str());
    return false;
  }
  // rename replaces the target in one step only within one file system, which is why the temporary
  // is built beside the target.
  if (::rename(tmp.c_str(), path.c_str()) != 0) {
    ::unlink(tmp.c_str());
    return false;
  }
  return true;
}

namespace {
// SetHardLinkCall replaces this pointer, and KeepFileCopy reads it on every call.
HardLinkCall g_hardLink = ::link;

// Errors of a file system that has no hard links (vfat and exfat refuse with
// EPERM; other file systems and mounts with the rest).
bool NoHardLinks(int err) {
  return err == EPERM || err == EOPNOTSUPP || err == ENOTSUP || err == ENOSYS || err == EXDEV || err == EMLINK;
}
}  // namespace

HardLinkCall SetHardLinkCall(HardLinkCall call) {
  HardLinkCall previous = g_hardLink;
  // A null call restores ::link, so the pointer never holds null.
  g_hardLink = call ? call : ::link;
  return previous;
}

bool KeepFileCopy(const std::string& path, const std::string& copyPath, int& err) {
  const std::string tmp = copyPath + ".tmp~" + std::to_string(::getpid());
  ::unlink(tmp.c_str());
  // The link shares the data of path, so nothing is read. The rename then replaces any earlier
  // copy.
  if (g_hardLink(path.c_str(), tmp.c_str()) == 0) {
    if (::rename(tmp.c_str(), copyPath.c_str()) == 0) return true;
    err = errno;
    ::unlink(tmp.c_str());
    return false;
  }
  err = errno;
  // Other link errors, such as a missing source, are final. Only a refusal of hard links falls
  // back to copying the bytes.
  if (!NoHardLinks(err)) return false;
  std::string bytes;
  if (!ReadWholeFile(path, bytes) || !WriteFileAtomically(copyPath, bytes)) {
    // When the failing step left errno at zero, EIO is reported instead.
    err = errno != 0 ? errno : EIO;
    return false;
  }
  return true;
}

bool WriteAllAt(int fd, const void* data, std::size_t n, off_t at) {
  const char* p = static_cast<const char*>(data);
  while (n > 0) {
    // pwrite does not move the file offset, so at advances here by each partial count.
    ssize_t w = ::pwrite(fd, p, n, at);
    if (w < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    p += w;
    at += w;
    n -= static_cast<std::size_t>(w);
  }
  return true;
}

bool FileExists(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

std::vector<std::string> SplitLines(std::string_view text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\n' || text[i] == '\r') {
      lines.emplace_back(text.substr(start, i - start));
      // CR LF counts as one break: "a\r\nb\rc\n" gives "a", "b", "c", and a trailing break adds no
      // empty line.
      if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
      start = i + 1;
    }
  }
  if (start < text.size()) lines.emplace_back(text.substr(start));
  return lines;
}

bool ReadTextLines(const std::string& path, std::vector<std::string>& lines) {
  std::string bytes;
  lines.clear();
  if (!ReadWholeFile(path, bytes)) return false;
  lines = SplitLines(Cp1251ToUtf8(bytes));
  return true;
}

std::string JoinPath(const std::string& dir, const std::string& name) {
  if (dir.empty()) return name;
  // An absolute name is returned as it is, ignoring dir.
  if (!name.empty() && name.front() == '/') return name;
  return dir.back() == '/' ? dir + name : dir + "/" + name;
}

std::string FindFileNoCase(const std::string& dir, const std::string& name) {
  std::string exact = JoinPath(dir, name);
  if (FileExists(exact)) return exact;
  DIR* d = ::opendir(dir.empty() ? "." : dir.c_str());
  if (!d) return exact;
  std::string found;
  while (dirent* e = ::readdir(d)) {
    // The first match in readdir order wins.
    if (AnsiSameText(e->d_name, name)) {
      found = JoinPath(dir, e->d_name);
      break;
    }
  }
  ::closedir(d);
  return found.empty() ? exact : found;
}

std::string ChangeFileExt(const std::string& path, const std::string& ext) {
  std::size_t slash = path.find_last_of('/');
  std::size_t dot = path.find_last_of('.');
  // A dot inside a directory part is ignored: "d.x/f" with ".ini" gives "d.x/f.ini", while
  // "d/f.txt" gives "d/f.ini".
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return path + ext;
  return path.substr(0, dot) + ext;
}

}  // namespace quorva
