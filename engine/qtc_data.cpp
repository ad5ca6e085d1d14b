/*
 * Turns TDateTime values into the QTC file's "dd.mm.yyyy" and "hh:nn:ss" texts and parses such
 * texts back. Parsing trims the text, splits it on separators with SplitAny and checks each
 * field's digit count with Number. It then leaves day ranges to MakeDate and hour ranges to
 * ParseQTCTime. Any failing step gives nullopt.
 */
#include "engine/qtc_data.h"

#include <cmath>

#include "engine/codepoints.h"
#include "engine/numbers.h"
#include "engine/text_utils.h"

namespace quorva {
namespace {

// Empty fields are kept, so part counts stay exact: "1..2" gives "1", "", "2".
std::vector<std::string_view> SplitAny(std::string_view s, std::string_view seps) {
  std::vector<std::string_view> parts;
  std::size_t start = 0;
  for (std::size_t i = 0; i <= s.size(); ++i) {
    if (i == s.size() || seps.find(s[i]) != std::string_view::npos) {
      parts.push_back(s.substr(start, i - start));
      start = i + 1;
    }
  }
  return parts;
}

// Only the digits 0 to 9 pass, so a sign or a blank fails here whatever StrToIntStrict accepts.
std::optional<int> Number(std::string_view s, std::size_t minDigits, std::size_t maxDigits) {
  if (s.size() < minDigits || s.size() > maxDigits) return std::nullopt;
  for (char c : s)
    if (c < '0' || c > '9') return std::nullopt;
  auto v = StrToIntStrict(s);
  if (!v) return std::nullopt;
  return *v;
}

bool IsLeap(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

std::optional<TDateTime> MakeDate(std::optional<int> y, std::optional<int> m, std::optional<int> d, bool twoDigitYear) {
  if (!y || !m || !d) return std::nullopt;
  int year = *y;
  // Two-digit years pivot at 50: 49 gives 2049, 50 gives 1950.
  if (twoDigitYear) year += year < 50 ? 2000 : 1900;
  static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (year < 1 || year > 9999 || *m < 1 || *m > 12 || *d < 1) return std::nullopt;
  // 29 February passes only in leap years: 2000 passes, 1900 does not.
  int days = kDays[*m - 1] + (*m == 2 && IsLeap(year) ? 1 : 0);
  if (*d > days) return std::nullopt;
  return EncodeDateTime(year, *m, *d);
}

}  // namespace

std::string FormatQTCDate(TDateTime t) {
  DateTimeParts p = DecodeDateTime(t);
  return AddChar('0', IntToStr(p.Day), 2) + "." + AddChar('0', IntToStr(p.Month), 2) + "." +
         AddChar('0', IntToStr(p.Year), 4);
}

std::string FormatQTCTime(TDateTime t) {
  DateTimeParts p = DecodeDateTime(t);
  return AddChar('0', IntToStr(p.Hour), 2) + ":" + AddChar('0', IntToStr(p.Minute), 2) + ":" +
         AddChar('0', IntToStr(p.Second), 2);
}

std::optional<TDateTime> ParseQTCDate(std::string_view text) {
  std::string s = Trim(text);
  auto parts = SplitAny(s, "./-");
  if (parts.size() != 3) return std::nullopt;
  if (parts[0].size() == 4)  // yyyy-mm-dd
    return MakeDate(Number(parts[0], 4, 4), Number(parts[1], 1, 2), Number(parts[2], 1, 2), false);
  // A year of one or two characters needs exactly two digits, and a longer one needs four: "1.2.3"
  // and "1.2.123" both fail.
  bool twoDigitYear = parts[2].size() <= 2;
  return MakeDate(Number(parts[2], twoDigitYear ? 2 : 4, twoDigitYear ? 2 : 4), Number(parts[1], 1, 2),
                  Number(parts[0], 1, 2), twoDigitYear);
}

std::optional<TDateTime> ParseQTCTime(std::string_view text) {
  std::string s = Trim(text);
  auto parts = SplitAny(s, ":");
  if (parts.size() < 2 || parts.size() > 3) return std::nullopt;
  auto h = Number(parts[0], 1, 2);
  // Minutes need two digits: "9:05" parses, "9:5" does not.
  auto m = Number(parts[1], 2, 2);
  auto sec = parts.size() == 3 ? Number(parts[2], 2, 2) : std::optional<int>(0);
  if (!h || !m || !sec || *h > 23 || *m > 59 || *sec > 59) return std::nullopt;
  // The result is a fraction of a day: 12:00:00 gives 43200/86400 = 0.5.
  return (*h * 3600.0 + *m * 60.0 + *sec) / 86400.0;
}

}  // namespace quorva
