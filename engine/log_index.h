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
// Whether FoldCallCase leaves the call as it is (no lower-case ASCII letter,
// nothing beyond ASCII), so that a caller can skip the copy.
bool IsCallCaseFolded(std::string_view call);

class LogCallIndex {
 public:
  LogCallIndex() = default;
  // A copy points its numbers at its own records, not at the original's.
  LogCallIndex(const LogCallIndex& other);
  LogCallIndex& operator=(const LogCallIndex& other);
  LogCallIndex(LogCallIndex&&) noexcept = default;  // the elements move with the map
  LogCallIndex& operator=(LogCallIndex&&) noexcept = default;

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
  // While one lives, Find of its call on this thread answers with its
  // records without a lookup: a caller that holds them (from
  // ForEachEntryContaining) and runs checks that find them again.
  class KnownCall {
   public:
    KnownCall(const LogCallIndex& index, const std::string& call, const std::vector<uint32_t>& records);
    ~KnownCall();
    KnownCall(const KnownCall&) = delete;
    KnownCall& operator=(const KnownCall&) = delete;
  };
  // Number of different calls, letter case ignored.
  std::size_t DistinctCalls() const { return folded_.size(); }
  // Every different exact call text of the log.
  template <typename F>
  void ForEachCall(F&& f) const {
    for (const auto& [call, idx] : byCall_)
      if (!idx.empty()) f(call);
  }
  // Every different exact call text that contains fragment (byte for byte).
  // A fragment of two bytes or more reads only the calls that share its
  // rarest pair of adjacent bytes, so a keystroke does not walk every call.
  template <typename F>
  void ForEachCallContaining(std::string_view fragment, F&& f) const {
    ForEachEntryContaining(fragment, [&](const std::string& call, const std::vector<uint32_t>&) { f(call); });
  }
  // The same with the call's records (as Find gives them), so that a caller
  // of many calls needs no lookup of each.
  template <typename F>
  void ForEachEntryContaining(std::string_view fragment, F&& f) const {
    if (fragment.size() < 2) {
      for (std::size_t id = 0; id < callById_.size(); ++id)
        if (!callById_[id].empty() && callById_[id].find(fragment) != std::string::npos)
          f(callById_[id], *recordsById_[id]);
      return;
    }
    const std::vector<uint32_t>* rarest = nullptr;
    for (std::size_t i = 0; i + 1 < fragment.size(); ++i) {
      auto it = pairs_.find(Pair(fragment[i], fragment[i + 1]));
      if (it == pairs_.end()) return;
      if (!rarest || it->second.size() < rarest->size()) rarest = &it->second;
    }
    for (uint32_t id : *rarest)
      if (callById_[id].find(fragment) != std::string::npos) f(callById_[id], *recordsById_[id]);
  }

 private:
  void Add(const TQSOData& q, uint32_t i);
  void Remove(std::string_view call, uint32_t i);
  static uint16_t Pair(char a, char b) {
    return static_cast<uint16_t>(static_cast<uint8_t>(a) << 8 | static_cast<uint8_t>(b));
  }
  void ClearCalls();
  void AddCall(const std::string& call, const std::vector<uint32_t>& records);
  void RemoveCall(std::string_view call);

  StringMap<std::vector<uint32_t>> byCall_;
  StringMap<uint32_t> folded_;  // folded call -> number of records
  std::size_t indexed_ = 0;
  std::string lastId_, lastCall_;  // identity of record indexed_ - 1
  // The different exact calls by a number of their own (empty: a number
  // free again), and for each pair of adjacent bytes the ascending numbers
  // of the calls that hold it.
  std::vector<std::string> callById_;
  // The byCall_ entry of each number (elements of an unordered_map stay put).
  std::vector<const std::vector<uint32_t>*> recordsById_;
  std::vector<uint32_t> freeIds_;
  StringMap<uint32_t> idOf_;
  std::unordered_map<uint16_t, std::vector<uint32_t>> pairs_;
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
