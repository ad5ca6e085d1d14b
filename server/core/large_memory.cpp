#include "server/core/large_memory.h"

#include <sys/mman.h>

#include <cstdint>
#include <cstdlib>
#include <new>
#include <system_error>

namespace quorva {
namespace {

std::size_t Mapped(std::size_t bytes) { return (bytes + kLargePiece - 1) / kLargePiece * kLargePiece; }

}  // namespace

void* AllocateZeroed(std::size_t bytes) {
  if (bytes < kLargePiece) {
    void* p = std::calloc(1, bytes ? bytes : 1);
    if (!p) throw std::bad_alloc();
    return p;
  }
  const std::size_t size = Mapped(bytes);
  // One piece more than needed, so that a 2 MiB boundary lies inside; the ends are given back.
  void* raw = ::mmap(nullptr, size + kLargePiece, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (raw == MAP_FAILED) throw std::bad_alloc();
  const auto start = reinterpret_cast<uintptr_t>(raw);
  const uintptr_t aligned = (start + kLargePiece - 1) & ~(uintptr_t{kLargePiece} - 1);
  if (aligned > start) ::munmap(raw, aligned - start);
  if (const uintptr_t tail = start + size + kLargePiece - (aligned + size); tail > 0)
    ::munmap(reinterpret_cast<void*>(aligned + size), tail);
  // Refused where the system has no huge pages: small pages then, as anywhere.
  ::madvise(reinterpret_cast<void*>(aligned), size, MADV_HUGEPAGE);
  return reinterpret_cast<void*>(aligned);
}

void FreeZeroed(void* p, std::size_t bytes) {
  if (!p) return;
  if (bytes < kLargePiece) std::free(p);
  else ::munmap(p, Mapped(bytes));
}

NextPiece& NextPiece::operator=(NextPiece&& o) noexcept {
  if (this != &o) {
    Drop();
    next_ = std::move(o.next_);
  }
  return *this;
}

void NextPiece::Prepare() {
  if (next_.valid()) return;
  try {
    next_ = std::async(std::launch::async, [] {
      auto* p = static_cast<volatile unsigned char*>(AllocateZeroed(kLargePiece));
      // Touched here, so that the system hands out and zeroes its pages now.
      for (std::size_t at = 0; at < kLargePiece; at += 4096) p[at] = 0;
      return const_cast<void*>(static_cast<volatile void*>(p));
    });
  } catch (const std::system_error&) {
    next_ = {};
  }
}

void* NextPiece::Take() {
  if (!next_.valid()) return AllocateZeroed(kLargePiece);
  return next_.get();
}

void NextPiece::Drop() noexcept {
  if (!next_.valid()) return;
  try {
    FreeZeroed(next_.get(), kLargePiece);
  } catch (...) {
    // Never made: nothing to give back.
  }
}

}  // namespace quorva
