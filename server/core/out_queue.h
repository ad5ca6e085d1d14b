#pragma once
// Bytes queued for a peer, kept in blocks that never move: queuing copies
// only what is queued, whatever waits already, and what the network took
// leaves from the front without moving the rest.
#include <sys/uio.h>

#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <vector>

namespace quorva {

// Bytes several queues hold alike and nobody changes any more.
using SharedBytes = std::shared_ptr<const uint8_t[]>;

class OutQueue {
 public:
  static constexpr std::size_t kBlock = 16 * 1024;
  // Shared bytes from this many on are held as they are, not copied: a relay
  // to many peers is then in memory once, and the network takes it from there.
  static constexpr std::size_t kHoldShared = 4 * 1024;

  void Append(const uint8_t* data, std::size_t n);
  // The first n bytes of bytes, held with it rather than copied when there
  // are enough of them.
  void Append(const SharedBytes& bytes, std::size_t n);
  std::size_t Size() const { return size_; }
  bool Empty() const { return size_ == 0; }
  // The first bytes, at most maxBytes, as up to maxParts pieces; returns the
  // number of pieces filled.
  int Front(iovec* parts, int maxParts, std::size_t maxBytes) const;
  // n bytes from the front went out.
  void Consume(std::size_t n);
  // Everything queued is dropped and its room given back.
  void Release();
  ~OutQueue() { Release(); }
  OutQueue() = default;
  OutQueue(const OutQueue&) = delete;
  OutQueue& operator=(const OutQueue&) = delete;

  // Emptied blocks are kept, up to this many, by all the queues of a thread
  // together: queues that fill and drain all the time (every relay of a busy
  // team) neither allocate nor touch memory the system must hand out anew.
  static constexpr std::size_t kSpareBlocks = 512;  // 8 MiB
  static std::size_t SpareBlocks();

 private:
  struct Block {
    std::unique_ptr<uint8_t[]> bytes;  // the queue's own, filled up to end
    SharedBytes shared;                // or bytes held with others
    const uint8_t* data = nullptr;     // whichever of the two it is
    std::size_t begin = 0, end = 0;
  };
  void Drop(Block& b);
  std::deque<Block> blocks_;
  std::size_t size_ = 0;
};

}  // namespace quorva
