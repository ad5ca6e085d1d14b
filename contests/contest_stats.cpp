/*
 * Works out one tick of the statistics window from the log and the current time. The log is walked
 * from the newest record backwards, counting contacts of the last ten minutes and of the last
 * hour. For contests with a band limit of 2 it also counts band changes within the current hour.
 * For kOzChR the extra counter shows the CW and SSB shares taken from the statistics model
 * instead.
 */
#include "contests/contest_stats.h"

#include <cmath>

#include "engine/codepoints.h"
#include "engine/contest_names.h"
#include "engine/numbers.h"

namespace quorva {
namespace {

constexpr int64_t kMinuteMs = 60 * 1000;

// This expects 0 to 99; for example, 7 gives "07".
std::string TwoDigits(int n) { return std::string{static_cast<char>('0' + n / 10), static_cast<char>('0' + n % 10)}; }

// Halves go to the even neighbour.
long long RoundEven(double x) { return static_cast<long long>(std::nearbyint(x)); }

}  // namespace

// Hours are read from characters 1–2 and minutes from 4–5. For example, "13:45" gives (780 + 45) /
// 1440 = 0.5729. An unreadable time gives 0, the same as midnight.
TDateTime QSOTimeOfDay(const std::string& qsoTime) {
  const auto hour = StrToIntStrict(Trim(CpCopy(qsoTime, 1, 2)));
  const auto minute = StrToIntStrict(Trim(CpCopy(qsoTime, 4, 2)));
  if (!hour || !minute || *hour < 0 || *hour > 23 || *minute < 0 || *minute > 59) return 0;
  return (*hour * 60 + *minute) / 1440.0;
}

StatRates ComputeStatRates(const TContest& contest, const TQSODataArr& log, const ContestStatModel& stat,
                           TDateTime now) {
  StatRates r;
  int32_t c10 = 0, c60 = 0;
  const int64_t nowMs = DateTimeToUnixMs(now);
  const std::string hour = TwoDigits(DecodeDateTime(now).Hour);
  for (std::size_t i = log.size(); i-- > 0;) {
    const TQSOData& q = log[i];
    // The newest record is skipped for band changes, because each record is compared with the one
    // logged after it. A band limit other than 0 or 2 leaves the labels as they are.
    if (i + 1 != log.size()) {
      if (contest.BandLimit == 0) {
        r.Ext = ExtVisibility::Hidden;
      } else if (contest.BandLimit == 2) {
        r.ExtName = "Band changes";
        r.Ext = ExtVisibility::Shown;
        if (CpCopy(q.QSOTime, 1, 2) == hour && q.Band != log[i + 1].Band) ++r.BandChanges;
      }
    }
    // Whole milliseconds, so that a contact exactly ten minutes old is not
    // counted by the rounding of the day fraction.
    const int64_t ageMs = nowMs - DateTimeToUnixMs(std::floor(q.QSODate) + QSOTimeOfDay(q.QSOTime));
    if (ageMs >= 0 && ageMs < 10 * kMinuteMs) ++c10;
    // The one-hour check comes after the ten-minute count and before ++c60. Rate1h therefore
    // counts records aged from 0 to under 60 minutes, and the first record older than that has
    // only its band change looked at.
    if (ageMs >= 60 * kMinuteMs || ageMs < 0) break;
    ++c60;
  }
  // Contacts of ten minutes are scaled to an hourly rate: for example, 4 contacts give 24.
  r.Rate10 = c10 * 6;
  r.Rate1h = c60;
  r.ExtValue = IntToStr(r.BandChanges);
  r.Alarm = r.BandChanges >= 10;

  // Row 0 of QSOStat is summed as CW and row 1 as SSB, over at most 16 bands. Both are divided by
  // the log's size. For example, 30 and 10 of 50 records give "60/20". This overwrites the
  // band-change text.
  if (contest.Name == kOzChR && !log.empty()) {
    r.ExtName = "CW/SSB %";
    r.Ext = ExtVisibility::Shown;
    long long cw = 0, ssb = 0;
    const std::size_t bands = std::min<std::size_t>(contest.Bands.size(), 16);
    for (std::size_t b = 0; b < bands; ++b) {
      cw += stat.QSOStat[0][b];
      ssb += stat.QSOStat[1][b];
    }
    const double n = static_cast<double>(log.size());
    r.ExtValue = IntToStr(RoundEven(100.0 * static_cast<double>(cw) / n)) + "/" +
                 IntToStr(RoundEven(100.0 * static_cast<double>(ssb) / n));
  }
  return r;
}

}  // namespace quorva
