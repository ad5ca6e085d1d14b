#pragma once
// DX-cluster lines read by fixed columns (counted in characters from 1): the
// "DX de" spot line that nodes broadcast and stations pass on, and the reply
// line of a SH/DX command. Every field is taken where the node puts it, so a
// line that is short or shifted yields short or empty fields, never a crash.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "engine/clock.h"

namespace quorva {

// A spot as a line describes it.
struct ClusterSpotLine {
  std::string Call;       // without blanks at the ends
  std::string Spotter;
  std::string FreqText;   // kHz as written
  int32_t FreqHz = 0;
  std::string Comment;
  TDateTime SpotTime = 0;  // time of day
  TDateTime SpotDate = 0;  // 0 when the line carries no date the program can read
};

// Call of a "DX de" line (columns 27 to 38), which can be read even when the
// rest of the line cannot.
std::string DxDeCall(std::string_view line);
// The whole "DX de" line; nullopt when its frequency (columns 16 to 24) or
// its time (hour 71-72, minute 73-74) is no number or no time of day.
std::optional<ClusterSpotLine> ParseDxDeLine(std::string_view line);

// A SH/DX reply line; nullopt when its frequency or time cannot be read, or
// when its month is known but day, month and year make no date. A month that
// is none of "Jan" to "Dec" (compared exactly) leaves the date 0.
std::optional<ClusterSpotLine> ParseShDxLine(std::string_view line);

// Kinds of complete lines received from a node.
// "DX de" in any case at the start.
bool IsDxDeLine(std::string_view line);
// Character 39 is "Z" (any case) and the first six characters, blanks at the
// ends removed, are an integer.
bool IsShDxReplyLine(std::string_view line);

// What the band-map program is told about a "DX de" line: the spotter
// (column 7 up to the first ":", blanks at the ends removed) and the
// frequency in Hz of the frequency text (0 when it is no number).
std::string BandMapSpotter(std::string_view line);
int32_t BandMapFreqHz(std::string_view freqText);

}  // namespace quorva
