/*
 * Keeps one frequency line per station, in case-blind text order. Update finds the station's older
 * line by its key and erases it, then inserts the new line by binary search, which relies on the
 * list already being sorted.
 */
#include "net/team_freqs.h"

#include <algorithm>

namespace quorva {
namespace {

char FoldAscii(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

// Text order of a sorted list box: letters compare without regard to case.
bool LessText(const std::string& a, const std::string& b) {
  return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
    return static_cast<unsigned char>(FoldAscii(x)) < static_cast<unsigned char>(FoldAscii(y));
  });
}

}  // namespace

std::string FreqLineKey(std::string_view line) {
  const std::size_t at = line.find(" - ");
  if (at == std::string_view::npos) return std::string(line);
  // The key starts at the "-", since at + 1 skips the space before it: "14025.0 - PC1" gives "-
  // PC1".
  return std::string(line.substr(at + 1));
}

void TeamFreqList::Update(const std::string& line) {
  const std::string key = FreqLineKey(line);
  auto old = std::find_if(lines_.begin(), lines_.end(), [&](const std::string& l) { return FreqLineKey(l) == key; });
  if (old != lines_.end()) lines_.erase(old);
  // upper_bound puts the new line after any line that compares equal to it.
  lines_.insert(std::upper_bound(lines_.begin(), lines_.end(), line, LessText), line);
}

}  // namespace quorva
