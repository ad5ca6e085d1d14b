/*
 * Keeps two indexes in step with the arrays they are built from: log positions by exact call, and
 * a multiplier list's positions by name. Sync takes in only the entries appended since its last
 * call, and rebuilds everything when the remembered last record, or the first and last names, no
 * longer match. Each exact call gets a reusable number. Its byte pairs feed the substring search,
 * and recordsById_ points into byCall_'s vectors, so a copy must re-point those pointers. A
 * thread-local KnownCall entry lets Find skip the lookup, and any change to the index drops it.
 */
#include "engine/log_index.h"

#include <algorithm>

#include "engine/codepoints.h"
#include "engine/contest.h"

namespace quorva {
namespace {
const std::vector<uint32_t> kNone;

// The call a LogCallIndex::KnownCall of this thread vouches for.
struct Known {
  const LogCallIndex* index = nullptr;
  const std::string* call = nullptr;
  const std::vector<uint32_t>* records = nullptr;
};
// Set only while a KnownCall lives. Add, Remove and ClearCalls of the same index clear it, so Find
// never answers from a vector that has since changed.
thread_local Known t_known;

// ASCII a..z and Cyrillic а..я move down by 32 to their capitals, and ѐ..џ (U+0450..U+045F) moves
// down by 80 to U+0400..U+040F. Every other code point is returned unchanged.
char32_t UpperLetter(char32_t c) {
  if (c >= U'a' && c <= U'z') return c - 32;
  if (c >= U'\u0430' && c <= U'\u044F') return c - 32;  // а..я
  if (c >= U'\u0450' && c <= U'\u045F') return c - 80;  // ѐ..џ (ё, є, і, ї, ў ...)
  return c;
}
}  // namespace

std::string FoldCallCase(std::string_view call) {
  if (IsAscii(call)) {
    std::string out(call);
    for (char& ch : out)
      if (ch >= 'a' && ch <= 'z') ch = static_cast<char>(ch - 32);
    return out;
  }
  std::string out;
  out.reserve(call.size());
  for (std::size_t i = 0; i < call.size();) AppendUtf8(out, UpperLetter(NextCodePoint(call, i)));
  return out;
}

// Any byte at or above 0x80 answers false, even for Cyrillic text already in capitals. That only
// costs the caller a copy that FoldCallCase returns unchanged.
bool IsCallCaseFolded(std::string_view call) {
  for (char ch : call)
    if ((ch >= 'a' && ch <= 'z') || static_cast<unsigned char>(ch) >= 0x80) return false;
  return true;
}

// recordsById_ starts as nulls of the same length and is then pointed at this copy's own byCall_
// vectors. Copied pointers would still aim into the other index's map.
LogCallIndex::LogCallIndex(const LogCallIndex& other)
    : byCall_(other.byCall_),
      folded_(other.folded_),
      indexed_(other.indexed_),
      lastId_(other.lastId_),
      lastCall_(other.lastCall_),
      callById_(other.callById_),
      recordsById_(other.recordsById_.size(), nullptr),
      freeIds_(other.freeIds_),
      idOf_(other.idOf_),
      pairs_(other.pairs_) {
  for (std::size_t id = 0; id < callById_.size(); ++id)
    if (!callById_[id].empty()) recordsById_[id] = &byCall_.find(callById_[id])->second;
}

// The temporary goes through the copy constructor, which re-points the pointers, and is then
// move-assigned. A moved map keeps its elements in place, so the pointers stay valid.
LogCallIndex& LogCallIndex::operator=(const LogCallIndex& other) {
  if (this != &other) *this = LogCallIndex(other);
  return *this;
}

void LogCallIndex::Rebuild(const TQSODataArr& log) {
  byCall_.clear();
  folded_.clear();
  ClearCalls();
  indexed_ = 0;
  lastId_.clear();
  lastCall_.clear();
  Sync(log);
}

void LogCallIndex::Sync(const TQSODataArr& log) {
  // The log shrank, or its last indexed record no longer carries the remembered call and QSOId, as
  // after a deletion or reload. Either way every record is indexed again from position 0.
  if (log.size() < indexed_ ||
      (indexed_ > 0 && (log[indexed_ - 1].Call != lastCall_ || log[indexed_ - 1].QSOId != lastId_))) {
    indexed_ = 0;
    byCall_.clear();
    folded_.clear();
    ClearCalls();
  }
  const std::size_t from = indexed_;
  for (; indexed_ < log.size(); ++indexed_) Add(log[indexed_], static_cast<uint32_t>(indexed_));
  // Nothing indexed: the last record is the one remembered (checked above).
  if (indexed_ > 0 && indexed_ != from) {
    lastCall_ = log[indexed_ - 1].Call;
    lastId_ = log[indexed_ - 1].QSOId;
  }
}

void LogCallIndex::ClearCalls() {
  if (t_known.index == this) t_known = {};
  callById_.clear();
  recordsById_.clear();
  freeIds_.clear();
  idOf_.clear();
  pairs_.clear();
}

namespace {
// The different pairs of adjacent bytes of a call.
std::vector<uint16_t> PairsOf(std::string_view call, uint16_t (*pair)(char, char)) {
  std::vector<uint16_t> out;
  for (std::size_t i = 0; i + 1 < call.size(); ++i) out.push_back(pair(call[i], call[i + 1]));
  std::sort(out.begin(), out.end());
  out.erase(std::unique(out.begin(), out.end()), out.end());
  return out;
}
}  // namespace

// The last freed number is reused before a new one is added. Each pair list stays ascending: the
// number is appended when it is the largest, and inserted otherwise, so a reused 3 goes into [1,
// 5] as [1, 3, 5].
void LogCallIndex::AddCall(const std::string& call, const std::vector<uint32_t>& records) {
  uint32_t id;
  if (!freeIds_.empty()) {
    id = freeIds_.back();
    freeIds_.pop_back();
    callById_[id] = call;
    recordsById_[id] = &records;
  } else {
    id = static_cast<uint32_t>(callById_.size());
    callById_.push_back(call);
    recordsById_.push_back(&records);
  }
  idOf_[call] = id;
  for (uint16_t p : PairsOf(call, &Pair)) {
    auto& ids = pairs_[p];
    if (ids.empty() || ids.back() < id)
      ids.push_back(id);
    else
      ids.insert(std::lower_bound(ids.begin(), ids.end(), id), id);
  }
}

void LogCallIndex::RemoveCall(std::string_view call) {
  auto it = idOf_.find(call);
  if (it == idOf_.end()) return;
  const uint32_t id = it->second;
  idOf_.erase(it);
  for (uint16_t p : PairsOf(call, &Pair)) {
    auto pit = pairs_.find(p);
    if (pit == pairs_.end()) continue;
    auto& ids = pit->second;
    auto at = std::lower_bound(ids.begin(), ids.end(), id);
    if (at != ids.end() && *at == id) ids.erase(at);
    if (ids.empty()) pairs_.erase(pit);
  }
  callById_[id].clear();
  recordsById_[id] = nullptr;
  freeIds_.push_back(id);
}

// Positions go in sorted order, so Find stays ascending even when Update re-adds an earlier
// record. folded_ counts records, so a folded call disappears only with its last record.
void LogCallIndex::Add(const TQSOData& q, uint32_t i) {
  if (t_known.index == this) t_known = {};  // a change of the index ends what was vouched for
  auto& list = byCall_[q.Call];
  if (list.empty()) AddCall(q.Call, list);
  list.insert(std::upper_bound(list.begin(), list.end(), i), i);
  ++folded_[FoldCallCase(q.Call)];
}

void LogCallIndex::Remove(std::string_view call, uint32_t i) {
  if (t_known.index == this) t_known = {};
  auto it = byCall_.find(call);
  if (it == byCall_.end()) return;
  auto pos = std::lower_bound(it->second.begin(), it->second.end(), i);
  if (pos == it->second.end() || *pos != i) return;
  it->second.erase(pos);
  if (it->second.empty()) {
    RemoveCall(call);
    byCall_.erase(it);
  }
  auto f = folded_.find(FoldCallCase(call));
  if (f != folded_.end() && --f->second == 0) folded_.erase(f);
}

// A position not yet indexed is no in-place edit, so Sync takes it in. When the edited record is
// the last one indexed, its new identity is remembered; otherwise the next Sync would see a
// mismatch and rebuild.
void LogCallIndex::Update(const TQSODataArr& log, std::size_t i, std::string_view oldCall) {
  if (i >= indexed_ || i >= log.size()) {
    Sync(log);
    return;
  }
  Remove(oldCall, static_cast<uint32_t>(i));
  Add(log[i], static_cast<uint32_t>(i));
  if (i + 1 == indexed_) {
    lastCall_ = log[i].Call;
    lastId_ = log[i].QSOId;
  }
}

LogCallIndex::KnownCall::KnownCall(const LogCallIndex& index, const std::string& call,
                                   const std::vector<uint32_t>& records) {
  t_known = {&index, &call, &records};
}

LogCallIndex::KnownCall::~KnownCall() { t_known = {}; }

const std::vector<uint32_t>& LogCallIndex::Find(std::string_view call) const {
  if (t_known.index == this && *t_known.call == call) return *t_known.records;
  auto it = byCall_.find(call);
  return it == byCall_.end() ? kNone : it->second;
}

void MultNameIndex::Rebuild(const TMultArray& list) {
  byName_.clear();
  indexed_ = 0;
  Sync(list);
}

// Only the first and last names are compared. An entry changed in the middle goes unseen here, and
// Find's check against the list covers it.
void MultNameIndex::Sync(const TMultArray& list) {
  if (list.size() < indexed_ ||
      (indexed_ > 0 && (list[0].Name != firstName_ || list[indexed_ - 1].Name != lastName_))) {
    byName_.clear();
    indexed_ = 0;
  }
  for (; indexed_ < list.size(); ++indexed_) byName_[list[indexed_].Name].push_back(static_cast<uint32_t>(indexed_));
  if (indexed_ > 0) {
    firstName_ = list[0].Name;
    lastName_ = list[indexed_ - 1].Name;
  }
}

// A hit is used only when every position is inside the list and still holds name. Otherwise the
// index is rebuilt once and searched again, and a second stale answer gives kNone.
const std::vector<uint32_t>& MultNameIndex::Find(const TMultArray& list, std::string_view name) {
  Sync(list);
  for (int attempt = 0; attempt < 2; ++attempt) {
    auto it = byName_.find(name);
    if (it == byName_.end()) return kNone;
    bool valid = std::all_of(it->second.begin(), it->second.end(),
                             [&](uint32_t i) { return i < list.size() && list[i].Name == name; });
    if (valid) return it->second;
    Rebuild(list);  // the list was changed behind our back
  }
  return kNone;
}

}  // namespace quorva
