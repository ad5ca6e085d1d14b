#pragma once
// The team serial counter: the next free serial number, recomputed from the
// server's log under the rule of the contest the operator picked.
#include <algorithm>
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>

#include "engine/qso_record.h"

namespace quorva {

// Decimal, at least three digits with zeros in front ("007", "1000").
std::string SerialCounterText(int32_t counter);
// The serial text that the contest's rule takes from a sent exchange.
std::string SerialTextOfExchange(std::string_view contestName, std::string_view sentExch);
// The serial one contact counts with: -1 when deleted or no number.
int32_t SerialForCounter(int32_t points, std::string_view sentExch, std::string_view contestName);
inline int32_t SerialForCounter(const TQSOData& q, std::string_view contestName) {
  return SerialForCounter(q.Points, q.SentExch, contestName);
}
// The counter once a serial is taken: the next one. The largest serial a
// record can hold would overflow it and stays.
inline int32_t CounterAfter(int32_t serial) {
  return serial == std::numeric_limits<int32_t>::max() ? serial : serial + 1;
}
// One more than the largest serial among the contacts not deleted (0 and up).
template <typename Log>
int32_t CalcSerialCounter(const Log& log, std::string_view contestName) {
  int32_t counter = 0;
  for (const TQSOData& q : log) counter = std::max(counter, SerialForCounter(q, contestName));
  return CounterAfter(counter);
}

}  // namespace quorva
