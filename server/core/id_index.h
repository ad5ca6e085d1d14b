#pragma once
// Where the server's log holds each contact identifier last: an open-address
// table over the stored records, so that a contact costs the relay one probe
// and no allocation of its own. A slot holds a record's index and a part of
// its identifier's hash; the identifier itself is read from the record. The
// table lives in zeroed memory, where a free slot is all zeros.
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
  friend bool operator==(const IdKey&, const IdKey&) = default;
};

class IdIndex {
 public:
  // records must outlive the index; a record's identifier never changes in place.
  explicit IdIndex(const RecordStore& records) : records_(records) {}

  // 1 + the index of the last record with the key; 0 when none has it.
  std::size_t Find(const IdKey& k) const {
    if (!slots_) return 0;
    const uint64_t h = Hash(k);
    for (std::size_t i = h & mask_;; i = (i + 1) & mask_) {
      const Slot& s = slots_[i];
      if (s.at == 0) return 0;
      if (Holds(s, h, k)) return s.at;
    }
  }
  // The record appended last holds the key.
  void Appended(const IdKey& k) {
    if ((used_ + 1) * 2 > capacity_) return Rebuild();
    Put(k, records_.size() - 1);
  }
  // Indexes every record anew, in order, so that each key finds its last.
  void Rebuild() {
    std::size_t capacity = 1024;
    while (records_.size() * 2 > capacity) capacity *= 2;
    slots_ = Slots(static_cast<Slot*>(AllocateZeroed(capacity * sizeof(Slot))), FreeSlots{capacity});
    capacity_ = capacity;
    mask_ = capacity - 1;
    used_ = 0;
    for (std::size_t i = 0; i < records_.size(); ++i) Put(IdKey::Of(records_[i].data()), i);
  }

 private:
  struct Slot {
    uint32_t tag;  // the hash's upper half
    uint32_t at;   // 1 + index; 0: free
  };
  struct FreeSlots {
    std::size_t capacity;
    void operator()(Slot* s) const { FreeZeroed(s, capacity * sizeof(Slot)); }
  };
  using Slots = std::unique_ptr<Slot[], FreeSlots>;

  static uint64_t Hash(const IdKey& k) {
    uint64_t h = k.lo ^ (k.hi * 0x9E3779B97F4A7C15ull);
    h ^= h >> 33;
    h *= 0xff51afd7ed558ccdull;
    h ^= h >> 33;
    h *= 0xc4ceb9fe1a85ec53ull;
    h ^= h >> 33;
    return h;
  }
  bool Holds(const Slot& s, uint64_t h, const IdKey& k) const {
    return s.tag == static_cast<uint32_t>(h >> 32) && IdKey::Of(records_[s.at - 1].data()) == k;
  }
  void Put(const IdKey& k, std::size_t index) {
    const uint64_t h = Hash(k);
    for (std::size_t i = h & mask_;; i = (i + 1) & mask_) {
      Slot& s = slots_[i];
      if (s.at != 0 && !Holds(s, h, k)) continue;
      used_ += s.at == 0;
      s = Slot{static_cast<uint32_t>(h >> 32), static_cast<uint32_t>(index + 1)};
      return;
    }
  }

  const RecordStore& records_;
  Slots slots_{nullptr, FreeSlots{0}};
  std::size_t capacity_ = 0;
  std::size_t used_ = 0;
  std::size_t mask_ = 0;
};

}  // namespace quorva
