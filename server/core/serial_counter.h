#pragma once
// The team serial counter: the next free serial number, recomputed from the
// server's log under the rule of the contest the operator picked.
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/qso_record.h"

namespace quorva {

// Decimal, at least three digits with zeros in front ("007", "1000").
std::string SerialCounterText(int32_t counter);
// The serial text that the contest's rule takes from a sent exchange.
std::string SerialTextOfExchange(std::string_view contestName, std::string_view sentExch);
// One more than the largest serial among the contacts not deleted (0 and up).
int32_t CalcSerialCounter(const TQSODataArr& log, std::string_view contestName);

}  // namespace quorva
