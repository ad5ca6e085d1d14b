#pragma once
// Upkeep of what older versions, other tools, team stations or a killed
// process leave behind: records without their country prefix, temporary files
// of writes cut short, country lists cut short, and the different calls the
// statistics window shows.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scoring_context.h"

namespace quorva {

// A record without its country's prefix (from an older version, another tool
// or a team station that sends none) takes the prefix of its call's country,
// as a rescoring gives it, before its points or multipliers are derived from
// it; true when it did.
bool FillRecordPrefix(const ScoringContext& c, TQSOData& q);

// The number the statistics window shows as its different calls: for the
// contests whose score counts them, the calls the score counts
// (CountDistinctCountedCalls), else CountDistinctCalls.
int32_t ShownDistinctCalls(const ScoringContext& c);

// Removes from dir the temporary files that WriteFileAtomically and
// KeepFileCopy name "<file>.tmp~<process id>[.<count>]" and that a process
// killed in the middle of a write left behind: those of a process that no
// longer runs, and those with this process's id (for a call at start, before
// anything is written). Returns how many went.
std::size_t RemoveStaleTempFiles(const std::string& dir);

// The message that names a country list cut short.
inline constexpr std::string_view kCountryListCutShort =
    "The country list ends cut short, its last country may be missing or incomplete:";
// Whether the lines of a country list end before the terminating ";" of its
// last entity (a file cut short, or cut in the middle of a line), so that its
// last entity may be missing. A text without any line is not cut short.
bool CountryLinesCutShort(const std::vector<std::string>& lines);
// The same for a Windows-1251 file; false when it cannot be read.
bool CountryFileCutShort(const std::string& path);

}  // namespace quorva
