#pragma once
// Locale-free number texts: "." is always the decimal separator, parsing is
// strict (the whole text must be the number).
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace quorva {

std::string IntToStr(long long v);
// General format with at most 15 significant digits, as the day counts of
// record identifiers are written ("46001.523456713", "14025000", "0.5").
std::string FloatToStr(double v);
// Fixed format with the given number of decimals ("14025.0").
std::string FormatFixed(double v, int decimals);

// Optional sign then decimal digits only; nullopt on anything else or overflow.
std::optional<int32_t> StrToIntStrict(std::string_view s);
std::optional<int64_t> StrToInt64Strict(std::string_view s);
// Decimal number with "." (optional sign, fraction and exponent); nullopt otherwise.
std::optional<double> StrToFloatStrict(std::string_view s);
int32_t StrToIntDef(std::string_view s, int32_t def);

}  // namespace quorva
