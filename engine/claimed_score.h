#pragma once
// The claimed score from the running totals.
#include <cstdint>
#include <string_view>

#include "engine/scoring_context.h"

namespace quorva {

// Points times multipliers for most contests; a formula of its own for a few.
// The distinct-call count that two formulas use is computed from the log,
// without the contacts a team station deleted.
int64_t CalcScore(const ScoringContext& c);

// The contests whose points are counted in hundredths (the three Russian cups):
// their point totals and claimed scores are shown divided by 100.
bool PointsInHundredths(std::string_view contestName);

}  // namespace quorva
