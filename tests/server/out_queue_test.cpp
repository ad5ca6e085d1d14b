#include "server/core/out_queue.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace quorva {
namespace {

std::string FrontText(const OutQueue& q, std::size_t maxBytes, int maxParts = 8) {
  iovec parts[8];
  const int k = q.Front(parts, maxParts, maxBytes);
  std::string s;
  for (int i = 0; i < k; ++i) s.append(static_cast<const char*>(parts[i].iov_base), parts[i].iov_len);
  return s;
}

// Relays of many sizes queued and written out in pieces of other sizes come
// out as they went in, across block boundaries and emptied blocks.
TEST(OutQueue, GivesTheBytesBackInOrderWhateverThePieces) {
  struct Case {
    std::size_t append, write;
    bool shared;  // every other piece queued as shared bytes
  } cases[] = {{312, 1000, false},       {312, 30 * 1024, false}, {40000, 7, false},
               {OutQueue::kBlock, OutQueue::kBlock, false},       {1, 3, false},
               {100000, 30 * 1024, false}, {312, 1000, true},     {40000, 7, true},
               {OutQueue::kHoldShared, 30 * 1024, true},          {64600, 30 * 1024, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.append << " appended, " << c.write << " written at a time"
                                    << (c.shared ? ", shared" : ""));
    OutQueue q;
    std::string in, out;
    unsigned char next = 0;
    for (int round = 0; round < 40; ++round) {
      std::string chunk(c.append, '\0');
      for (char& ch : chunk) ch = static_cast<char>(next++);
      if (c.shared && round % 2 == 1) {
        std::shared_ptr<uint8_t[]> bytes = std::make_shared_for_overwrite<uint8_t[]>(chunk.size());
        std::memcpy(bytes.get(), chunk.data(), chunk.size());
        q.Append(SharedBytes(std::move(bytes)), chunk.size());
      } else {
        q.Append(reinterpret_cast<const uint8_t*>(chunk.data()), chunk.size());
      }
      in += chunk;
      // Take out a bit less than comes in, so the queue grows and drains by turns.
      const std::string piece = FrontText(q, round % 3 == 2 ? q.Size() : c.write);
      out += piece;
      q.Consume(piece.size());
      ASSERT_EQ(q.Size(), in.size() - out.size());
    }
    while (!q.Empty()) {
      const std::string piece = FrontText(q, c.write, 2);
      ASSERT_FALSE(piece.empty());
      out += piece;
      q.Consume(piece.size());
    }
    EXPECT_EQ(out, in);
  }
}

// What waits is never moved by what is queued after it.
TEST(OutQueue, WhatWaitsStaysWhereItIsAsTheQueueGrows) {
  OutQueue q;
  const std::string first(500, 'a');
  q.Append(reinterpret_cast<const uint8_t*>(first.data()), first.size());
  q.Consume(100);
  iovec before{};
  ASSERT_EQ(q.Front(&before, 1, 1), 1);
  const std::string more(5 * OutQueue::kBlock, 'b');
  for (int i = 0; i < 20; ++i) q.Append(reinterpret_cast<const uint8_t*>(more.data()), more.size());
  iovec after{};
  ASSERT_EQ(q.Front(&after, 1, 1), 1);
  EXPECT_EQ(after.iov_base, before.iov_base);
  EXPECT_EQ(q.Size(), 400 + 20 * more.size());
  q.Release();
  EXPECT_TRUE(q.Empty());
  EXPECT_EQ(q.Front(&after, 1, 100), 0);
}

// A relay queued for many peers is in memory once: each queue holds it until
// the network took all of it from that queue, and the last one lets it go.
TEST(OutQueue, SharedBytesAreHeldNotCopiedUntilEveryQueueSentThem) {
  const std::size_t n = 20 * 323;
  std::shared_ptr<uint8_t[]> bytes = std::make_shared_for_overwrite<uint8_t[]>(n);
  for (std::size_t i = 0; i < n; ++i) bytes[i] = static_cast<uint8_t>(i);
  const SharedBytes relay(std::move(bytes));
  std::vector<OutQueue> queues(10);
  for (OutQueue& q : queues) {
    const uint8_t before = 'b';
    q.Append(&before, 1);
    q.Append(relay, n);
  }
  EXPECT_EQ(relay.use_count(), 11);
  for (std::size_t k = 0; k < queues.size(); ++k) {
    OutQueue& q = queues[k];
    q.Consume(1);
    iovec part{};
    ASSERT_EQ(q.Front(&part, 1, n), 1);
    EXPECT_EQ(part.iov_base, relay.get());
    EXPECT_EQ(part.iov_len, n);
    q.Consume(n - 1);
    EXPECT_EQ(relay.use_count(), static_cast<long>(11 - k));  // the last byte still waits
    k % 2 ? q.Release() : q.Consume(1);
    EXPECT_EQ(relay.use_count(), static_cast<long>(10 - k));
  }
  // Fewer bytes than are worth holding are copied.
  OutQueue small;
  small.Append(relay, OutQueue::kHoldShared - 1);
  EXPECT_EQ(relay.use_count(), 1);
  EXPECT_EQ(FrontText(small, 3), std::string("\0\1\2", 3));
}

// The room a drained queue gave back serves the next queue of the thread,
// and what is kept for that is bounded however big the relays were.
TEST(OutQueue, DrainedRoomServesTheOtherQueuesUpToABound) {
  const std::string relay(40 * OutQueue::kBlock, 'x');
  {
    OutQueue a;
    a.Append(reinterpret_cast<const uint8_t*>(relay.data()), relay.size());
    a.Consume(a.Size());
  }
  const std::size_t kept = OutQueue::SpareBlocks();
  EXPECT_GE(kept, 40u);
  OutQueue b;
  b.Append(reinterpret_cast<const uint8_t*>(relay.data()), relay.size());
  EXPECT_EQ(OutQueue::SpareBlocks(), kept - 40);
  b.Consume(b.Size());

  std::vector<OutQueue> big(20);
  for (OutQueue& q : big) q.Append(reinterpret_cast<const uint8_t*>(relay.data()), relay.size());
  big.clear();  // 800 blocks given back at once
  EXPECT_EQ(OutQueue::SpareBlocks(), OutQueue::kSpareBlocks);
}

}  // namespace
}  // namespace quorva
