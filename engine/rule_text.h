#pragma once
// Small text tests shared by the per-contest rule tables. Positions are 1-based
// and count characters; comparisons are exact.
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>

#include "engine/codepoints.h"
#include "engine/numbers.h"
#include "engine/text_utils.h"

namespace quorva {

// The middle dot (byte 0xB7 on disk) that joins a country prefix and a
// domestic code in multiplier names such as K·CA.
inline constexpr std::string_view kMultDot = "\u00B7";

}  // namespace quorva

namespace quorva::rules {

// The text as a signed 32-bit integer: leading blanks and a sign are
// accepted, nothing may follow the digits.
inline std::optional<int32_t> ToInt(std::string_view s) {
  std::size_t a = 0;
  while (a < s.size() && static_cast<unsigned char>(s[a]) <= ' ') ++a;
  return StrToIntStrict(s.substr(a));
}
inline bool IsInt(std::string_view s) { return ToInt(s).has_value(); }

// Left-padded with "0" to n characters; a longer text stays whole.
inline std::string Pad(std::string_view s, int n) { return AddChar('0', s, n); }
// Padded when the whole text is an integer, else unchanged.
inline std::string PadIfInt(std::string_view s, int n) { return IsInt(s) ? Pad(s, n) : std::string(s); }
// A number in decimal, padded.
inline std::string PadNumber(long long v, int n) { return Pad(IntToStr(v), n); }

inline bool Starts(std::string_view s, std::string_view prefix) { return s.starts_with(prefix); }
inline bool OneOf(std::string_view s, std::initializer_list<std::string_view> set) {
  for (auto x : set)
    if (s == x) return true;
  return false;
}
inline bool StartsOneOf(std::string_view s, std::initializer_list<std::string_view> set) {
  for (auto x : set)
    if (s.starts_with(x)) return true;
  return false;
}
inline bool Contains(std::string_view s, std::string_view part) { return s.find(part) != std::string_view::npos; }

// Characters from..from+count-1; never reads past the end.
inline std::string Chars(std::string_view s, long long from, long long count) { return CpCopy(s, from, count); }
// Characters from position from to the end.
inline std::string From(std::string_view s, long long from) { return CpCopy(s, from, 1LL << 40); }
inline std::string Head(std::string_view s, long long n) { return CpCopy(s, 1, n); }
// All but the last n characters (empty when the text is not longer).
inline std::string AllButLast(std::string_view s, std::size_t n) {
  std::size_t len = CpLength(s);
  return len <= n ? std::string() : CpCopy(s, 1, static_cast<long long>(len - n));
}
// The last n characters (all of s when shorter).
inline std::string Last(std::string_view s, std::size_t n) { return CpRight(s, n); }
// Characters 3 and 4 of a call: its call-area pair.
inline std::string CallChars34(std::string_view call) { return CpCopy(call, 3, 2); }
// The letters A to Z or a to z at the end of the text (a county in a State text).
inline std::string TrailingLetters(std::string_view s) {
  std::size_t start = s.size();
  while (start > 0 && ((s[start - 1] >= 'A' && s[start - 1] <= 'Z') || (s[start - 1] >= 'a' && s[start - 1] <= 'z')))
    --start;
  return std::string(s.substr(start));
}

}  // namespace quorva::rules
