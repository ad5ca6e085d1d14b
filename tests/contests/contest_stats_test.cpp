/*
 * Checks ComputeStatRates, which derives rates and an extra statistic from the log at a given
 * moment. It counts QSOs in the last ten minutes and hour, and band changes within the current
 * clock hour, with an alarm and a visibility for the extra label. For kOzChR it shows a CW/SSB
 * percentage from ContestStatModel instead. At builds log entries on one fixed day, so each "now"
 * is that day plus minutes over 1440.
 */
#include "contests/contest_stats.h"

#include <gtest/gtest.h>

#include "engine/contest_names.h"

namespace quorva {
namespace {

const TDateTime kDay = EncodeDateTime(2024, 3, 2);

// Builds a QSO on kDay with time text HH:MM; the modulo keeps each part to two digits so it fits
// the buffer.
TQSOData At(int h, int n, const char* band = "20m") {
  TQSOData q;
  q.QSODate = kDay;
  char t[16];
  std::snprintf(t, sizeof t, "%02d:%02d", h % 100, n % 100);
  q.QSOTime = t;
  q.Band = band;
  return q;
}

TEST(StatRates, TenMinuteAndHourRates) {
  TContest contest;
  // 10:35 on kDay: 635 minutes over 1440.
  const TDateTime now = kDay + (10 * 60 + 35) / 1440.0;
  const TQSODataArr log = {At(9, 20), At(10, 23), At(10, 30), At(10, 33)};  // 75, 12, 5 and 2 minutes old
  StatRates r = ComputeStatRates(contest, log, {}, now);
  // Only 10:30 and 10:33 are under ten minutes old: 2 QSOs times 6 gives 12 per hour. The hour
  // rate counts those two and 10:23, while 09:20 at 75 minutes is out.
  EXPECT_EQ(r.Rate10, 12);
  EXPECT_EQ(r.Rate1h, 3);
  EXPECT_EQ(r.Ext, ExtVisibility::Hidden);

  // Exactly ten minutes old no longer counts in the ten-minute rate.
  r = ComputeStatRates(contest, {At(10, 25)}, {}, now);
  EXPECT_EQ(r.Rate10, 0);
  EXPECT_EQ(r.Rate1h, 1);

  // A contact stamped in the future ends the walk before anything is counted.
  r = ComputeStatRates(contest, {At(10, 30), At(10, 36)}, {}, now);
  EXPECT_EQ(r.Rate10, 0);
  EXPECT_EQ(r.Rate1h, 0);
  // An empty log gives zero rates.
  EXPECT_EQ(ComputeStatRates(contest, {}, {}, now).Rate1h, 0);
}

TEST(StatRates, BandChangesOfTheCurrentHour) {
  TContest contest;
  contest.BandLimit = 2;
  const TDateTime now = kDay + (10 * 60 + 35) / 1440.0;
  // 20m, 40m, 40m, 20m within the 10 o'clock hour make two changes, below the alarm.
  StatRates r = ComputeStatRates(contest, {At(10, 5), At(10, 10, "40m"), At(10, 20, "40m"), At(10, 30)}, {}, now);
  EXPECT_EQ(r.BandChanges, 2);
  EXPECT_EQ(r.ExtValue, "2");
  EXPECT_EQ(r.ExtName, "Band changes");
  EXPECT_EQ(r.Ext, ExtVisibility::Shown);
  EXPECT_FALSE(r.Alarm);

  TQSODataArr log;
  // Eleven QSOs alternating bands from 10:10 give ten changes, which raises the alarm.
  for (int i = 0; i < 11; ++i) log.push_back(At(10, 10 + i, i % 2 ? "40m" : "20m"));
  r = ComputeStatRates(contest, log, {}, now);
  EXPECT_EQ(r.BandChanges, 10);
  EXPECT_TRUE(r.Alarm);

  // A change in the previous hour is not counted; band rule 1 leaves the labels alone.
  r = ComputeStatRates(contest, {At(9, 58), At(10, 2, "40m")}, {}, now);
  EXPECT_EQ(r.BandChanges, 0);
  contest.BandLimit = 1;
  r = ComputeStatRates(contest, {At(10, 5), At(10, 10, "40m")}, {}, now);
  EXPECT_EQ(r.Ext, ExtVisibility::Unchanged);
  EXPECT_EQ(r.BandChanges, 0);
}

TEST(StatRates, CwSsbSharesOfOneContest) {
  TContest contest;
  contest.Name = std::string(kOzChR);
  contest.Bands = {"80m", "40m"};
  ContestStatModel stat;
  stat.QSOStat[0] = {20, 10};
  stat.QSOStat[1] = {6, 4};
  const TQSODataArr log(40, At(1, 0));
  // Index 0 holds 30 and index 1 holds 10 of the 40 QSOs, giving 75/25.
  StatRates r = ComputeStatRates(contest, log, stat, kDay + 0.5);
  EXPECT_EQ(r.ExtName, "CW/SSB %");
  EXPECT_EQ(r.ExtValue, "75/25");
  EXPECT_EQ(r.Ext, ExtVisibility::Shown);
  // Halves go to the even neighbour: 12.5 -> 12, 87.5 -> 88.
  stat.QSOStat[0] = {1, 0};
  stat.QSOStat[1] = {7, 0};
  r = ComputeStatRates(contest, TQSODataArr(8, At(1, 0)), stat, kDay + 0.5);
  EXPECT_EQ(r.ExtValue, "12/88");
}

}  // namespace
}  // namespace quorva
