/*
 * Small helpers over the contest and its scoring state: name-to-index lookups, band bits, and
 * resets of the multiplier lists and totals.
 */
#include "engine/contest.h"

namespace quorva {
namespace {
int32_t LastIndexOf(const std::vector<std::string>& list, std::string_view name) {
  // Counting down with i-- > 0 visits index 0 without wrapping the unsigned counter; a duplicate
  // name yields its last position.
  for (std::size_t i = list.size(); i-- > 0;)
    if (list[i] == name) return static_cast<int32_t>(i);
  return -1;
}
}  // namespace

int32_t ContestBandIndex(const TContest& contest, std::string_view band) { return LastIndexOf(contest.Bands, band); }
int32_t ContestModeIndex(const TContest& contest, std::string_view mode) { return LastIndexOf(contest.Modes, mode); }

uint16_t BandBit(int32_t bandIndex) {
  // An out-of-range index gives 0, so OR-ing the result into a mask changes nothing.
  if (bandIndex < 0 || bandIndex >= 16) return 0;
  return static_cast<uint16_t>(1u << bandIndex);
}

void ClearMultBands(ScoringState& state) {
  for (auto* list : {&state.Mults1, &state.Mults2, &state.Mults3})
    for (auto& m : *list) m.Bands = {};
}

void DropLoggedMultEntries(ScoringState& state) {
  if (!state.SelectedMultCounts) return;
  for (int kind = 1; kind <= 3; ++kind) {
    TMultArray& list = state.Mults(kind);
    const std::size_t selected = (*state.SelectedMultCounts)[static_cast<std::size_t>(kind - 1)];
    // Only shortens; a list already at or below its selected length is left as it is.
    if (list.size() > selected) list.resize(selected);
  }
}

void ResetTotals(ScoringState& state) {
  state.TotalPoints = state.QTCPoints;
  state.BasePointsTotal = 0;
  state.ExtraPointsTotal = 0;
  state.BonusPointsTotal = 0;
  state.MultCounts = {};
  state.TotalMults = 0;
}

void SetQTCPoints(ScoringState& state, int32_t n) {
  // With TotalPoints at 100, of which 10 are QTC points, n = 25 gives 115.
  state.TotalPoints += n - state.QTCPoints;
  state.QTCPoints = n;
}

}  // namespace quorva
