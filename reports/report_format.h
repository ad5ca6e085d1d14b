#pragma once
// Column helpers for the text reports. Widths count characters, as the report
// columns are read by people and log checkers, not UTF-8 bytes. A text longer
// than its column is never cut.
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/clock.h"

namespace quorva::report {

// "%<w>s": right-aligned.
std::string R(std::string_view s, std::size_t width);
// "%-<w>s": left-aligned.
std::string L(std::string_view s, std::size_t width);
// "%<w>d" and "%-<w>d".
std::string R(long long v, std::size_t width);
std::string L(long long v, std::size_t width);
// "%<w>.<p>d": at least p digits, zero-filled, sign in front.
std::string ZeroPadded(long long v, std::size_t digits, std::size_t width);
// A whole number of hundredths written with two decimals ("%.2f" of v / 100),
// exact and free of the locale.
std::string Hundredths(long long v);
// Decimal text, or empty for 0.
std::string EmptyWhenZero(long long v);
// "mm-dd-yyyy" and "yyyy-mm-dd".
std::string DateMDY(TDateTime d);
std::string DateYMD(TDateTime d);

// The program label of the About box, shown in report footers and headers.
inline constexpr std::string_view kProgramLabel = "Quorva v.1.0";
inline constexpr std::string_view kCrLf = "\r\n";

}  // namespace quorva::report
