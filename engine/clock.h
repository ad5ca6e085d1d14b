#pragma once
// Date-time values are day counts: the whole part counts days from
// 30 December 1899, the fraction is the time of day. The UTC clock is an
// interface so that tests can set the time.
#include <cstdint>

namespace quorva {

using TDateTime = double;

struct DateTimeParts {
  int Year = 1899, Month = 12, Day = 30;
  int Hour = 0, Minute = 0, Second = 0, MilliSecond = 0;
};

TDateTime EncodeDateTime(int year, int month, int day, int hour = 0, int minute = 0, int second = 0,
                         int millisecond = 0);
DateTimeParts DecodeDateTime(TDateTime t);
// Day count of a Unix time in milliseconds.
TDateTime UnixMsToDateTime(int64_t ms);
int64_t DateTimeToUnixMs(TDateTime t);

class Clock {
 public:
  virtual ~Clock() = default;
  virtual TDateTime NowUtc() const = 0;
};

class SystemClock final : public Clock {
 public:
  TDateTime NowUtc() const override;
};

class FixedClock final : public Clock {
 public:
  explicit FixedClock(TDateTime t = 0) : now_(t) {}
  TDateTime NowUtc() const override { return now_; }
  void Set(TDateTime t) { now_ = t; }
  void Advance(double days) { now_ += days; }

 private:
  TDateTime now_;
};

// The clock the program runs on; tests may replace it.
Clock& UtcClock();
void SetUtcClock(Clock* clock);  // nullptr restores the system clock

}  // namespace quorva
