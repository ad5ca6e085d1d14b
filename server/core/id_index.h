#pragma once
// Where the server's log holds each contact identifier last: an open-address
// table over the stored records, so that a contact costs the relay one probe
// and no allocation of its own. A slot holds a record's index and the lower
// half of its identifier's hash, which also places it when the table grows;
// the identifier itself is read from the record. The table lives in zeroed
// memory, where a free slot is all zeros.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>

#include "engine/qso_record.h"
#include "server/core/large_memory.h"
#include "server/core/record_store.h"

namespace quorva {

// A record's identifier as its bytes, cut to the field's capacity: two
// records have the same key exactly when they have the same identifier.
struct IdKey {
  uint64_t lo = 0, hi = 0;

  static IdKey Of(const uint8_t* rec) {
    const std::size_t off = qso_layout::QSOId.offset, cap = qso_layout::QSOId.capacity;
    static_assert(qso_layout::QSOId.capacity < 16);
    const std::size_t len = rec[off] > cap ? cap : rec[off];
    uint8_t bytes[16] = {};
    bytes[0] = static_cast<uint8_t>(len);
    std::memcpy(bytes + 1, rec + off + 1, len);
    IdKey k;
    std::memcpy(&k.lo, bytes, 8);
    std::memcpy(&k.hi, bytes + 8, 8);
    return k;
  }
  bool Empty() const { return (lo & 0xff) == 0; }
  // A hash of the key, well mixed in every bit.
  uint32_t Hash() const {
    uint64_t h = lo ^ (hi * 0x9E3779B97F4A7C15ull);
    h ^= h >> 33;
    h *= 0xff51afd7ed558ccdull;
    h ^= h >> 33;
    h *= 0xc4ceb9fe1a85ec53ull;
    h ^= h >> 33;
    return static_cast<uint32_t>(h);
  }
  friend bool operator==(const IdKey&, const IdKey&) = default;
};

class IdIndex {
 public:
  // records must outlive the index; a record's identifier never changes in place.
  explicit IdIndex(const RecordStore& records) : records_(records) {}

  // 1 + the index of the last record with the key; 0 when none has it.
  std::size_t Find(const IdKey& k) const {
    if (!slots_) return 0;
    const uint32_t tag = Tag(k);
    for (std::size_t i = tag & mask_;; i = (i + 1) & mask_) {
      const Slot& s = slots_[i];
      if (s.at == 0) return 0;
      if (Holds(s, tag, k)) return s.at;
    }
  }
  // Asks for the key's slot to be brought into the cache: the lookups of a
  // run of contacts then wait for memory together rather than one by one.
  void Prefetch(const IdKey& k) const {
    if (slots_) __builtin_prefetch(&slots_[Tag(k) & mask_]);
  }
  // The record appended last holds the key.
  void Appended(const IdKey& k) {
    if ((used_ + 1) * 2 > capacity_) Grow(capacity_ == 0 ? kFirstCapacity : capacity_ * 2);
    Put(k, records_.size() - 1);
  }
  // Indexes every record anew, in order, so that each key finds its last.
  void Rebuild() {
    std::size_t capacity = kFirstCapacity;
    while (records_.size() * 2 > capacity) capacity *= 2;
    slots_.reset();
    capacity_ = used_ = 0;
    Grow(capacity);
    for (std::size_t i = 0; i < records_.size(); ++i) Put(IdKey::Of(records_[i].data()), i);
  }

 private:
  static constexpr std::size_t kFirstCapacity = 1024;
  struct Slot {
    uint32_t tag;  // the hash's lower half
    uint32_t at;   // 1 + index; 0: free
  };
  struct FreeSlots {
    std::size_t capacity;
    void operator()(Slot* s) const { FreeZeroed(s, capacity * sizeof(Slot)); }
  };
  using Slots = std::unique_ptr<Slot[], FreeSlots>;

  static uint32_t Tag(const IdKey& k) { return k.Hash(); }
  bool Holds(const Slot& s, uint32_t tag, const IdKey& k) const {
    return s.tag == tag && IdKey::Of(records_[s.at - 1].data()) == k;
  }
  void Put(const IdKey& k, std::size_t index) {
    const uint32_t tag = Tag(k);
    for (std::size_t i = tag & mask_;; i = (i + 1) & mask_) {
      Slot& s = slots_[i];
      if (s.at != 0 && !Holds(s, tag, k)) continue;
      used_ += s.at == 0;
      s = Slot{tag, static_cast<uint32_t>(index + 1)};
      return;
    }
  }
  // The slots in a table of capacity slots, placed by their tags: the keys
  // are different already and their records need not be read.
  void Grow(std::size_t capacity) {
    Slots old(static_cast<Slot*>(AllocateZeroed(capacity * sizeof(Slot))), FreeSlots{capacity});
    old.swap(slots_);
    const std::size_t oldCapacity = capacity_;
    capacity_ = capacity;
    mask_ = capacity - 1;
    for (std::size_t k = 0; k < oldCapacity; ++k) {
      if (old[k].at == 0) continue;
      std::size_t i = old[k].tag & mask_;
      while (slots_[i].at != 0) i = (i + 1) & mask_;
      slots_[i] = old[k];
    }
  }

  const RecordStore& records_;
  Slots slots_{nullptr, FreeSlots{0}};
  std::size_t capacity_ = 0;
  std::size_t used_ = 0;
  std::size_t mask_ = 0;
};

}  // namespace quorva
