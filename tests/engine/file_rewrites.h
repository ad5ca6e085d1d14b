#pragma once
// Counts how often files of a directory are written anew (closed after a
// write, or renamed into place as an atomic rewrite does), by name.
#include <sys/inotify.h>
#include <unistd.h>

#include <map>
#include <string>
#include <string_view>

namespace quorva::test {

class FileRewrites {
 public:
  explicit FileRewrites(const std::string& dir) : fd_(::inotify_init1(IN_NONBLOCK | IN_CLOEXEC)) {
    if (fd_ >= 0) ::inotify_add_watch(fd_, dir.c_str(), IN_MOVED_TO | IN_CLOSE_WRITE);
  }
  ~FileRewrites() {
    if (fd_ >= 0) ::close(fd_);
  }
  FileRewrites(const FileRewrites&) = delete;
  FileRewrites& operator=(const FileRewrites&) = delete;

  bool Watching() const { return fd_ >= 0; }
  // Rewrites of the file named name since the last call; those of other files are passed over.
  int Take(std::string_view name) {
    const std::map<std::string, int> all = TakeAll();
    const auto it = all.find(std::string(name));
    return it == all.end() ? 0 : it->second;
  }
  // Rewrites of every file since the last call, by name.
  std::map<std::string, int> TakeAll() {
    std::map<std::string, int> n;
    alignas(inotify_event) char buf[8192];
    for (ssize_t got; (got = ::read(fd_, buf, sizeof buf)) > 0;)
      for (ssize_t at = 0; at < got;) {
        const auto* e = reinterpret_cast<const inotify_event*>(buf + at);
        if (e->len > 0) ++n[e->name];
        at += static_cast<ssize_t>(sizeof(inotify_event) + e->len);
      }
    return n;
  }

 private:
  int fd_;
};

}  // namespace quorva::test
