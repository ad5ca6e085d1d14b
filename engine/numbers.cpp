/*
 * Converts numbers to text and back without locale, using std::to_chars and std::from_chars. Each
 * parser takes the whole string or nothing, returning nullopt on empty text, leftover characters
 * or overflow. A single leading '+' is allowed, but "+-" is refused.
 */
#include "engine/numbers.h"

#include <charconv>
#include <cmath>
#include <cstdio>

namespace quorva {

std::string IntToStr(long long v) {
  char buf[32];
  auto r = std::to_chars(buf, buf + sizeof buf, v);
  return std::string(buf, r.ptr);
}

std::string FloatToStr(double v) {
  if (std::isnan(v)) return "NAN";
  if (std::isinf(v)) return v > 0 ? "INF" : "-INF";
  char buf[64];
  // Fifteen significant digits in general form, so 0.1 prints as "0.1" rather than its full binary
  // expansion.
  auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::general, 15);
  return std::string(buf, r.ptr);
}

std::string FormatFixed(double v, int decimals) {
  if (!std::isfinite(v)) return FloatToStr(v);
  char buf[400];
  auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed, decimals);
  // When the digits don't fit in buf, to_chars reports an error and the general form is returned
  // instead.
  if (r.ec != std::errc()) return FloatToStr(v);
  return std::string(buf, r.ptr);
}

namespace {
template <typename T>
std::optional<T> ParseInt(std::string_view s) {
  // from_chars refuses a leading '+', so it is stripped first. The check after it stops "+-5" from
  // becoming "-5".
  if (!s.empty() && s.front() == '+') {
    s.remove_prefix(1);
    if (!s.empty() && s.front() == '-') return std::nullopt;
  }
  if (s.empty()) return std::nullopt;
  T v{};
  auto r = std::from_chars(s.data(), s.data() + s.size(), v);
  // A partial parse such as "12a" fails here, as does a value outside T's range.
  if (r.ec != std::errc() || r.ptr != s.data() + s.size()) return std::nullopt;
  return v;
}
}  // namespace

std::optional<int32_t> StrToIntStrict(std::string_view s) { return ParseInt<int32_t>(s); }
std::optional<int64_t> StrToInt64Strict(std::string_view s) { return ParseInt<int64_t>(s); }

std::optional<double> StrToFloatStrict(std::string_view s) {
  if (!s.empty() && s.front() == '+') {
    s.remove_prefix(1);
    if (!s.empty() && s.front() == '-') return std::nullopt;
  }
  if (s.empty()) return std::nullopt;
  // from_chars also accepts "inf" and "nan"; a number here is digits only.
  for (char c : s)
    if (!((c >= '0' && c <= '9') || c == '.' || c == '-' || c == '+' || c == 'e' || c == 'E'))
      return std::nullopt;
  double v = 0;
  auto r = std::from_chars(s.data(), s.data() + s.size(), v, std::chars_format::general);
  if (r.ec != std::errc() || r.ptr != s.data() + s.size()) return std::nullopt;
  return v;
}

// For example, "abc" and "99999999999" both give def.
int32_t StrToIntDef(std::string_view s, int32_t def) { return StrToIntStrict(s).value_or(def); }

}  // namespace quorva
