/*
 * Checks the date and time texts of QTC groups. Formatting gives "dd.mm.yyyy" and "hh:nn:ss", and
 * parsing reads these back. Other separators, two-digit years and surrounding blanks are also
 * accepted, while impossible or malformed values come back empty.
 */
#include "engine/qtc_data.h"

#include <gtest/gtest.h>

namespace quorva {
namespace {

TEST(QtcData, DateAndTimeTextsRoundTrip) {
  TDateTime t = EncodeDateTime(2026, 3, 7, 9, 5, 12);
  EXPECT_EQ(FormatQTCDate(t), "07.03.2026");
  EXPECT_EQ(FormatQTCTime(t), "09:05:12");
  // ParseQTCDate yields only the day, so the round trip is compared with the date alone.
  EXPECT_EQ(ParseQTCDate(FormatQTCDate(t)), EncodeDateTime(2026, 3, 7));
  auto time = ParseQTCTime(FormatQTCTime(t));
  ASSERT_TRUE(time);
  DateTimeParts p = DecodeDateTime(*time);
  // Comparing seconds since midnight, rather than the raw fraction of a day, keeps rounding in
  // that fraction from failing the test.
  EXPECT_EQ(p.Hour * 3600 + p.Minute * 60 + p.Second, 9 * 3600 + 5 * 60 + 12);
}

TEST(QtcData, ReadsTheUsualDateAndTimeForms) {
  const std::pair<const char*, TDateTime> dates[] = {
      {"7.3.2026", EncodeDateTime(2026, 3, 7)},  {"07/03/2026", EncodeDateTime(2026, 3, 7)},
      {"2026-03-07", EncodeDateTime(2026, 3, 7)}, {"07.03.26", EncodeDateTime(2026, 3, 7)},
      {"29.02.2024", EncodeDateTime(2024, 2, 29)}, {" 01.01.1999 ", EncodeDateTime(1999, 1, 1)}};
  for (auto& [text, day] : dates) EXPECT_EQ(ParseQTCDate(text), day) << text;
  for (const char* bad : {"", "someday", "29.02.2025", "32.01.2026", "01.13.2026", "1.2", "01.02.2026.5", "aa.bb.cccc"})
    EXPECT_FALSE(ParseQTCDate(bad)) << bad;

  EXPECT_EQ(ParseQTCTime("0:00"), 0.0);
  // Times are fractions of a day, so noon is 0.5.
  EXPECT_EQ(ParseQTCTime("12:00:00"), 0.5);
  EXPECT_TRUE(ParseQTCTime(" 9:05 "));
  // "12:5" is rejected because minutes need two digits, and "24:00" because hours stop at 23.
  for (const char* bad : {"", "24:00", "12:60", "12:5", "12:05:61", "1205", "ab:cd"}) EXPECT_FALSE(ParseQTCTime(bad)) << bad;
}

}  // namespace
}  // namespace quorva
