#pragma once
// The server's stored records, byte for byte as in the file, in blocks of a
// fixed size that are never moved: appending to a log of tens of thousands
// copies nothing on the server's only thread, where a growing vector would
// copy the whole log at every doubling. TServerLog shows them decoded.
#include <algorithm>
#include <cstddef>
#include <compare>
#include <iterator>
#include <memory>
#include <vector>

#include "engine/qso_record.h"
#include "server/core/large_memory.h"

namespace quorva {

class RecordStore {
 public:
  static constexpr std::size_t kBlockRecords = kLargePiece / sizeof(QSOBytes);  // a block is one large piece

  class const_iterator {
   public:
    using iterator_category = std::random_access_iterator_tag;
    using value_type = QSOBytes;
    using difference_type = std::ptrdiff_t;
    using pointer = const QSOBytes*;
    using reference = const QSOBytes&;
    const_iterator() = default;
    const_iterator(const RecordStore* s, std::size_t i) : s_(s), i_(i) {}
    reference operator*() const { return (*s_)[i_]; }
    pointer operator->() const { return &(*s_)[i_]; }
    reference operator[](difference_type n) const { return (*s_)[i_ + n]; }
    const_iterator& operator++() { return ++i_, *this; }
    const_iterator operator++(int) { auto t = *this; ++i_; return t; }
    const_iterator& operator--() { return --i_, *this; }
    const_iterator operator--(int) { auto t = *this; --i_; return t; }
    const_iterator& operator+=(difference_type n) { return i_ += n, *this; }
    const_iterator& operator-=(difference_type n) { return i_ -= n, *this; }
    friend const_iterator operator+(const_iterator a, difference_type n) { return a += n; }
    friend const_iterator operator+(difference_type n, const_iterator a) { return a += n; }
    friend const_iterator operator-(const_iterator a, difference_type n) { return a -= n; }
    friend difference_type operator-(const const_iterator& a, const const_iterator& b) {
      return static_cast<difference_type>(a.i_) - static_cast<difference_type>(b.i_);
    }
    friend bool operator==(const const_iterator& a, const const_iterator& b) { return a.i_ == b.i_; }
    friend auto operator<=>(const const_iterator& a, const const_iterator& b) { return a.i_ <=> b.i_; }

   private:
    const RecordStore* s_ = nullptr;
    std::size_t i_ = 0;
  };
  using value_type = QSOBytes;
  using iterator = const_iterator;
  using size_type = std::size_t;

  RecordStore() = default;
  RecordStore(const RecordStore& o) { *this = o; }
  RecordStore& operator=(const RecordStore& o) {
    if (this == &o) return *this;
    clear();
    for (const QSOBytes& r : o) emplace_back() = r;
    return *this;
  }
  RecordStore(RecordStore&&) noexcept = default;
  RecordStore& operator=(RecordStore&&) noexcept = default;

  std::size_t size() const { return size_; }
  bool empty() const { return size_ == 0; }
  QSOBytes& operator[](std::size_t i) { return blocks_[i / kBlockRecords][i % kBlockRecords]; }
  const QSOBytes& operator[](std::size_t i) const { return blocks_[i / kBlockRecords][i % kBlockRecords]; }
  QSOBytes& back() { return (*this)[size_ - 1]; }
  const QSOBytes& back() const { return (*this)[size_ - 1]; }
  const_iterator begin() const { return {this, 0}; }
  const_iterator end() const { return {this, size_}; }

  // A new record at the end, its bytes for the caller to fill.
  QSOBytes& emplace_back() {
    if (size_ == blocks_.size() * kBlockRecords) {
      blocks_.reserve(blocks_.size() + 1);
      blocks_.emplace_back(static_cast<QSOBytes*>(next_.Take()));
      // A log that grows past its first block keeps the next one ready.
      if (blocks_.size() >= 2) next_.Prepare();
    }
    return (*this)[size_++];
  }
  void clear() {
    blocks_.clear();
    size_ = 0;
  }
  void assign(const std::vector<QSOBytes>& records) {
    clear();
    for (const QSOBytes& r : records) emplace_back() = r;
  }

  friend bool operator==(const RecordStore& a, const RecordStore& b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin());
  }
  friend bool operator==(const RecordStore& a, const std::vector<QSOBytes>& b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin());
  }

 private:
  struct FreeBlock {
    void operator()(QSOBytes* b) const { FreeZeroed(b, kLargePiece); }
  };
  std::vector<std::unique_ptr<QSOBytes[], FreeBlock>> blocks_;
  std::size_t size_ = 0;
  NextPiece next_;
};

// The server's log as contacts, decoded from its stored records when read: a
// contact costs the server its 312 bytes and nothing more until someone
// looks at it. A copy holds a copy of the records.
class TServerLog {
 public:
  class const_iterator {
   public:
    using iterator_category = std::input_iterator_tag;
    using value_type = TQSOData;
    using difference_type = std::ptrdiff_t;
    using pointer = void;
    using reference = TQSOData;
    const_iterator() = default;
    const_iterator(const RecordStore* s, std::size_t i) : s_(s), i_(i) {}
    TQSOData operator*() const { return DecodeQSO((*s_)[i_].data()); }
    const_iterator& operator++() { return ++i_, *this; }
    const_iterator operator++(int) { auto t = *this; ++i_; return t; }
    friend bool operator==(const const_iterator& a, const const_iterator& b) { return a.i_ == b.i_; }

   private:
    const RecordStore* s_ = nullptr;
    std::size_t i_ = 0;
  };
  using value_type = TQSOData;
  using iterator = const_iterator;

  std::size_t size() const { return records_.size(); }
  bool empty() const { return records_.empty(); }
  TQSOData operator[](std::size_t i) const { return DecodeQSO(records_[i].data()); }
  const_iterator begin() const { return {&records_, 0}; }
  const_iterator end() const { return {&records_, records_.size()}; }

  const RecordStore& Records() const { return records_; }
  RecordStore& Records() { return records_; }

  friend bool operator==(const TServerLog& a, const TServerLog& b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin());
  }

 private:
  RecordStore records_;
};

}  // namespace quorva
