/*
 * Stores each derived record and files its position under the key (kind, name, band bit) of every
 * kind it applies to, in sorted vectors. Set replaces or appends a record: Leave removes the old
 * record from its groups, and Enter adds the new one. Start resets the index for a contest and own
 * call. Covers then tells whether the index still matches a log of a given size. SetFlag moves a
 * position in or out of a group's flagged list without touching the stored record.
 */
#include "engine/mult_groups.h"

#include <algorithm>
#include <functional>

namespace quorva {
namespace {

// Sorted positions: appends in log order cost nothing to find.
void InsertSorted(std::vector<uint32_t>& v, uint32_t i) {
  // A position past the last one, as when a log is appended in order, is pushed at the end without
  // a search.
  if (v.empty() || v.back() < i) {
    v.push_back(i);
    return;
  }
  auto it = std::lower_bound(v.begin(), v.end(), i);
  // The check above makes v.back() at least i, so it points at an element; a position already held
  // is not added twice.
  if (*it != i) v.insert(it, i);
}

void EraseSorted(std::vector<uint32_t>& v, uint32_t i) {
  auto it = std::lower_bound(v.begin(), v.end(), i);
  // A position that is not held is left alone.
  if (it != v.end() && *it == i) v.erase(it);
}

}  // namespace

std::size_t MultGroupIndex::KeyHash::operator()(const Key& k) const noexcept {
  const std::size_t h = std::hash<std::string>{}(std::get<1>(k));
  // The kind shifted by 20 is xored with the band bit, spread by a large odd multiplier and xored
  // into the name's hash.
  return h ^ (static_cast<std::size_t>(std::get<0>(k)) << 20 ^ std::get<2>(k)) * 0x9e3779b97f4a7c15ull;
}

void MultGroupIndex::Clear() {
  built_ = false;
  records_.clear();
  groups_.clear();
}

void MultGroupIndex::Start(const std::string& contest, const std::string& ownCall, bool bandLocal[3]) {
  Clear();
  // Set after Clear, so Covers holds for an empty log right away.
  built_ = true;
  contest_ = contest;
  ownCall_ = ownCall;
  for (int k = 0; k < 3; ++k) bandLocal_[k] = bandLocal[k];
}

bool MultGroupIndex::Covers(std::size_t size, const std::string& contest, const std::string& ownCall) const {
  return built_ && records_.size() == size && contest == contest_ && ownCall == ownCall_;
}

MultGroupIndex::Key MultGroupIndex::KeyOf(int kind, const GroupedContact& g) const {
  // A kind that is not band-local uses bit 0, so contacts on all bands share one group.
  return {kind, g.kind[kind].name, bandLocal_[kind] ? g.bit : uint16_t{0}};
}

void MultGroupIndex::Enter(std::size_t i, const GroupedContact& g) {
  // A record that is not counted joins no group, though Set still stores it.
  if (!g.counted) return;
  for (int k = 0; k < g.kinds && k < 3; ++k) {
    const GroupedKind& gk = g.kind[k];
    if (!gk.applies) continue;
    Group& group = groups_[KeyOf(k, g)];
    InsertSorted(group.members, static_cast<uint32_t>(i));
    if (gk.flagged) InsertSorted(group.flagged, static_cast<uint32_t>(i));
    // Slot 2, for example, sets bit 4; Leave never clears these gathered bits.
    group.slotMask |= static_cast<uint8_t>(1u << gk.slot);
    group.bits |= g.bit;
    group.bandless |= g.bit == 0;
    group.growing |= gk.growing;
  }
}

void MultGroupIndex::Leave(std::size_t i, const GroupedContact& g) {
  if (!g.counted) return;
  for (int k = 0; k < g.kinds && k < 3; ++k) {
    if (!g.kind[k].applies) continue;
    auto it = groups_.find(KeyOf(k, g));
    // The group may already have gone with its last member.
    if (it == groups_.end()) continue;
    EraseSorted(it->second.members, static_cast<uint32_t>(i));
    EraseSorted(it->second.flagged, static_cast<uint32_t>(i));
    // An emptied group is erased, so Members answers its key with the shared empty group.
    if (it->second.members.empty()) groups_.erase(it);
  }
}

void MultGroupIndex::SetFlag(const Key& key, std::size_t i, bool flagged) {
  auto it = groups_.find(key);
  if (it == groups_.end()) return;
  if (flagged)
    InsertSorted(it->second.flagged, static_cast<uint32_t>(i));
  else
    EraseSorted(it->second.flagged, static_cast<uint32_t>(i));
}

void MultGroupIndex::Set(std::size_t i, GroupedContact g) {
  // Leave reads the stored old record, so the old record's groups lose the position before the new
  // record's groups gain it.
  if (i < records_.size()) {
    Leave(i, records_[i]);
  } else {
    // A position past the end pads with default records, which are not counted and belong to no
    // group.
    records_.resize(i + 1);
  }
  Enter(i, g);
  // Enter reads g before it is moved into place.
  records_[i] = std::move(g);
}

const MultGroupIndex::Group& MultGroupIndex::Members(const Key& key) const {
  // A static empty group gives a reference that stays valid for any missing key.
  static const Group none;
  auto it = groups_.find(key);
  return it == groups_.end() ? none : it->second;
}

}  // namespace quorva
