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
  // Deletes the first line that contains the key of line, then sorts line in.
  // Matching by containment is what the stations have always relied on, so a
  // line of PC1 may take out the line of PC10 when that one comes first.
  void Update(const std::string& line);
  const std::vector<std::string>& Lines() const { return lines_; }
  void Clear() { lines_.clear(); }

 private:
  std::vector<std::string> lines_;
};

}  // namespace quorva
