#pragma once
// The exchange a station is expected to send, proposed while its call is typed
// and for every spot: what it sent in an earlier contact, its zone or
// continent from the country list, or its entry in the domestic list.
#include <string>
#include <string_view>
#include <vector>

#include "engine/scoring_context.h"

namespace quorva {

// The proposal for Call under the selected contest; empty when the contest
// proposes nothing. Full false asks only for what the country list knows (the
// CQ zone of the CQ WW DX contests). The earlier exchange is the one of the
// first contact with exactly this call in the log that a team station has not
// deleted, so every caller (entry windows, spots) gets the answer for its own
// call. Reads the log, the lists and the station; changes only the log index.
std::string GuessExchange(const ScoringContext& c, const std::string& Call, bool Full);

// Whether a row of the prediction names the contest (an empty Name counts as
// the 160-metre contest's).
bool HasGuessRow(std::string_view name);
// Contest Names listed in more than one row (none when the table is sound).
const std::vector<std::string_view>& GuessDuplicates();

}  // namespace quorva
