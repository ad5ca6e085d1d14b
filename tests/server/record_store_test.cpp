#include "server/core/record_store.h"

#include <gtest/gtest.h>

#include <vector>

namespace quorva {
namespace {

QSOBytes Record(uint32_t n) {
  QSOBytes r{};
  for (std::size_t i = 0; i < r.size(); ++i) r[i] = static_cast<uint8_t>(n + i);
  return r;
}

// Records appended past several blocks keep their place in memory and their
// order; the store compares with a vector of the same records.
TEST(RecordStoreTest, AppendedRecordsNeverMove) {
  RecordStore store;
  std::vector<QSOBytes> same;
  std::vector<const QSOBytes*> where;
  const std::size_t n = 3 * RecordStore::kBlockRecords + 5;
  for (uint32_t i = 0; i < n; ++i) {
    store.emplace_back() = Record(i);
    same.push_back(Record(i));
    where.push_back(&store.back());
  }
  ASSERT_EQ(store.size(), n);
  for (std::size_t i = 0; i < n; ++i) {
    EXPECT_EQ(&store[i], where[i]) << i;
    EXPECT_EQ(store[i], same[i]) << i;
  }
  EXPECT_TRUE(store == same);
  EXPECT_EQ(std::vector<QSOBytes>(store.begin(), store.end()), same);

  store[RecordStore::kBlockRecords] = Record(7);
  EXPECT_FALSE(store == same);
  const RecordStore copy = store;
  EXPECT_TRUE(copy == store);
  store.assign(same);
  EXPECT_TRUE(store == same);
  store.clear();
  EXPECT_TRUE(store.empty());
  EXPECT_EQ(store.begin(), store.end());
}

}  // namespace
}  // namespace quorva
