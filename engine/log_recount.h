#pragma once
// The rebuild of the totals in pieces, for a caller whose event loop runs
// between them, and the write-back that ends every rebuild.
#include <cstddef>
#include <optional>
#include <vector>

#include "engine/log_file.h"
#include "engine/mult_rules.h"
#include "engine/scoring_context.h"

namespace quorva {

// RecalcLogTotals in pieces: construct it (after ResetLogTotals and
// ClearMultBands), then Step until it answers true. The log and the lists
// must not change in between; the context's references must outlive it.
class LogTotalsRecount {
 public:
  // With indexCurrent the caller vouches that every change in place since
  // the call index was built went through LogCallIndex::Update: the index
  // then only takes in the records appended since, instead of being built
  // anew (a pause of its own at tens of thousands of contacts).
  explicit LogTotalsRecount(const ScoringContext& c, MultRowFinder rows = FindMultRow, bool indexCurrent = false);
  // Counts up to n more records; true once the whole log is counted and the
  // statistics grid and labels are written.
  bool Step(std::size_t n);
  // Records whose MultString changed, for the caller to write back.
  const std::vector<std::size_t>& Changed() const { return changed_; }

 private:
  ScoringContext c_;
  MultRowFinder rows_;
  bool derive_;
  bool grouped_ = false;
  std::size_t next_ = 0;
  std::optional<std::size_t> lastCounted_;
  std::vector<std::size_t> changed_;
};

// The records whose multiplier text a rebuild changed go back to the file:
// one by one or, when they are many, the whole file anew.
LogIoResult WriteBackRecords(const ScoringContext& c, const std::vector<std::size_t>& changed);

}  // namespace quorva
