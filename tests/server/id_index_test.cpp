#include "server/core/id_index.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "server/core/record_store.h"

namespace quorva {
namespace {

void SetId(QSOBytes& rec, const std::string& id) {
  rec.fill(0);
  rec[qso_layout::QSOId.offset] = static_cast<uint8_t>(id.size());
  for (std::size_t i = 0; i < id.size(); ++i) rec[qso_layout::QSOId.offset + 1 + i] = static_cast<uint8_t>(id[i]);
}

// A log of thousands with identifiers sent again now and then: every
// identifier finds the last record that holds it, while the table grows and
// after it is built anew from the records, and an identifier not held finds
// nothing.
TEST(IdIndexTest, EachIdentifierFindsItsLastRecordAsTheTableGrows) {
  RecordStore records;
  IdIndex index(records);
  std::map<std::string, std::size_t> last;
  auto check = [&] {
    for (const auto& [id, at] : last) {
      QSOBytes rec;
      SetId(rec, id);
      ASSERT_EQ(index.Find(IdKey::Of(rec.data())), at + 1) << id;
    }
  };
  for (int n = 0; n < 5000; ++n) {
    const std::string id = n % 7 == 3 ? "1_" + std::to_string(n / 2) : "1_" + std::to_string(n);
    SetId(records.emplace_back(), id);
    index.Appended(IdKey::Of(records.back().data()));
    last[id] = records.size() - 1;
    if (n == 600 || n == 2100) check();
  }
  check();
  index.Rebuild();
  check();
  QSOBytes stranger;
  SetId(stranger, "9_1");
  EXPECT_EQ(index.Find(IdKey::Of(stranger.data())), 0u);
}

// An identifier is its first 12 characters, as the record's field holds them;
// an empty one is an identifier like any other.
TEST(IdIndexTest, IdentifiersAreCutToTheFieldsCapacity) {
  RecordStore records;
  IdIndex index(records);
  SetId(records.emplace_back(), "ABCDEFGHIJKLMN");  // a length byte beyond the capacity
  index.Appended(IdKey::Of(records.back().data()));
  SetId(records.emplace_back(), "");
  index.Appended(IdKey::Of(records.back().data()));
  QSOBytes cut, shorter, empty;
  SetId(cut, "ABCDEFGHIJKL");
  SetId(shorter, "ABCDEFGHIJK");
  SetId(empty, "");
  EXPECT_EQ(index.Find(IdKey::Of(cut.data())), 1u);
  EXPECT_EQ(index.Find(IdKey::Of(shorter.data())), 0u);
  EXPECT_EQ(index.Find(IdKey::Of(empty.data())), 2u);
  EXPECT_TRUE(IdKey::Of(empty.data()).Empty());
}

}  // namespace
}  // namespace quorva
