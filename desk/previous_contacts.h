#pragma once
// The earlier contacts with the call being typed, as the previous-contact
// window lists them and as the exchange prediction and the points rules read
// them (PrevQSOs). Computed once here; the window only shows the result.
#include <string>
#include <vector>

#include "engine/contest.h"
#include "engine/log_index.h"
#include "engine/qso_record.h"

namespace quorva {

// Contests without tours list a fixed matrix, one row per band and mode;
// contests with tours a plain list.
struct PreviousLayout {
  bool Matrix = false;
  std::vector<std::string> Bands, Modes;
};
// entryMode stands for the mode of a single-mode contest (its first mode when empty).
PreviousLayout PreviousContactLayout(const TContest* contest, const std::string& entryMode);

// Fills prev with the contacts of exactly this call in log order; the matrix
// skips those whose band or mode has no row. Returns each listed contact's
// matrix row (band * modes + mode), or -1 for every contact of a plain list.
std::vector<int> CollectPreviousContacts(const TQSODataArr& log, LogCallIndex& index, const std::string& call,
                                         const PreviousLayout& layout, TQSODataArr& prev);

}  // namespace quorva
