#pragma once
// The selected contest and its running score: the contest object, the three
// multiplier lists with their worked-band masks, the totals and the points table.
#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/log_index.h"
#include "engine/mult_groups.h"

namespace quorva {

class TContest {
 public:
  std::string Name;          // at most 50 characters; the key of every per-contest rule
  std::string CabrilloName;  // at most 15 characters
  uint8_t CabrilloFormat = 0;
  std::vector<std::string> Bands;
  std::vector<std::string> Modes;
  uint8_t UseWAE = 0;
  int32_t MultCount = 0;
  int32_t TourLength = 0;
  int32_t BandLimit = 0;
  uint8_t SerialNo = 0;
  uint8_t SingleMode = 0;
};

struct TMultData {
  std::string Name;                   // at most 10 characters
  std::array<uint16_t, 4> Bands{};    // worked-band mask per slot; bit n = band index n
};
using TMultArray = std::vector<TMultData>;

// A multiplier counted whatever the band.
constexpr uint16_t kAllBandsMask = 255;

// Index values of CurMultNIndex besides a real entry.
constexpr int32_t kNoMult = -1;
constexpr int32_t kMultToAppend = -2;

// What the statistics window shows: the label texts and the contacts per
// mode (row) and band (column); QSOStatTotal is every record of the log.
struct ContestStatModel {
  std::string lblPoints, lblMults, lblTotalQSO, lblScore, DifCalls;
  std::array<std::array<int32_t, 16>, 3> QSOStat{};
  int32_t QSOStatTotal = 0;
};

struct ScoringState {
  TMultArray Mults1, Mults2, Mults3;
  int32_t CurMult1Index = kNoMult, CurMult2Index = kNoMult, CurMult3Index = kNoMult;
  std::string MultNames;  // one caption per kind, CR LF separated

  // Sums of 32-bit record fields: a long log (or a damaged record that got
  // past the bound) must not wrap them.
  int64_t TotalPoints = 0;
  int64_t BasePointsTotal = 0;
  int64_t ExtraPointsTotal = 0;
  int64_t BonusPointsTotal = 0;
  std::array<int32_t, 3> MultCounts{};
  int32_t TotalMults = 0;
  // Points of the QTC lines in the QTC file as last loaded. They are in
  // TotalPoints; every reset of the totals starts TotalPoints from them, so a
  // rebuild from the log keeps them.
  int32_t QTCPoints = 0;

  // 40 x 40, rows and columns 1..40.
  std::array<int32_t, 40 * 40> PointsTable{};
  int32_t& Points(int row, int col) { return PointsTable[(row - 1) * 40 + (col - 1)]; }
  int32_t Points(int row, int col) const { return PointsTable[(row - 1) * 40 + (col - 1)]; }

  ContestStatModel Stat;
  // Contacts received or loaded with points no contest gives, scored again
  // (or set to 0) when they were counted; told in the entry window.
  int32_t DamagedPoints = 0;

  // Derived look-up structures over LogQSOs and the three lists; they follow
  // their sources by themselves, also behind a const reference.
  mutable LogCallIndex LogIndex;
  mutable std::array<MultNameIndex, 3> MultIndex;
  // The multiplier groups of the log's contacts, for updates after an edit.
  MultGroupIndex MultGroups;
  // How long each list was when the contest's selection had built it; the
  // entries after that were added by contacts (growing lists). Unknown for
  // lists not built by a selection.
  std::optional<std::array<std::size_t, 3>> SelectedMultCounts;

  TMultArray& Mults(int kind) { return kind == 1 ? Mults1 : kind == 2 ? Mults2 : Mults3; }
  const TMultArray& Mults(int kind) const { return kind == 1 ? Mults1 : kind == 2 ? Mults2 : Mults3; }
  int32_t& CurMultIndex(int kind) { return kind == 1 ? CurMult1Index : kind == 2 ? CurMult2Index : CurMult3Index; }
};

// Position of the last entry equal to the name (exact, case-sensitive); -1 when none.
int32_t ContestBandIndex(const TContest& contest, std::string_view band);
int32_t ContestModeIndex(const TContest& contest, std::string_view mode);
// 1 shifted left by the band index, kept to 16 bits: no bit for -1 or 16 and above.
uint16_t BandBit(int32_t bandIndex);
void ClearMultBands(ScoringState& state);
// Takes out of the lists the entries that contacts added since the selection.
void DropLoggedMultEntries(ScoringState& state);
// Zero totals and counters; TotalPoints starts from the QTC points.
void ResetTotals(ScoringState& state);
// The QTC points become n; TotalPoints follows the change.
void SetQTCPoints(ScoringState& state, int32_t n);

}  // namespace quorva
