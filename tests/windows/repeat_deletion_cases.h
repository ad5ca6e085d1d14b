#pragma once
// The contests in which a deletion that ends a repeat is tried on each road:
// one of two multipliers and one of one, with the score left afterwards of
// K1ABC 20m "05", its repeat, and JA1AA 20m "25", the first K1ABC deleted.
#include <cstdint>
#include <string_view>

#include "engine/contest_names.h"

namespace quorva::test {

struct RepeatDeletionCase {
  std::string_view contest;
  int32_t multCount;
  const char* own;
  const char* country;
  const char* score;
};

inline constexpr RepeatDeletionCase kRepeatDeletionCases[] = {
    {kCqWwDxCw, 2, "DL1ABC", "DL", "24"},  // (3 + 3) points x K, JA, zones 05 and 25
    {kYoDx, 1, "YO3ABC", "YO", "32"},      // (8 + 8) points x K, JA
};

}  // namespace quorva::test
