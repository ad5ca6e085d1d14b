#pragma once
// How soon a TCP link that died without a word (a PC that lost power, a cable
// pulled, a network down for long) is noticed by the side that waits on it.
#include <cstdint>

namespace quorva {

// Keep-alive probes while the link is idle, and a limit on how long sent
// bytes may stay unacknowledged while it is busy.
struct DeadLinkTimers {
  int idleSeconds = 10;      // quiet this long: the first probe
  int intervalSeconds = 5;   // between probes
  int probes = 3;            // unanswered probes that end it
  int userTimeoutMs = 25000; // unacknowledged data this long ends it
};

// Sets the timers on a connected TCP socket; false when the system refuses one.
bool SetDeadLinkTimers(intptr_t descriptor, const DeadLinkTimers& timers);

}  // namespace quorva
