/*
 * Switches on TCP keep-alive for a connected socket and sets its idle time, probe interval, probe
 * count and user timeout from DeadLinkTimers, so a peer that vanished silently gets dropped.
 */
#include "net/dead_link.h"

#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>

namespace quorva {

bool SetDeadLinkTimers(intptr_t descriptor, const DeadLinkTimers& t) {
  const int fd = static_cast<int>(descriptor);
  const int on = 1;
  const unsigned userTimeout = static_cast<unsigned>(t.userTimeoutMs);
  // Stops at the first refused option; the ones set before it stay set.
  return ::setsockopt(fd, SOL_SOCKET, SO_KEEPALIVE, &on, sizeof on) == 0 &&
         ::setsockopt(fd, IPPROTO_TCP, TCP_KEEPIDLE, &t.idleSeconds, sizeof t.idleSeconds) == 0 &&
         ::setsockopt(fd, IPPROTO_TCP, TCP_KEEPINTVL, &t.intervalSeconds, sizeof t.intervalSeconds) == 0 &&
         ::setsockopt(fd, IPPROTO_TCP, TCP_KEEPCNT, &t.probes, sizeof t.probes) == 0 &&
         ::setsockopt(fd, IPPROTO_TCP, TCP_USER_TIMEOUT, &userTimeout, sizeof userTimeout) == 0;
}

}  // namespace quorva
