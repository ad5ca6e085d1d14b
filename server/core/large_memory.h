#pragma once
// Zeroed memory for the server's growing stores. Pieces of 2 MiB and more
// are mapped on a 2 MiB boundary and asked to be backed by huge pages: a
// store that grows by such a piece costs one page fault instead of 512, and
// on a virtual machine those faults are most of what storing a contact costs.
#include <cstddef>
#include <future>

namespace quorva {

inline constexpr std::size_t kLargePiece = std::size_t{2} << 20;

// bytes of zeroed memory; throws std::bad_alloc when there is none.
void* AllocateZeroed(std::size_t bytes);
// Gives back what AllocateZeroed(bytes) returned.
void FreeZeroed(void* p, std::size_t bytes);

// One large piece made ready on a thread of its own while the store that
// will need it goes on: the system maps and zeroes its pages there, and a
// contact that fills the last piece is not kept waiting for the next.
class NextPiece {
 public:
  NextPiece() = default;
  NextPiece(NextPiece&&) noexcept = default;
  NextPiece& operator=(NextPiece&& o) noexcept;
  ~NextPiece() { Drop(); }

  // Starts making a piece ready unless one is; where no thread can be
  // started, the next Take makes it then.
  void Prepare();
  // The prepared piece of kLargePiece zeroed bytes, or one made now; throws
  // std::bad_alloc when there is none. Given back with FreeZeroed.
  void* Take();

 private:
  void Drop() noexcept;
  std::future<void*> next_;
};

}  // namespace quorva
