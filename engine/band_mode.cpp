/*
 * Converts between frequencies, bands and modes of the band plan, the contest and the rig, and
 * formats spot lines. BandOfHz finds the plan band holding a frequency for BandOfFreq and
 * ModeOfFreq. SameBand lets PlanBandIndex and ContestBandOf match plan names like "20m" to contest
 * names like "20".
 */
#include "engine/band_mode.h"

#include <cmath>
#include <limits>

#include "engine/codepoints.h"
#include "engine/contest.h"
#include "engine/numbers.h"

namespace quorva {
namespace {

const TBandInfo* BandOfHz(const TBandPlan& plan, int32_t hz) {
  for (const TBandInfo& b : plan)
    if (b.StartFreq <= hz && hz <= b.EndFreq) return &b;
  return nullptr;
}

std::string PadLeft(std::string_view s, std::size_t width) {
  std::size_t n = CpLength(s);
  // Widths count code points, so non-ASCII text pads by its character count; a longer text is not
  // cut.
  return std::string(n < width ? width - n : 0, ' ') + std::string(s);
}

std::string PadRight(std::string_view s, std::size_t width) {
  std::size_t n = CpLength(s);
  return std::string(s) + std::string(n < width ? width - n : 0, ' ');
}

}  // namespace

std::optional<int32_t> StrToFreqHz(std::string_view khz) {
  std::string text = Trim(khz);
  // Accepts a decimal comma: "14025,5" kHz gives 14,025,500 Hz, with any fraction of a hertz
  // truncated.
  for (char& c : text)
    if (c == ',') c = '.';
  std::optional<double> v = StrToFloatStrict(text);
  if (!v) return std::nullopt;
  double hz = std::trunc(*v * 1000.0);
  // The range test is negated so that a NaN, which fails both comparisons, is refused too.
  if (!(hz >= std::numeric_limits<int32_t>::min() && hz <= std::numeric_limits<int32_t>::max())) return std::nullopt;
  return static_cast<int32_t>(hz);
}

std::string BandOfFreq(const TBandPlan& plan, int32_t hz) {
  const TBandInfo* b = BandOfHz(plan, hz);
  return b ? b->Name : std::string();
}

std::string ModeOfFreq(const TBandPlan& plan, const TContest& contest, int32_t hz) {
  const TBandInfo* b = BandOfHz(plan, hz);
  if (!b) return {};
  // With fewer than two modes the answer is the only mode, or empty, whatever part of the band hz
  // is in.
  if (contest.Modes.size() < 2) return contest.Modes.empty() ? std::string() : contest.Modes[0];
  std::string mode;
  // Each later test that passes replaces the earlier result, so at or above SSBFreq the answer is
  // SSB; below all three edges it stays empty.
  if (hz >= b->CWFreq) mode = "CW";
  if (hz >= b->DigiFreq)
    for (std::size_t i = 1; i < contest.Modes.size(); ++i) {
      const std::string& m = contest.Modes[i];
      if (m == "DIGI" || m == "RTTY" || m == "PSK") mode = m;
    }
  if (hz >= b->SSBFreq) mode = "SSB";
  return mode;
}

bool SameBand(std::string_view planBand, std::string_view contestBand) {
  if (planBand == contestBand) return true;
  if (contestBand.empty()) return false;
  std::string_view bare = planBand;
  // "cm" is tested first because it also ends in "m": "70cm" matches "70", and "20m" matches "20".
  if (bare.ends_with("cm"))
    bare.remove_suffix(2);
  else if (bare.ends_with("m"))
    bare.remove_suffix(1);
  else
    return false;
  return bare == contestBand;
}

int PlanBandIndex(const TBandPlan& plan, std::string_view band) {
  // An exact name first: a plan may hold "2m" and a band of its own named "2".
  for (std::size_t i = 0; i < plan.size(); ++i)
    if (plan[i].Name == band) return static_cast<int>(i);
  for (std::size_t i = 0; i < plan.size(); ++i)
    if (SameBand(plan[i].Name, band)) return static_cast<int>(i);
  return -1;
}

std::string ContestBandOf(const std::vector<std::string>& contestBands, std::string_view planBand) {
  if (planBand.empty()) return {};
  for (const std::string& b : contestBands)
    if (b == planBand) return b;
  for (const std::string& b : contestBands)
    if (SameBand(planBand, b)) return b;
  return {};
}

int32_t GetStartFreq(const TBandPlan& plan, std::string_view band) {
  const int i = PlanBandIndex(plan, band);
  return i < 0 ? -1 : plan[static_cast<std::size_t>(i)].StartFreq;
}

void ModeOfRigMode(int32_t flags, std::string& mode) {
  switch (flags) {
    case kRigModeCWU:
    case kRigModeCWL:
      mode = "CW";
      break;
    case kRigModeSSBU:
    case kRigModeSSBL:
      mode = "SSB";
      break;
    case kRigModeDataU:
    case kRigModeDataL:
      mode = "RTTY";
      break;
    case kRigModeAM:
      mode = "AM";
      break;
    case kRigModeFM:
      mode = "FM";
      break;
    default:
      break;
  }
}

int32_t RigModeOfMode(std::string_view mode, int32_t hz) {
  bool reverse = !mode.empty() && mode[0] == '#';
  if (reverse) mode.remove_prefix(1);
  // Only the first ten code points count, after the leading "#" is removed.
  std::string m = CpCopy(mode, 1, 10);
  // "#CW" at 7,000,000 Hz gives CWL and at 14,000,000 Hz gives CWU; plain CW always gives CWU.
  if (m == "CW") return reverse && hz < 10000000 ? kRigModeCWL : kRigModeCWU;
  // SSB is lower sideband up to and including 10,000,000 Hz, upper sideband above.
  if (m == "SSB") return hz <= 10000000 ? kRigModeSSBL : kRigModeSSBU;
  if (m == "AM") return kRigModeAM;
  if (m == "FM") return kRigModeFM;
  return 0;
}

std::string FormatSpotLine(std::string_view call, std::string_view timeText, std::string_view spotter, double hz) {
  std::string spotterField = std::string(spotter) + ":";
  // The columns are fixed: 5 blanks, "spotter:" in 8, kHz with one decimal in 9 (14,025,500 Hz
  // gives "  14025.5"), two blanks, the call in 12, then 2 and 27 blanks, and the time in 4.
  return PadLeft(" ", 5) + " " + PadRight(spotterField, 8) + " " + PadLeft(FormatFixed(hz / 1000.0, 1), 9) + "  " +
         PadRight(call, 12) + " " + PadLeft(" ", 2) + " " + PadLeft(" ", 27) + " " + PadLeft(timeText, 4);
}

}  // namespace quorva
