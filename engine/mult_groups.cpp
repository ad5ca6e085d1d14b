#include "engine/mult_groups.h"

namespace quorva {

void MultGroupIndex::Clear() {
  built_ = false;
  records_.clear();
  groups_.clear();
}

void MultGroupIndex::Start(const std::string& contest, const std::string& ownCall, bool bandLocal[3]) {
  Clear();
  built_ = true;
  contest_ = contest;
  ownCall_ = ownCall;
  for (int k = 0; k < 3; ++k) bandLocal_[k] = bandLocal[k];
}

bool MultGroupIndex::Covers(std::size_t size, const std::string& contest, const std::string& ownCall) const {
  return built_ && records_.size() == size && contest == contest_ && ownCall == ownCall_;
}

MultGroupIndex::Key MultGroupIndex::KeyOf(int kind, const GroupedContact& g) const {
  return {kind, g.kind[kind].name, bandLocal_[kind] ? g.bit : uint16_t{0}};
}

void MultGroupIndex::Enter(std::size_t i, const GroupedContact& g) {
  if (!g.counted) return;
  for (int k = 0; k < g.kinds && k < 3; ++k) {
    const GroupedKind& gk = g.kind[k];
    if (!gk.applies) continue;
    Group& group = groups_[KeyOf(k, g)];
    group.members.insert(static_cast<uint32_t>(i));
    if (gk.flagged) group.flagged.insert(static_cast<uint32_t>(i));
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
    if (it == groups_.end()) continue;
    it->second.members.erase(static_cast<uint32_t>(i));
    it->second.flagged.erase(static_cast<uint32_t>(i));
    if (it->second.members.empty()) groups_.erase(it);
  }
}

void MultGroupIndex::SetFlag(const Key& key, std::size_t i, bool flagged) {
  auto it = groups_.find(key);
  if (it == groups_.end()) return;
  if (flagged)
    it->second.flagged.insert(static_cast<uint32_t>(i));
  else
    it->second.flagged.erase(static_cast<uint32_t>(i));
}

void MultGroupIndex::Set(std::size_t i, GroupedContact g) {
  if (i < records_.size()) {
    Leave(i, records_[i]);
  } else {
    records_.resize(i + 1);
  }
  Enter(i, g);
  records_[i] = std::move(g);
}

const MultGroupIndex::Group& MultGroupIndex::Members(const Key& key) const {
  static const Group none;
  auto it = groups_.find(key);
  return it == groups_.end() ? none : it->second;
}

}  // namespace quorva
