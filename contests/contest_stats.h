#pragma once
// The statistics window's rate tick, without the window: the contact rates of
// the last ten minutes and of the last hour, and the extra counter (band
// changes in the current hour, or the CW/SSB shares of one contest).
#include <cstdint>
#include <string>

#include "engine/clock.h"
#include "engine/contest.h"
#include "engine/qso_record.h"

namespace quorva {

// What the extra counter's two labels do on a tick.
enum class ExtVisibility { Unchanged, Hidden, Shown };

struct StatRates {
  int32_t Rate10 = 0;  // contacts of the last ten minutes, times six
  int32_t Rate1h = 0;  // contacts of the last hour
  int32_t BandChanges = 0;
  ExtVisibility Ext = ExtVisibility::Unchanged;
  std::string ExtName;   // empty: the name label keeps its text
  std::string ExtValue;  // the value label's text
  // Ten band changes or more: the counter is shown in the warning colours.
  bool Alarm = false;
};

// "hh:nn" of a record as a time of day; 0 when it does not read.
TDateTime QSOTimeOfDay(const std::string& qsoTime);

// One tick at now (UTC). The log is walked from the newest record while the
// contacts are at most an hour old; a contact stamped in the future ends the
// walk. stat is the statistics model the totals keep.
StatRates ComputeStatRates(const TContest& contest, const TQSODataArr& log, const ContestStatModel& stat,
                           TDateTime now);

}  // namespace quorva
