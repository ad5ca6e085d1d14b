/*
 * Checks the callsign helpers: splitting at a slash, the WPX prefix of a call with its portable
 * designators, the character position of the last digit, and the federal district number decided
 * by the digits of a call.
 */
#include "engine/callsign.h"

#include <gtest/gtest.h>

namespace quorva {
namespace {

// The result is 2 when the part before the first slash is the shorter one; that part then becomes
// the other part, as with "VE/K1ABC" and "/K1ABC". Otherwise the result is 1 and the first part is
// the main call, ties included ("AB/CD"). With no slash the result is 0.
TEST(SplitPortableCall, SplitsAtTheFirstSlash) {
  struct Case {
    const char* call;
    int result;
    const char* main;
    const char* other;
  };
  const Case cases[] = {
      {"K1ABC", 0, "K1ABC", ""},  {"K1ABC/QRP", 1, "K1ABC", "QRP"}, {"VE/K1ABC", 2, "K1ABC", "VE"},
      {"AB/CD", 1, "AB", "CD"},   {"K1ABC/4/P", 1, "K1ABC", "4/P"}, {"", 0, "", ""},
      {"/K1ABC", 2, "K1ABC", ""}, {"K1ABC/", 1, "K1ABC", ""},
  };
  for (const Case& c : cases) {
    std::string mainCall = "junk", other = "junk";
    EXPECT_EQ(SplitPortableCall(c.call, mainCall, other), c.result) << c.call;
    EXPECT_EQ(mainCall, c.main) << c.call;
    EXPECT_EQ(other, c.other) << c.call;
  }
}

TEST(WPXPrefix, FollowsTheDesignatorRules) {
  // A digit designator replaces the call's digit (K1ABC/4 gives K4). A prefix without a digit gets
  // "0" (DL/K1ABC gives DL0). Suffixes such as P, MM, QRP or LGH keep the call's own prefix.
  const std::pair<const char*, const char*> cases[] = {
      {"UA3ABC", "UA3"},
      {"2E0ABC", "2E0"},
      {"N8XYZ", "N8"},
      {"K1ABC/4", "K4"},
      {"DL1ABC/1", "DL1"},
      {"DL/K1ABC", "DL0"},
      {"VP2E/K1ABC", "VP2"},
      {"K1ABC/KH6", "KH6"},
      {"K1ABC/VE", "VE0"},
      {"K1ABC/P", "K1"},
      {"K1ABC/MM", "K1"},
      {"K1ABC/M", "K1"},
      {"K1ABC/A", "K1"},
      {"K1ABC/AM", "K1"},
      {"K1ABC/QRP", "K1"},
      {"K1ABC/LGH", "K1"},
      {"ABCD", "ABCD0"},
      {"", ""},
      {"AB/4", "4"},
      {"4X4ABC", "4X4"},
      {"3DA0XYZ", "3DA0"},
      {"W1AW/9A", "9A0"},
      {"9A/K1ABC", "9A0"},
      {"K1ABC/W4", "W40"},
      // A slash at either end is still being typed: the call alone counts.
      {"K1ABC/", "K1"},
      {"/K1ABC", "K1"},
  };
  for (const auto& [call, prefix] : cases) EXPECT_EQ(WPXPrefix(call), prefix) << call;
}

// The position is 1-based and counted in characters: "ЖЖ9" gives 3 although the 9 is the fifth
// byte. No digit gives 0.
TEST(LastDigitPos, CountsCharacters) {
  EXPECT_EQ(LastDigitPos("UA3ABC"), 3);
  EXPECT_EQ(LastDigitPos("ABC"), 0);
  EXPECT_EQ(LastDigitPos("ЖЖ9"), 3);
  EXPECT_EQ(LastDigitPos(""), 0);
}

// 255 means no district could be decided. For example, "R4A1B" passes the 4, and the 1 then
// decides 3, as it does for "UA1AAA".
TEST(FederalDistrictOfCall, DecidesByTheFirstDigitThatDecides) {
  const std::pair<const char*, int> cases[] = {
      {"UA1AAA", 3},
      {"RA3TT", 2},
      {"RA3AA", 6},
      {"UA9FF", 2},
      {"UA0AA", 4},
      {"UA4AA", 7},
      {"UA4HAA", 2},
      {"UA7AA", 255},
      {"ABCD", 255},
      {"UA0CA", 1},
      {"UA0EA", 255},
      {"RA2FA", 3},
      {"RA2AA", 6},
      {"RA5TA", 2},
      {"RA6EA", 8},
      {"RA6AA", 7},
      {"UA8XA", 3},
      {"UA9HA", 4},
      {"UA9AA", 5},
      {"UA9EA", 255},
      {"UA9", 255},
      {"", 255},
      // 4 and 7 leave the scan running: a later digit decides again.
      {"R4A1B", 3},
      {"R4B", 7},
      {"R7A3T", 2},
      {"R4A7C", 7},
  };
  for (const auto& [call, district] : cases) EXPECT_EQ(FederalDistrictOfCall(call), district) << call;
}

}  // namespace
}  // namespace quorva
