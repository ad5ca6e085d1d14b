#pragma once
// The team's frequency list: one line per station with the frequency its rig
// is on, as the F messages bring them. A newer line of a station takes the
// place of its older one; the lines stay in text order.
#include <string>
#include <string_view>
#include <vector>

namespace quorva {

// The part of a frequency line that names its station: from the "-" of the
// first " - " on ("- " and the computer name); the whole text when it holds
// no " - ".
std::string FreqLineKey(std::string_view line);

class TeamFreqList {
 public:
  // Deletes the line whose key is that of line, then sorts line in. The key
  // is compared whole: a line of PC1 never takes the place of PC10's.
  void Update(const std::string& line);
  const std::vector<std::string>& Lines() const { return lines_; }
  void Clear() { lines_.clear(); }

 private:
  std::vector<std::string> lines_;
};

}  // namespace quorva
