#pragma once
// The claimed score from the running totals.
#include <cstdint>

#include "engine/scoring_context.h"

namespace quorva {

// Points times multipliers for most contests; a formula of its own for a few.
// The distinct-call count that two formulas use is computed from the log.
int32_t CalcScore(const ScoringContext& c);

}  // namespace quorva
