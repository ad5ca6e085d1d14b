/*
 * Decides from the contest whether previous contacts form a band-by-mode matrix or a plain list,
 * then gathers one call's contacts with their row in that layout.
 */
#include "desk/previous_contacts.h"

namespace quorva {
namespace {

// Position of the first exact match, or -1 when s is absent.
int FirstIndex(const std::vector<std::string>& list, const std::string& s) {
  for (std::size_t i = 0; i < list.size(); ++i)
    if (list[i] == s) return static_cast<int>(i);
  return -1;
}

}  // namespace

PreviousLayout PreviousContactLayout(const TContest* contest, const std::string& entryMode) {
  PreviousLayout l;
  // No contest, or a contest with tours, keeps the default plain list.
  if (!contest || contest->TourLength != -1) return l;
  l.Matrix = true;
  l.Bands = contest->Bands;
  if (!contest->SingleMode) {
    l.Modes = contest->Modes;
  } else {
    std::string mode = entryMode;
    if (mode.empty() && !contest->Modes.empty()) mode = contest->Modes[0];
    l.Modes = {mode};
  }
  return l;
}

std::vector<int> CollectPreviousContacts(const TQSODataArr& log, LogCallIndex& index, const std::string& call,
                                         const PreviousLayout& layout, TQSODataArr& prev) {
  prev.clear();
  std::vector<int> rows;
  index.Sync(log);
  for (uint32_t i : index.Find(call)) {
    if (i >= log.size() || log[i].Call != call) continue;
    const TQSOData& q = log[i];
    int row = -1;
    if (layout.Matrix) {
      const int b = FirstIndex(layout.Bands, q.Band), m = FirstIndex(layout.Modes, q.Mode);
      if (b < 0 || m < 0) continue;
      // Rows run band by band: with Bands {160,80,40} and Modes {CW,SSB}, a contact on 80 SSB gets
      // 1*2+1 = 3.
      row = b * static_cast<int>(layout.Modes.size()) + m;
    }
    rows.push_back(row);
    prev.push_back(q);
  }
  return rows;
}

}  // namespace quorva
