/*
 * Cuts DX-cluster spot lines into fields at fixed character columns with CpCopy, trims and
 * converts them with the strict number readers, and gathers them into a ClusterSpotLine. Both
 * parsers require a positive frequency and a valid time of day; the SH/DX parser also reads a date
 * when the month text is one of kMonths.
 */
#include "net/cluster_lines.h"

#include <array>

#include "engine/band_mode.h"
#include "engine/codepage.h"
#include "engine/codepoints.h"
#include "engine/numbers.h"

namespace quorva {
namespace {

constexpr std::array<std::string_view, 12> kMonths = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                      "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

std::optional<int32_t> IntAt(std::string_view line, long long pos, long long count) {
  return StrToIntStrict(Trim(CpCopy(line, pos, count)));
}

std::optional<TDateTime> TimeOfDay(std::string_view line, long long hourPos, long long minutePos) {
  const auto hour = IntAt(line, hourPos, 2);
  const auto minute = IntAt(line, minutePos, 2);
  if (!hour || !minute || *hour < 0 || *hour > 23 || *minute < 0 || *minute > 59) return std::nullopt;
  // A time of day is a fraction of a day: 14:30 gives (840 + 30) / 1440, about 0.6042.
  return (*hour * 60.0 + *minute) / 1440.0;
}

bool LeapYear(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

bool ValidDate(int year, int month, int day) {
  static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1) return false;
  // February gets a 29th day only when LeapYear holds: years divisible by 4 but not by 100, or
  // divisible by 400.
  return day <= kDays[month - 1] + (month == 2 && LeapYear(year) ? 1 : 0);
}

std::string WithoutColons(std::string s) {
  std::erase(s, ':');
  return s;
}

}  // namespace

std::string DxDeCall(std::string_view line) { return Trim(CpCopy(line, 27, 12)); }

std::optional<ClusterSpotLine> ParseDxDeLine(std::string_view line) {
  ClusterSpotLine s;
  s.FreqText = CpCopy(line, 16, 9);
  const auto hz = StrToFreqHz(s.FreqText);
  const auto time = TimeOfDay(line, 71, 73);
  // No station transmits on zero or a negative frequency: no spot.
  if (!hz || *hz <= 0 || !time) return std::nullopt;
  s.FreqHz = *hz;
  s.SpotTime = *time;
  s.Call = DxDeCall(line);
  // Every colon within the ten characters is dropped from the spotter.
  s.Spotter = WithoutColons(CpCopy(line, 7, 10));
  s.Comment = CpCopy(line, 40, 28);
  return s;
}

std::optional<ClusterSpotLine> ParseShDxLine(std::string_view line) {
  ClusterSpotLine s;
  s.FreqText = CpCopy(line, 1, 8);
  const auto hz = StrToFreqHz(s.FreqText);
  const auto time = TimeOfDay(line, 35, 37);
  if (!hz || *hz <= 0 || !time) return std::nullopt;
  s.FreqHz = *hz;
  s.SpotTime = *time;
  s.Call = Trim(CpCopy(line, 11, 11));
  s.Comment = CpCopy(line, 42, 28);
  s.Spotter = CpCopy(line, 71, 12);
  const std::string month = CpCopy(line, 26, 3);
  // The index m plus one is the calendar month handed to ValidDate and EncodeDateTime.
  for (std::size_t m = 0; m < kMonths.size(); ++m) {
    if (month != kMonths[m]) continue;
    const auto day = IntAt(line, 23, 2);
    const auto year = IntAt(line, 30, 4);
    if (!day || !year || !ValidDate(*year, static_cast<int>(m) + 1, *day)) return std::nullopt;
    s.SpotDate = EncodeDateTime(*year, static_cast<int>(m) + 1, *day);
    break;
  }
  return s;
}

bool IsDxDeLine(std::string_view line) { return AnsiUpperCase(CpCopy(line, 1, 5)) == "DX DE"; }

bool IsShDxReplyLine(std::string_view line) {
  if (AnsiUpperCase(CpAt(line, 39)) != "Z") return false;
  // Blanks are trimmed so that a number padded with blanks in the first six columns still reads as
  // an integer.
  return StrToIntStrict(Trim(AnsiUpperCase(CpCopy(line, 1, 6)))).has_value();
}

std::string BandMapSpotter(std::string_view line) {
  const long long colon = static_cast<long long>(CpPos(":", line));
  // The count is the colon's position minus 7, so the copy runs from column 7 to just before the
  // colon.
  return Trim(CpCopy(line, 7, colon - 7));
}

// A frequency text that cannot be read gives 0 rather than no value.
int32_t BandMapFreqHz(std::string_view freqText) { return StrToFreqHz(freqText).value_or(0); }

}  // namespace quorva
