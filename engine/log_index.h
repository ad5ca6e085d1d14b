#pragma once
// Indexes that keep the per-keystroke checks independent of the log's length:
// the log's records by call, and a multiplier list's entries by name. Both are
// derived data: they follow their source by Sync (cheap when nothing changed)
// and every hit is checked against the source, so a stale entry never gives a
// wrong answer.
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/qso_record.h"

namespace quorva {

struct TMultData;
using TMultArray = std::vector<TMultData>;

struct TransparentStringHash {
  using is_transparent = void;
  std::size_t operator()(std::string_view s) const noexcept { return std::hash<std::string_view>{}(s); }
};
template <typename V>
using StringMap = std::unordered_map<std::string, V, TransparentStringHash, std::equal_to<>>;

// Folds a call for the "differ only in letter case" comparison: Latin and
// Cyrillic letters to upper case.
std::string FoldCallCase(std::string_view call);

class LogCallIndex {
 public:
  // Indexes the whole log anew.
  void Rebuild(const TQSODataArr& log);
  // Adds the records appended since the last call; rebuilds when the log
  // shrank or its last indexed record is no longer the one that was indexed.
  void Sync(const TQSODataArr& log);
  // Record i was changed in place (its call may differ from oldCall).
  void Update(const TQSODataArr& log, std::size_t i, std::string_view oldCall);

  // Ascending indexes of the records whose Call equals call exactly. The
  // caller re-checks Call, since an in-place edit may not have been reported.
  const std::vector<uint32_t>& Find(std::string_view call) const;
  // Number of different calls, letter case ignored.
  std::size_t DistinctCalls() const { return folded_.size(); }
  // Every different exact call text of the log.
  template <typename F>
  void ForEachCall(F&& f) const {
    for (const auto& [call, idx] : byCall_)
      if (!idx.empty()) f(call);
  }

 private:
  void Add(const TQSOData& q, uint32_t i);
  void Remove(std::string_view call, uint32_t i);

  StringMap<std::vector<uint32_t>> byCall_;
  StringMap<uint32_t> folded_;  // folded call -> number of records
  std::size_t indexed_ = 0;
  std::string lastId_, lastCall_;  // identity of record indexed_ - 1
};

class MultNameIndex {
 public:
  void Rebuild(const TMultArray& list);
  void Sync(const TMultArray& list);
  // Ascending positions of the entries named name (verified against list).
  const std::vector<uint32_t>& Find(const TMultArray& list, std::string_view name);

 private:
  StringMap<std::vector<uint32_t>> byName_;
  std::size_t indexed_ = 0;
  std::string firstName_, lastName_;
};

}  // namespace quorva
