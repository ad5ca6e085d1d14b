#pragma once
// One quorvadesk per working directory. Two programs on one log each rewrite
// the file from their own memory and lose the other's contacts, so the second
// one must not start. The lock is an flock on a file in the directory: the
// system drops it when the holder ends, also after a crash, so a stale file
// never keeps the program out.
#include <string>

namespace quorva {

inline constexpr const char* kInstanceLockFile = "quorva.lock";

class InstanceLock {
 public:
  // Takes the lock of dir; Held() tells whether it was had.
  explicit InstanceLock(const std::string& dir);
  ~InstanceLock();
  InstanceLock(const InstanceLock&) = delete;
  InstanceLock& operator=(const InstanceLock&) = delete;

  bool Held() const { return fd_ >= 0; }
  // Why the lock was not had: another program holds it (Busy), or the file
  // could not be made (the error text then says why).
  bool Busy() const { return busy_; }
  const std::string& Error() const { return error_; }
  // The process id the holder wrote into the file; 0 when unknown.
  long HolderPid() const { return holderPid_; }

 private:
  int fd_ = -1;
  bool busy_ = false;
  long holderPid_ = 0;
  std::string error_;
};

}  // namespace quorva
