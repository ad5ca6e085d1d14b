#pragma once
// The server's stored records, byte for byte as in the file, in blocks of a
// fixed size that are never moved: appending to a log of tens of thousands
// copies nothing on the server's only thread, where a growing vector would
// copy the whole log at every doubling.
#include <algorithm>
#include <cstddef>
#include <compare>
#include <iterator>
#include <memory>
#include <vector>

#include "engine/qso_record.h"

namespace quorva {

class RecordStore {
 public:
  static constexpr std::size_t kBlockRecords = 1024;  // 312 KiB a block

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
    if (size_ == blocks_.size() * kBlockRecords)
      blocks_.push_back(std::unique_ptr<QSOBytes[]>(new QSOBytes[kBlockRecords]));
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
  std::vector<std::unique_ptr<QSOBytes[]>> blocks_;
  std::size_t size_ = 0;
};

}  // namespace quorva
