#include "server/core/out_queue.h"

#include <gtest/gtest.h>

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
  } cases[] = {{312, 1000}, {312, 30 * 1024}, {40000, 7}, {OutQueue::kBlock, OutQueue::kBlock}, {1, 3}, {100000, 30 * 1024}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.append << " appended, " << c.write << " written at a time");
    OutQueue q;
    std::string in, out;
    unsigned char next = 0;
    for (int round = 0; round < 40; ++round) {
      std::string chunk(c.append, '\0');
      for (char& ch : chunk) ch = static_cast<char>(next++);
      q.Append(reinterpret_cast<const uint8_t*>(chunk.data()), chunk.size());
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
