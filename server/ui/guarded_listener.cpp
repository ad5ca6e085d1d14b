#include "server/ui/guarded_listener.h"

#include <sys/socket.h>
#include <unistd.h>

#include <QSocketNotifier>
#include <cerrno>

namespace quorva {

GuardedListener::~GuardedListener() {
  Guard(false);
  for (int fd : pending_) ::close(fd);
}

void GuardedListener::Guard(bool on) {
  delete notifier_;
  notifier_ = nullptr;
  accepting_ = false;
  if (!on || !isListening()) return;
  // The library's own accepting stays paused for good.
  pauseAccepting();
  notifier_ = new QSocketNotifier(socketDescriptor(), QSocketNotifier::Read, this);
  connect(notifier_, &QSocketNotifier::activated, this, &GuardedListener::TakeWaiting);
  accepting_ = true;
}

void GuardedListener::SetAccepting(bool on) {
  accepting_ = on && notifier_;
  if (notifier_) notifier_->setEnabled(accepting_);
}

int GuardedListener::NextPendingDescriptor() { return pending_.isEmpty() ? -1 : pending_.takeFirst(); }

// One connection at a time, each handed to the owner before the next is
// taken, so that the owner can stop accepting in between.
void GuardedListener::TakeWaiting() {
  while (accepting_ && notifier_) {
    const int fd = ::accept4(static_cast<int>(socketDescriptor()), nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
    if (fd < 0) {
      if (errno == EINTR || errno == ECONNABORTED) continue;
      if (errno == EMFILE || errno == ENFILE || errno == ENOBUFS || errno == ENOMEM) {
        SetAccepting(false);
        emit outOfDescriptors();
      }
      return;  // EAGAIN: nothing waits
    }
    pending_.append(fd);
    emit newConnection();
  }
}

}  // namespace quorva
