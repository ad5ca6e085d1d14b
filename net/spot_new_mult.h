#pragma once
// Whether working a spotted station now would bring a multiplier not yet
// worked on the spot's band and mode. Reads the log, the contest and its
// multiplier lists (and brings their name indexes up to date): callers run it
// on the GUI thread, where those change.
#include <string>
#include <vector>

#include "engine/clock.h"
#include "engine/mult_rules.h"
#include "engine/scoring_context.h"

namespace quorva {

// bands and modes: the lists of the entry window in use (in two-radio
// operation those of the current radio); a band or mode missing from them
// brings nothing.
bool IsSpotNewMult(const ScoringContext& c, const std::string& Call, const std::string& Band, const std::string& Mode,
                   const std::vector<std::string>& bands, const std::vector<std::string>& modes, TDateTime nowUtc,
                   MultRowFinder rows = FindMultRow);

}  // namespace quorva
