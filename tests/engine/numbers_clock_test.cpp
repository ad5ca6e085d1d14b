/*
 * Checks that number formatting and strict parsing do not depend on the C locale, and that the
 * date-time type counts days with fractions of a day. It also checks that a fixed clock can stand
 * in for the UTC clock and be removed again.
 */
#include <gtest/gtest.h>

#include <clocale>

#include "engine/clock.h"
#include "engine/numbers.h"

using namespace quorva;

TEST(Numbers, FormattingIgnoresTheLocale) {
  // The string that setlocale returns may be overwritten by the next call, so it is copied before
  // the locale changes.
  const char* prev = std::setlocale(LC_NUMERIC, nullptr);
  std::string saved = prev ? prev : "C";
  // A locale with a decimal comma, when the machine has one.
  std::setlocale(LC_NUMERIC, "de_DE.UTF-8");
  // Output keeps the dot even when the locale uses a decimal comma; if that locale is missing,
  // setlocale fails and the test runs in the old locale.
  EXPECT_EQ(FloatToStr(46001.523456713), "46001.523456713");
  // The exact tie 14025.25 comes out as 14025.2 at one decimal.
  EXPECT_EQ(FormatFixed(14025.25, 1), "14025.2");
  EXPECT_EQ(StrToFloatStrict("14.025").value_or(0), 14.025);
  std::setlocale(LC_NUMERIC, saved.c_str());
}

TEST(Numbers, GeneralFormatHasFifteenSignificantDigits) {
  EXPECT_EQ(FloatToStr(14025000), "14025000");
  EXPECT_EQ(FloatToStr(0.5), "0.5");
  // One third shows fifteen threes; 14025000 and 0.5 show no padding or exponent.
  EXPECT_EQ(FloatToStr(1.0 / 3.0), "0.333333333333333");
}

TEST(Numbers, StrictParsersRejectAnythingButANumber) {
  struct Case {
    const char* text;
    std::optional<int32_t> value;
  } cases[] = {{"123", 123}, {"-7", -7}, {"+7", 7}, {"007", 7}, {"", std::nullopt}, {" 1", std::nullopt},
               {"1 ", std::nullopt}, {"12a", std::nullopt}, {"2147483648", std::nullopt}, {"+-1", std::nullopt}};
  for (auto& c : cases) EXPECT_EQ(StrToIntStrict(c.text), c.value) << c.text;
  // Words for special values and a comma decimal are rejected, while an exponent such as "-1.5e3"
  // is read as -1500.
  EXPECT_FALSE(StrToFloatStrict("nan").has_value());
  EXPECT_FALSE(StrToFloatStrict("inf").has_value());
  EXPECT_FALSE(StrToFloatStrict("1,5").has_value());
  EXPECT_EQ(StrToFloatStrict("-1.5e3").value_or(0), -1500.0);
}

TEST(Clock, DayCountsMatchTheCalendar) {
  // Day 0 is the epoch of the count; 2026-12-12 18:30:15.250 must decode back to the same parts
  // down to the millisecond.
  EXPECT_EQ(EncodeDateTime(1899, 12, 30), 0.0);
  EXPECT_EQ(EncodeDateTime(2025, 12, 9), 46000.0);
  TDateTime t = EncodeDateTime(2026, 12, 12, 18, 30, 15, 250);
  DateTimeParts p = DecodeDateTime(t);
  EXPECT_EQ(p.Year, 2026);
  EXPECT_EQ(p.Month, 12);
  EXPECT_EQ(p.Day, 12);
  EXPECT_EQ(p.Hour, 18);
  EXPECT_EQ(p.Minute, 30);
  EXPECT_EQ(p.Second, 15);
  EXPECT_EQ(p.MilliSecond, 250);
  // Unix time 0 falls 25569 days after that epoch.
  EXPECT_EQ(UnixMsToDateTime(0), 25569.0);
}

TEST(Clock, TestsCanSetTheTime) {
  FixedClock fixed(46001.5);
  SetUtcClock(&fixed);
  EXPECT_EQ(UtcClock().NowUtc(), 46001.5);
  // Passing nullptr restores a real clock, whose time is later than day 46000; without the reset
  // the fixed time would reach other tests.
  SetUtcClock(nullptr);
  EXPECT_GT(UtcClock().NowUtc(), 46000.0);
}
