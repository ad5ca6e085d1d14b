#pragma once
// Values derived from the text of a callsign alone, without the country list:
// the split at the slash of a portable call, the WPX prefix and the Russian
// federal district. Calls are taken upper case as typed; nothing here fails.
#include <cstdint>
#include <string>
#include <string_view>

namespace quorva {

// 0: no "/" (Main is the call). 1: a designator behind, as in K1ABC/P (Other is
// the designator). 2: a prefix in front, as in DL/K1ABC (Other is the prefix).
int SplitPortableCall(std::string_view call, std::string& mainCall, std::string& other);
// Position (1-based, in characters) of the last digit 0 to 9; 0 when none.
int LastDigitPos(std::string_view s);
// Prefix in the sense of the WPX contests; empty for an empty call.
std::string WPXPrefix(std::string_view call);

constexpr uint8_t kNoFederalDistrict = 255;
// Federal district 1 to 8 of a Russian call; kNoFederalDistrict when no rule applies.
uint8_t FederalDistrictOfCall(std::string_view call);

}  // namespace quorva
