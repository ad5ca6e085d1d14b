#pragma once
// Where the server's log holds each contact identifier last: an open-address
// table of the identifiers' bytes, so that a contact costs the relay one
// probe and no allocation of its own. The table lives in zeroed memory, where
// a free slot is all zeros: growing it writes only the slots in use.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>

#include "engine/qso_record.h"
#include "server/core/large_memory.h"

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
  friend bool operator==(const IdKey&, const IdKey&) = default;
};

class IdIndex {
 public:
  // 1 + the index stored for the key; 0 when none is.
  std::size_t Find(const IdKey& k) const {
    if (!slots_) return 0;
    for (std::size_t i = Home(k);; i = (i + 1) & mask_) {
      const Slot& s = slots_[i];
      if (s.at == 0) return 0;
      if (s.key == k) return s.at;
    }
  }
  void Set(const IdKey& k, std::size_t index) {
    if ((used_ + 1) * 2 > capacity_) Grow();
    for (std::size_t i = Home(k);; i = (i + 1) & mask_) {
      Slot& s = slots_[i];
      if (s.at == 0) ++used_;
      if (s.at == 0 || s.key == k) {
        s.key = k;
        s.at = index + 1;
        return;
      }
    }
  }
  void Clear() {
    slots_.reset();
    capacity_ = used_ = mask_ = 0;
  }
  std::size_t size() const { return used_; }

 private:
  struct Slot {
    IdKey key;
    std::size_t at = 0;  // 1 + index; 0: free
  };
  std::size_t Home(const IdKey& k) const {
    uint64_t h = k.lo ^ (k.hi * 0x9E3779B97F4A7C15ull);
    h ^= h >> 33;
    h *= 0xff51afd7ed558ccdull;
    h ^= h >> 33;
    h *= 0xc4ceb9fe1a85ec53ull;
    h ^= h >> 33;
    return static_cast<std::size_t>(h) & mask_;
  }
  struct FreeSlots {
    std::size_t capacity;
    void operator()(Slot* s) const { FreeZeroed(s, capacity * sizeof(Slot)); }
  };
  using Slots = std::unique_ptr<Slot[], FreeSlots>;

  void Grow() {
    const std::size_t oldCapacity = capacity_;
    const std::size_t capacity = oldCapacity == 0 ? 1024 : oldCapacity * 2;
    Slots old(static_cast<Slot*>(AllocateZeroed(capacity * sizeof(Slot))), FreeSlots{capacity});
    old.swap(slots_);
    capacity_ = capacity;
    mask_ = capacity - 1;
    used_ = 0;
    for (std::size_t i = 0; i < oldCapacity; ++i)
      if (old[i].at != 0) Set(old[i].key, old[i].at - 1);
  }

  Slots slots_{nullptr, FreeSlots{0}};
  std::size_t capacity_ = 0;
  std::size_t used_ = 0;
  std::size_t mask_ = 0;
};

}  // namespace quorva
