#pragma once
// The duplicate rules of the log check: which earlier contacts make a new one
// a repeat, and the continent restriction; and the sent-exchange text that a
// serial from the team server becomes.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scoring_context.h"

namespace quorva {

// Lines of the parameter list, in this order.
enum DupeParam { kDupeCall = 0, kDupeBand, kDupeMode, kDupeTime, kDupeWindowStart, kDupeWindowEnd, kDupeConts };

// Rule codes (the low 7 bits count):
//  0 same call and band        1 same call and mode        2 always
//  3 continent not in line 6   5 same call and band in the window
//  6 same call, band and mode in the window
//  7 same call, band and mode  8 same call
// Returns 1 when the contact is not allowed. A list that lacks a line the
// rule reads gives 1. Contacts deleted by a team station match nothing; only
// the first `before` records of the log are looked at.
uint8_t CheckDupeRule(const ScoringContext& c, uint8_t Code, const std::vector<std::string>& Params,
                      std::size_t before = static_cast<std::size_t>(-1));

// Sets SentField to the text to send for a serial from the team server; does
// nothing (false) unless the contest sends serials.
bool SetSentExchange(const TContest& CurrentContest, const TStationCFG& StationCFG, std::string_view Serial,
                     std::string& SentField);

}  // namespace quorva
