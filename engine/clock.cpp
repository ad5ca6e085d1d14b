/*
 * Converts between the day-count TDateTime, civil dates and Unix milliseconds, and supplies the
 * UTC clock. Conversions go through days since 1970-01-01 and are shifted by kEpochShift. UtcClock
 * returns the clock set by SetUtcClock, or a static SystemClock when none is set.
 */
#include "engine/clock.h"

#include <chrono>
#include <cmath>

namespace quorva {
namespace {

// Days from 1970-01-01 for a civil date (proleptic Gregorian).
int64_t DaysFromCivil(int64_t y, unsigned m, unsigned d) {
  // The year is taken to start in March, so the leap day is the last day of its year. Eras are
  // 400-year cycles of 146097 days, and 719468 moves the count from 0000-03-01 to 1970-01-01; for
  // example, 2000-01-01 gives 10957.
  y -= m <= 2;
  const int64_t era = (y >= 0 ? y : y - 399) / 400;
  const unsigned yoe = static_cast<unsigned>(y - era * 400);
  const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + static_cast<int64_t>(doe) - 719468;
}

void CivilFromDays(int64_t z, int& y, int& m, int& d) {
  z += 719468;
  const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const unsigned doe = static_cast<unsigned>(z - era * 146097);
  const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const int64_t yy = static_cast<int64_t>(yoe) + era * 400;
  const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const unsigned mp = (5 * doy + 2) / 153;
  d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  y = static_cast<int>(yy + (m <= 2));
}

constexpr int64_t kEpochShift = 25569;  // days from 1899-12-30 to 1970-01-01
constexpr double kMsPerDay = 86400000.0;

Clock* g_clock = nullptr;

}  // namespace

TDateTime EncodeDateTime(int year, int month, int day, int hour, int minute, int second, int millisecond) {
  // For example, 2000-01-01 12:00 gives 10957 + 25569 + 0.5 = 36526.5.
  int64_t days = DaysFromCivil(year, static_cast<unsigned>(month), static_cast<unsigned>(day)) + kEpochShift;
  double frac = (((hour * 60.0 + minute) * 60.0 + second) * 1000.0 + millisecond) / kMsPerDay;
  return static_cast<double>(days) + frac;
}

DateTimeParts DecodeDateTime(TDateTime t) {
  DateTimeParts p;
  // Values that are not finite, or lie beyond 3e6 days, give the default parts, 1899-12-30 00:00.
  if (!std::isfinite(t) || std::fabs(t) > 3.0e6) return p;
  // The value is rounded to whole milliseconds first, so a fraction just short of midnight rolls
  // over into the next day.
  int64_t ms = std::llround(t * kMsPerDay);
  // Division truncates toward zero. So -1.25 gives day -1 with rest -21600000, negated to 06:00,
  // which is 1899-12-29 06:00; -0.25 stays on day 0, giving 1899-12-30 06:00.
  int64_t days = ms / 86400000;
  int64_t rest = ms % 86400000;
  if (rest < 0) {
    // Negative day counts carry the time of day as a positive fraction.
    rest = -rest;
  }
  CivilFromDays(days - kEpochShift, p.Year, p.Month, p.Day);
  p.Hour = static_cast<int>(rest / 3600000);
  p.Minute = static_cast<int>(rest / 60000 % 60);
  p.Second = static_cast<int>(rest / 1000 % 60);
  p.MilliSecond = static_cast<int>(rest % 1000);
  return p;
}

TDateTime UnixMsToDateTime(int64_t ms) { return static_cast<double>(ms) / kMsPerDay + kEpochShift; }

int64_t DateTimeToUnixMs(TDateTime t) { return std::llround((t - kEpochShift) * kMsPerDay); }

TDateTime SystemClock::NowUtc() const {
  using namespace std::chrono;
  auto ms = duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
  return UnixMsToDateTime(ms);
}

Clock& UtcClock() {
  static SystemClock system;
  // The clock that was set is held by pointer, not owned, so it must outlive every call made while
  // it is set.
  return g_clock ? *g_clock : system;
}

void SetUtcClock(Clock* clock) { g_clock = clock; }

}  // namespace quorva
