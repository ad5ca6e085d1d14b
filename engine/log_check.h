#pragma once
// The log check: whether a call may be logged now on a band and mode under the
// selected contest's rules, and the default signal report of a mode.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/clock.h"
#include "engine/contest_restriction.h"
#include "engine/scoring_context.h"

namespace quorva {


// 0 valid, 1 duplicate, 2 wrong country, 3 wrong continent. Time is the
// contact's time (only the time of day is read). Reads the log through its
// call index, which it brings up to date: a worker thread calls it under the
// same lock as the changes of the log.
uint8_t CheckQSO(const ScoringContext& c, const std::string& Call, const std::string& Band, const std::string& Mode,
                 TDateTime Time);

// The log check of a logged contact (its own call, band, mode and time of
// day) against the first `before` records of the log only: what the check
// said when it was logged after them.
uint8_t CheckLoggedQSO(const ScoringContext& c, const TQSOData& q, std::size_t before);
// Whether that check calls it a repeat.
bool LoggedAsRepeat(const ScoringContext& c, const TQSOData& q, std::size_t before);

// "599", "59" or empty.
std::string DefaultRST(std::string_view Mode);

// Logged calls that contain Fragment, sorted without regard to letter case and
// each once; the ones the log check rejects now are added to DupeList.
std::vector<std::string> PartialDupeList(const ScoringContext& c, std::string_view Fragment, const std::string& Band,
                                         const std::string& Mode, std::vector<std::string>& DupeList, TDateTime Now);

}  // namespace quorva
