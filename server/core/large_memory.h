#pragma once
// Zeroed memory for the server's growing stores. Pieces of 2 MiB and more
// are mapped on a 2 MiB boundary and asked to be backed by huge pages: a
// store that grows by such a piece costs one page fault instead of 512, and
// on a virtual machine those faults are most of what storing a contact costs.
#include <cstddef>

namespace quorva {

inline constexpr std::size_t kLargePiece = std::size_t{2} << 20;

// bytes of zeroed memory; throws std::bad_alloc when there is none.
void* AllocateZeroed(std::size_t bytes);
// Gives back what AllocateZeroed(bytes) returned.
void FreeZeroed(void* p, std::size_t bytes);

}  // namespace quorva
