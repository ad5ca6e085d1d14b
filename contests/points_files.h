#pragma once
// The section points files of the Russian championships ("points.rus",
// "points.r0"): seven lines of seven integers, row i column j.
#include <string>
#include <string_view>

#include "engine/contest.h"

namespace quorva {

inline constexpr std::string_view kRusChampPointsFile = "points.rus";
inline constexpr std::string_view kR0ChampPointsFile = "points.r0";

// Reads the file from the start directory and, when all 49 values are sound,
// zeroes the whole table and puts them in its top-left corner. On failure the
// table is left untouched and error tells why.
bool LoadSectionPoints(std::string_view fileName, ScoringState& state, std::string& error);
// The same from text already read.
bool ParseSectionPoints(std::string_view text, std::string_view fileName, ScoringState& state, std::string& error);

}  // namespace quorva
