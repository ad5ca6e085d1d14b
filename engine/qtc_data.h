#pragma once
// QTC groups of the WAE contests as kept in a log's QTC file, and the date and
// time texts of that file.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/clock.h"

namespace quorva {

struct QTCData {
  std::string RcvCall;   // receiving station, at most 12 characters
  std::string SendCall;  // sending station, at most 12
  std::string NumCount;  // group number, "/", count, as typed ("3/10"); at most 7
  std::string DateTime;  // date "|" time; at most 20
  std::string Freq;      // frequency or band text; at most 10
  std::string QTCText;   // one line per QTC: time "|" call "|" serial, each ended by CR LF
};
using TQTCList = std::vector<QTCData>;

// The file's date and time texts are the program's short date and long time
// formats: "dd.mm.yyyy" and "hh:nn:ss".
std::string FormatQTCDate(TDateTime t);
std::string FormatQTCTime(TDateTime t);
// Whole day count of a date text: "d.m.yyyy" (also with "/" or "-" between the
// parts, or a two-digit year) or "yyyy-mm-dd"; nullopt when it is no date.
std::optional<TDateTime> ParseQTCDate(std::string_view s);
// Fraction of a day of "h:nn" or "h:nn:ss" (blanks around allowed); nullopt
// when it is no time of day.
std::optional<TDateTime> ParseQTCTime(std::string_view s);

}  // namespace quorva
