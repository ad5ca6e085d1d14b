/*
 * Checks the column and number formatters used by reports: padding counts characters and never
 * cuts, and numbers follow printf-style rules for hundredths, zero padding and dates.
 */
#include "reports/report_format.h"

#include <gtest/gtest.h>

#include <climits>

namespace quorva::report {
namespace {

// Иван is four characters but eight bytes, so width 6 adds two spaces; longer text comes back
// whole.
TEST(ReportFormat, ColumnsCountCharactersAndNeverCut) {
  EXPECT_EQ(R("Иван", 6), "  Иван");
  EXPECT_EQ(L("Иван", 6), "Иван  ");
  EXPECT_EQ(R("LONGTEXT", 4), "LONGTEXT");
  EXPECT_EQ(L(-12, 5), "-12  ");
  EXPECT_EQ(R(-12, 5), "  -12");
}

TEST(ReportFormat, NumbersLikePrintf) {
  const std::pair<long long, const char*> hundredths[] = {
      {123456, "1234.56"}, {5, "0.05"}, {-5, "-0.05"}, {0, "0.00"}, {-123456, "-1234.56"},
      {LLONG_MIN, "-92233720368547758.08"}};
  for (auto& [v, text] : hundredths) EXPECT_EQ(Hundredths(v), text) << v;
  // Zero padding goes after the sign; a number wider than four digits prints in full.
  EXPECT_EQ(ZeroPadded(-1, 4, 4), "-0001");
  EXPECT_EQ(ZeroPadded(7, 4, 4), "0007");
  EXPECT_EQ(ZeroPadded(123456, 4, 4), "123456");
  // The second argument is the least count of digits and the third the field width, as in %4.2d.
  EXPECT_EQ(ZeroPadded(5, 2, 4), "  05");
  EXPECT_EQ(EmptyWhenZero(0), "");
  EXPECT_EQ(EmptyWhenZero(-1), "-1");
  EXPECT_EQ(DateMDY(EncodeDateTime(2026, 3, 7, 23, 59)), "03-07-2026");
  EXPECT_EQ(DateYMD(EncodeDateTime(2026, 3, 7)), "2026-03-07");
}

}  // namespace
}  // namespace quorva::report
