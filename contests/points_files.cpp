/*
 * Fills the section points table from a text of seven lines with seven integers each. All 49
 * values are parsed into a local array first, and the table is changed only once every one is
 * sound. Any failure leaves the table as it was and sets an error text. LoadSectionPoints reads
 * the file's bytes from the start directory and hands them to ParseSectionPoints.
 */
#include "contests/points_files.h"

#include "contests/contest_definition.h"

#include <array>

#include "engine/app_paths.h"
#include "engine/file_util.h"
#include "engine/numbers.h"

namespace quorva {

bool ParseSectionPoints(std::string_view text, std::string_view fileName, ScoringState& state, std::string& error) {
  const std::vector<std::string> lines = SplitLines(text);
  // Values are buffered so that a bad number in the last line cannot leave a half-written table.
  std::array<std::array<int32_t, 7>, 7> values{};
  const std::string file(fileName);
  for (int i = 0; i < 7; ++i) {
    // Lines after the seventh and words after the seventh in a line are ignored.
    if (i >= static_cast<int>(lines.size())) {
      error = "The points file " + file + " has " + IntToStr(static_cast<long long>(lines.size())) +
              " lines; seven lines of seven numbers are needed.";
      return false;
    }
    const std::string& line = lines[static_cast<std::size_t>(i)];
    const std::vector<std::string> words = SplitWords(line);
    if (words.size() < 7) {
      error = "The points file " + file + " has fewer than seven numbers in line " + IntToStr(i + 1) + ".";
      return false;
    }
    for (int j = 0; j < 7; ++j) {
      const std::string& word = words[static_cast<std::size_t>(j)];
      const std::optional<int32_t> v = StrToIntStrict(word);
      if (!v) {
        error = "The points file " + file + " holds \"" + word + "\" in line " + IntToStr(i + 1) + ", which is no number.";
        return false;
      }
      values[static_cast<std::size_t>(i)][static_cast<std::size_t>(j)] = *v;
    }
  }
  // Zeroing first clears any cells outside the 7x7 corner. Points is indexed from 1, so
  // values[0][0] lands in Points(1, 1).
  state.PointsTable.fill(0);
  for (int i = 0; i < 7; ++i)
    for (int j = 0; j < 7; ++j) state.Points(i + 1, j + 1) = values[static_cast<std::size_t>(i)][static_cast<std::size_t>(j)];
  return true;
}

bool LoadSectionPoints(std::string_view fileName, ScoringState& state, std::string& error) {
  std::string bytes;
  // The name is looked up through FindFileNoCase in the start directory; a file that cannot be
  // read gives an error and no change.
  if (!ReadWholeFile(FindFileNoCase(StartDir(), std::string(fileName)), bytes)) {
    error = "The points file " + std::string(fileName) + " cannot be read.";
    return false;
  }
  // Numbers only: the code page does not matter.
  return ParseSectionPoints(bytes, fileName, state, error);
}

}  // namespace quorva
