/*
 * Each queued byte is either copied into 16 KiB blocks of the queue's own or, for shared runs of
 * kHoldShared bytes and more, held in a block that points at the shared bytes. Front lists the
 * unsent bytes in queue order as iovec pieces, and Consume moves past what went out. Emptied own
 * blocks go to a spare list for the thread, where the next Append takes them before allocating.
 */
#include "server/core/out_queue.h"

#include <algorithm>
#include <cstring>

namespace quorva {
namespace {

std::vector<std::unique_ptr<uint8_t[]>>& Spare() {
  thread_local std::vector<std::unique_ptr<uint8_t[]>> spare;
  return spare;
}

void GiveBack(std::unique_ptr<uint8_t[]> bytes) {
  auto& spare = Spare();
  // Blocks that held shared bytes have no own bytes and are not kept; past kSpareBlocks the block
  // is freed.
  if (bytes && spare.size() < OutQueue::kSpareBlocks) spare.push_back(std::move(bytes));
}

}  // namespace

std::size_t OutQueue::SpareBlocks() { return Spare().size(); }

void OutQueue::Append(const uint8_t* data, std::size_t n) {
  size_ += n;
  while (n > 0) {
    // A shared tail has no own bytes to fill, so copied bytes start a new block after it. With the
    // tail at end 16000 and n = 1000, 384 bytes fill it and 616 start the next block.
    if (blocks_.empty() || !blocks_.back().bytes || blocks_.back().end == kBlock) {
      Block b;
      if (auto& spare = Spare(); !spare.empty()) {
        b.bytes = std::move(spare.back());
        spare.pop_back();
      } else {
        b.bytes = std::make_unique_for_overwrite<uint8_t[]>(kBlock);
      }
      b.data = b.bytes.get();
      blocks_.push_back(std::move(b));
    }
    Block& tail = blocks_.back();
    const std::size_t take = std::min(n, kBlock - tail.end);
    std::memcpy(tail.bytes.get() + tail.end, data, take);
    tail.end += take;
    data += take;
    n -= take;
  }
}

void OutQueue::Append(const SharedBytes& bytes, std::size_t n) {
  if (n < kHoldShared) return Append(bytes.get(), n);
  size_ += n;
  Block b;
  b.shared = bytes;
  b.data = bytes.get();
  b.end = n;
  blocks_.push_back(std::move(b));
}

void OutQueue::Drop(Block& b) {
  GiveBack(std::move(b.bytes));
  b.shared.reset();
}

int OutQueue::Front(iovec* parts, int maxParts, std::size_t maxBytes) const {
  int k = 0;
  for (auto it = blocks_.begin(); it != blocks_.end() && k < maxParts && maxBytes > 0; ++it, ++k) {
    // The last piece is cut to what maxBytes leaves. With 10 and 20 unsent bytes and maxBytes 25,
    // the pieces are 10 and 15 bytes.
    const std::size_t len = std::min(it->end - it->begin, maxBytes);
    parts[k].iov_base = const_cast<uint8_t*>(it->data + it->begin);
    parts[k].iov_len = len;
    maxBytes -= len;
  }
  return k;
}

void OutQueue::Consume(std::size_t n) {
  // Clamping n keeps the loop inside blocks_ even when told more went out than was queued.
  n = std::min(n, size_);
  size_ -= n;
  while (n > 0) {
    Block& head = blocks_.front();
    const std::size_t take = std::min(n, head.end - head.begin);
    head.begin += take;
    n -= take;
    if (head.begin < head.end) break;
    Drop(head);
    blocks_.pop_front();
  }
}

void OutQueue::Release() {
  for (Block& b : blocks_) Drop(b);
  blocks_.clear();
  size_ = 0;
}

}  // namespace quorva
