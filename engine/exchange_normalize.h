#pragma once
// The received exchange in the form that the contest's rules, multiplier lists
// and reports expect: serials padded, zones and regions at a fixed width,
// composite exchanges split and re-assembled.
#include <string>

#include "engine/rule_table.h"
#include "engine/scoring_context.h"

namespace quorva {

// The normalised RcvdExch of QSO under the selected contest; never fails: a
// piece that does not convert leaves the exchange as it was.
std::string NormalizeRcvdExchange(const ScoringContext& c, const TQSOData& QSO);

// Contest Names that appear in more than one row (none when the table is sound).
const std::vector<std::string_view>& NormalizationDuplicates();

}  // namespace quorva
