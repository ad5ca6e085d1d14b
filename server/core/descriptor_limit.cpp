/*
 * Raises the open-file limit and keeps a reserve of descriptors open on /dev/null. Hold opens up
 * to count_ of them and keeps them only if room_ more can still be opened; otherwise it gives all
 * of them back. Starved tests this by opening and at once closing probes.
 */
#include "server/core/descriptor_limit.h"

#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>

namespace quorva {

uint64_t RaiseDescriptorLimit() {
  rlimit lim{};
  if (::getrlimit(RLIMIT_NOFILE, &lim) != 0) return 0;
  if (lim.rlim_cur != lim.rlim_max) {
    rlimit raised = lim;
    raised.rlim_cur = lim.rlim_max;
    // If raising fails, the old soft limit is reported.
    if (::setrlimit(RLIMIT_NOFILE, &raised) == 0) lim = raised;
  }
  // An unlimited limit is reported as the largest uint64_t.
  return lim.rlim_cur == RLIM_INFINITY ? UINT64_MAX : static_cast<uint64_t>(lim.rlim_cur);
}

}  // namespace quorva

namespace quorva {

bool DescriptorReserve::Hold() {
  while (static_cast<int>(fds_.size()) < count_) {
    const int fd = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
    if (fd < 0) break;
    fds_.push_back(fd);
  }
  if (Held() && !Starved()) return true;
  Release();
  return false;
}

void DescriptorReserve::Release() {
  for (int fd : fds_) ::close(fd);
  fds_.clear();
}

bool DescriptorReserve::Starved() const {
  int probe[16];
  // The probe array caps the test at 16, so a larger room is checked as 16.
  const int want = room_ < 16 ? room_ : 16;
  int got = 0;
  for (; got < want; ++got) {
    probe[got] = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
    if (probe[got] < 0) break;
  }
  for (int i = 0; i < got; ++i) ::close(probe[i]);
  return got < want;
}

}  // namespace quorva
