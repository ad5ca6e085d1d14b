#include "engine/band_plan.h"

#include <algorithm>
#include <cmath>

#include "engine/codepage.h"
#include "engine/codepoints.h"
#include "engine/file_util.h"
#include "engine/numbers.h"

namespace quorva {

namespace {
constexpr int kDesignRows = 14;
constexpr int kDesignCols = 6;
const char* const kHeaders[] = {"Start freq", "End freq", "CW", "SSB", "DIGI"};
const char* const kBands[] = {"160m", "80m", "40m", "30m", "20m", "17m", "15m",
                              "12m",  "10m", "6m",  "2m",  "70cm", "23cm"};
}  // namespace

BandPlanGrid DefaultBandPlanGrid() {
  BandPlanGrid grid(kDesignRows, std::vector<std::string>(kDesignCols));
  for (int c = 1; c < kDesignCols; ++c) grid[0][c] = kHeaders[c - 1];
  for (int r = 1; r < kDesignRows; ++r) grid[r][0] = kBands[r - 1];
  return grid;
}

bool LoadBandPlanGrid(const std::string& path, BandPlanGrid& grid, std::string& error) {
  std::vector<std::string> lines;
  if (!ReadTextLines(path, lines)) {
    error = "Cannot read the band plan \"" + path + "\".";
    return false;
  }
  // A final line break leaves no empty row behind.
  while (!lines.empty() && lines.back().empty()) lines.pop_back();
  // Each row is as wide as its own cells (or as it was): a long line widens
  // its row alone, so that the grid costs in proportion to the file.
  if (grid.size() < lines.size()) grid.resize(lines.size());
  for (std::size_t r = 0; r < lines.size(); ++r) {
    std::vector<std::string>& row = grid[r];
    std::string_view line = lines[r];
    std::size_t start = 0;
    for (std::size_t c = 0;; ++c) {
      const std::size_t tab = line.find('\t', start);
      // Every cell is followed by a tab; text after the last one is a cell too.
      if (tab == std::string_view::npos && start >= line.size()) break;
      const std::size_t end = tab == std::string_view::npos ? line.size() : tab;
      if (row.size() <= c) row.resize(c + 1);
      row[c].assign(line.substr(start, end - start));
      if (tab == std::string_view::npos) break;
      start = tab + 1;
    }
  }
  return true;
}

bool SaveBandPlanGrid(const std::string& path, const BandPlanGrid& grid, std::string& error) {
  std::string text;
  for (const auto& row : grid) {
    for (const auto& cell : row) {
      text += Utf8ToCp1251(cell);
      text += '\t';
    }
    text += "\r\n";
  }
  if (!WriteFileAtomically(path, text)) {
    error = "Cannot write the band plan \"" + path + "\".";
    return false;
  }
  return true;
}

bool MHzTextToHz(std::string_view text, int32_t& hz) {
  std::string s = Trim(text);
  for (char& c : s)
    if (c == ',') c = '.';
  auto mhz = StrToFloatStrict(s);
  if (!mhz) return false;
  double product = *mhz * 1000000.0;
  if (!std::isfinite(product)) return false;
  double whole = std::trunc(product);
  if (whole < -2147483648.0 || whole > 2147483647.0) return false;
  hz = static_cast<int32_t>(whole);
  return true;
}

BandPlanState BuildBandPlan(const BandPlanGrid& grid) {
  BandPlanState state;
  if (grid.size() < 2) return state;
  state.BandPlan.resize(grid.size() - 1);
  for (std::size_t r = 1; r < grid.size(); ++r) {
    const auto& row = grid[r];
    TBandInfo& band = state.BandPlan[r - 1];
    if (!row.empty()) band.Name = row[0];
    int32_t* fields[] = {&band.StartFreq, &band.EndFreq, &band.CWFreq, &band.SSBFreq, &band.DigiFreq};
    bool complete = true;
    for (std::size_t c = 1; c <= 5; ++c) {
      int32_t hz = 0;
      if (c >= row.size() || !MHzTextToHz(row[c], hz)) {
        complete = false;
        break;
      }
      *fields[c - 1] = hz;
    }
    if (!complete) continue;
    band.LastFreq = band.StartFreq;
    if (band.EndFreq > state.MaxBandFreq) state.MaxBandFreq = band.EndFreq;
  }
  return state;
}

bool LoadBandPlan(const std::string& path, BandPlanGrid& grid, BandPlanState& state, std::string& error) {
  state = BandPlanState{};
  if (!LoadBandPlanGrid(path, grid, error)) return false;
  state = BuildBandPlan(grid);
  // A file of rubbish reads as a grid all the same; without one band whose
  // frequencies all read, the program has no band plan.
  if (state.MaxBandFreq <= 0) {
    error = "The band plan \"" + path + "\" holds no usable band.";
    return false;
  }
  return true;
}

}  // namespace quorva
