#pragma once
// Whom a contest lets a station work at all: some contests accept only
// contacts between certain countries or continents. A contact outside them is
// logged but scores nothing, neither points nor multipliers.
#include <cstdint>
#include <string>

#include "engine/scoring_context.h"

namespace quorva {

// Codes of the log check.
inline constexpr uint8_t kQSOValid = 0;
inline constexpr uint8_t kQSODupe = 1;
inline constexpr uint8_t kQSOWrongCountry = 2;
inline constexpr uint8_t kQSOWrongContinent = 3;

// kQSOValid, kQSOWrongCountry or kQSOWrongContinent for a call under the
// selected contest (an empty Name counts as the 160-metre contest, as in the
// log check). Reads only the call, the own station and the reference lists,
// never the log, so a rebuild gives what the live commit gave.
uint8_t ContestRestriction(const ScoringContext& c, const std::string& Call);

}  // namespace quorva
