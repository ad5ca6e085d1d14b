#pragma once
// The on-line score report: one line of XML with the station's class, its
// contacts per band, multipliers and claimed score, posted to a score board
// as the "xml" argument of an HTTP GET.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/clock.h"
#include "engine/contest.h"
#include "engine/qso_record.h"
#include "engine/station_cfg.h"

namespace quorva {

// The bands the report breaks the contacts down into, as the log spells them.
inline constexpr std::array<const char*, 6> kScoreReportBands = {"160m", "80m", "40m", "20m", "15m", "10m"};

struct ScoreReportInput {
  std::string CabrilloName;
  TStationCFG Station;  // Call and the four categories
  int32_t TotalQSOs = 0;
  std::array<int32_t, 6> BandQSOs{};  // in the order of kScoreReportBands
  // As the statistics window shows them.
  std::string Mults, Score;
  // The contest's multiplier kinds: their captions and counts. Without
  // captions the whole of Mults is reported as states.
  std::vector<std::string> MultNames;
  std::array<int32_t, 3> MultCounts{};
  TDateTime NowUtc = 0;
};

// Records whose Band is exactly one of the report's bands, whatever their points.
std::array<int32_t, 6> CountScoreReportBands(const TQSODataArr& log);

// The contest's multiplier captions and counts into the input.
void TakeScoreReportMults(ScoreReportInput& in, const ScoringState& scoring);

// The score board's type of a multiplier kind from its caption: "zone",
// "prefix", "country" (DXCC), else "state".
std::string_view ScoreReportMultType(std::string_view caption);

// The document. Values go in as they stand: the score boards read them so.
std::string BuildScoreReportXml(const ScoreReportInput& in);

}  // namespace quorva
