#pragma once
// The band plan: where each band lies and where its CW, SSB and digital
// segments begin. It is kept in "bandplan.dorvik" as the text of the band-plan
// grid (frequencies in MHz) and turned into rows of TBandInfo (Hz) at start-up.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/band_mode.h"

namespace quorva {

struct BandPlanState {
  TBandPlan BandPlan;  // LastFreq of each band starts as its StartFreq
  double MaxBandFreq = 0;  // Hz: the largest EndFreq
};

inline constexpr std::string_view kBandPlanFileName = "bandplan.dorvik";

// The grid as rows of cells; row 0 holds the headers, column 0 the band names.
using BandPlanGrid = std::vector<std::vector<std::string>>;

// The grid before any file is read: headers and band names, no frequencies.
BandPlanGrid DefaultBandPlanGrid();

// Reads the file into the grid: each line fills one row, its tab-separated
// cells the columns in order; the grid grows when the file has more rows or
// columns, cells the file does not reach keep their content. False with a
// message naming the file when it cannot be read; the grid is then unchanged.
bool LoadBandPlanGrid(const std::string& path, BandPlanGrid& grid, std::string& error);
// Writes every row, each cell followed by a tab, lines ended by CR LF.
bool SaveBandPlanGrid(const std::string& path, const BandPlanGrid& grid, std::string& error);

// One TBandInfo per grid row after the header. A cell that is no number ends
// its row: the fields after it stay 0 and the row does not count for LastFreq
// and MaxBandFreq.
BandPlanState BuildBandPlan(const BandPlanGrid& grid);

// What the program does at start-up: reads the file into the grid and builds
// the plan from it. When the file cannot be read the grid keeps what it held,
// the plan stays empty and the message names the file.
bool LoadBandPlan(const std::string& path, BandPlanGrid& grid, BandPlanState& state, std::string& error);

// MHz text ("," or "." as decimal mark) to whole Hz, truncated towards zero;
// false for a text that is no number or whose Hz do not fit 32 bits.
bool MHzTextToHz(std::string_view text, int32_t& hz);

}  // namespace quorva
