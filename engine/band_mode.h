#pragma once
// Clock readings, frequencies and mode names in the forms that the log, the
// band plan, the rig-control server and the cluster lines use.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/clock.h"

namespace quorva {

class TContest;

// One band of the band plan; frequencies in Hz.
struct TBandInfo {
  std::string Name;  // "160m" ... "23cm"
  int32_t StartFreq = 0;
  int32_t EndFreq = 0;
  int32_t CWFreq = 0;    // start of the CW segment
  int32_t SSBFreq = 0;   // start of the SSB segment
  int32_t DigiFreq = 0;  // start of the digital segment
  int32_t LastFreq = 0;  // last frequency used on the band

  bool operator==(const TBandInfo&) const = default;
};
using TBandPlan = std::vector<TBandInfo>;

// Mode flags of the rig-control server.
enum : int32_t {
  kRigModeCWU = 0x800000,
  kRigModeCWL = 0x1000000,
  kRigModeSSBU = 0x2000000,
  kRigModeSSBL = 0x4000000,
  kRigModeDataU = 0x8000000,
  kRigModeDataL = 0x10000000,
  kRigModeAM = 0x20000000,
  kRigModeFM = 0x40000000,
};

// kHz text ("." or "," as decimal mark) to Hz, truncated toward zero; nullopt
// for a text that is no number or lies outside the 32-bit range.
std::optional<int32_t> StrToFreqHz(std::string_view khz);

// Name of the first band whose limits (inclusive) hold the frequency; empty when none.
std::string BandOfFreq(const TBandPlan& plan, int32_t hz);
// Mode for a frequency by the segments of the first band holding it and the
// contest's modes; empty when no band holds it.
std::string ModeOfFreq(const TBandPlan& plan, const TContest& contest, int32_t hz);
// Whether a contest's band name and a band-plan name are one band: the same
// name, or the plan's name without its unit ("6" is "6m", "70" is "70cm"),
// as some contests name their bands in their logs.
bool SameBand(std::string_view planBand, std::string_view contestBand);
// Index of the band-plan row of a band by SameBand; -1 when none.
int PlanBandIndex(const TBandPlan& plan, std::string_view band);
// The contest's name for a band-plan band (SameBand); empty when the contest has no such band.
std::string ContestBandOf(const std::vector<std::string>& contestBands, std::string_view planBand);
// StartFreq of the band's plan row (PlanBandIndex); -1 when none.
int32_t GetStartFreq(const TBandPlan& plan, std::string_view band);

// Sets mode to the name of the rig's mode; leaves it unchanged for flags that
// name no single mode.
void ModeOfRigMode(int32_t flags, std::string& mode);
// Flags to set on the rig for a mode name ("#CW" is reverse CW); 0 for a name
// without a rig mode, which the rig layer takes as "leave the mode".
int32_t RigModeOfMode(std::string_view mode, int32_t hz);

// One spot line in the column layout of a cluster "DX de" line.
std::string FormatSpotLine(std::string_view call, std::string_view timeText, std::string_view spotter, double hz);

}  // namespace quorva
