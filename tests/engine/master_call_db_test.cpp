#include "engine/master_call_db.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "master_dta_sample.h"
#include "temp_dir.h"

namespace quorva {
namespace {

using Calls = std::vector<std::string>;

class MasterCallDBTest : public ::testing::Test {
 protected:
  bool Load(const std::string& bytes, std::string name = "master.dta") {
    dir_.Write(name, bytes);
    error_.clear();
    return db_.LoadFromFile(dir_.File(name), error_);
  }
  // Replaces offset n of the header of a built file.
  static void SetOffset(std::string& bytes, std::size_t n, uint32_t v) {
    std::string le;
    testing::AppendLE32(le, v);
    bytes.replace(4 * n, 4, le);
  }
  static std::size_t Block(char a, char b) {
    return 37 * TMasterCallDB::kAlphabet.find(a) + TMasterCallDB::kAlphabet.find(b);
  }

  test::TempDir dir_;
  TMasterCallDB db_;
  std::string error_;
};

TEST_F(MasterCallDBTest, SearchFindsCallsContainingThePattern) {
  ASSERT_TRUE(Load(testing::BuildMasterDta({"K1AB", "AK1AA", "K1B", "W1AB", "1AB", "DL1ABC/P", "K1K1A"})));
  struct Case {
    std::string pattern;
    Calls found;
  } const cases[] = {
      {"k1a", {"K1AB", "AK1AA", "K1K1A"}},           // lower case, block (K, 1)
      {"  K1A ", {"K1AB", "AK1AA", "K1K1A"}},        // blanks trimmed
      {"?1AB", {"K1AB", "W1AB", "DL1ABC/P"}},        // wildcard needs a character before
      {"1AB", {"K1AB", "W1AB", "1AB", "DL1ABC/P"}},  // anywhere in the call
      {"C/P", {"DL1ABC/P"}},                         // the slash belongs to the alphabet
      {"K?A", {}},                                   // no two adjacent known characters
      {"K-1", {}},                                   // unknown character ends the search
      {"K", {}},                                     // too short
      {"", {}},
      {"??", {}},
      {"K1ABC", {}},                                 // longer than every entry holding it
      {"AK1AA", {"AK1AA"}},                          // whole call
  };
  for (const auto& c : cases) {
    EXPECT_EQ(db_.Search(c.pattern), !c.found.empty()) << c.pattern;
    EXPECT_EQ(db_.Results(), c.found) << c.pattern;
  }
}

// The search that gives views reads, as the operator types on, only what the
// last one found: at every step it finds what the search of copies finds, in
// the same order, through wildcards, a call that needs decoding, a character
// taken back and a database loaded anew.
TEST_F(MasterCallDBTest, ViewsFollowTheTypingAsCopiesDo) {
  const Calls list = {"K1AB/P", "W1AB", "K1AB", "AK1AA", "K1A\xC6", "K1AB1", "DL1ABC/P", "K1K1A", "1AB"};
  ASSERT_TRUE(Load(testing::BuildMasterDta(list)));
  std::vector<std::string_view> views;
  auto viewed = [&](std::string_view pattern) {
    views.assign(1, "kept");  // found is appended to
    const bool any = db_.Search(pattern, views);
    EXPECT_EQ(views.front(), "kept");
    EXPECT_EQ(any, views.size() > 1) << pattern;
    return Calls(views.begin() + 1, views.end());
  };
  for (const char* pattern : {"K", "K1", "K1A", "K1AB", "K1AB/", "K1AB/P", "K1AB", "K1A", "K1A?", "K1A??", "k1a",
                              " K1A ", "K1A", "K1-", "K1A", "?K1", "?K1A", "?K1A?", "1AB", "1ABC", "1AB", "ZZ", "ZZ9",
                              "??", "K1", "K1K", "K1K1A", "K1K1AB"}) {
    const Calls got = viewed(pattern);
    db_.Search(pattern);
    EXPECT_EQ(got, db_.Results()) << pattern;
  }
  EXPECT_EQ(viewed("K1"), (Calls{"K1AB/P", "K1AB", "AK1AA", "K1A\u0416", "K1AB1", "K1K1A"}));
  EXPECT_EQ(viewed("K1A?"), (Calls{"K1AB/P", "K1AB", "AK1AA", "K1A\u0416", "K1AB1"}));
  // Another file: the next pattern, though it goes on from the last, reads it.
  ASSERT_TRUE(Load(testing::BuildMasterDta({"K1AC", "K1AB9"})));
  EXPECT_EQ(viewed("K1AB"), Calls{"K1AB9"});
  ASSERT_FALSE(Load("broken"));
  EXPECT_EQ(viewed("K1AB9"), Calls{});
}

TEST_F(MasterCallDBTest, LoadRejectsMissingAndMalformedFiles) {
  EXPECT_FALSE(db_.LoadFromFile(dir_.File("master.dta"), error_));
  EXPECT_EQ(error_, "File not found: " + dir_.File("master.dta"));

  const std::string good = testing::BuildMasterDta({"K1AB"});
  const std::string invalid = "master.dta is not a valid Master Callsign Database file.";
  std::string badEnd = good;
  SetOffset(badEnd, TMasterCallDB::kOffsetCount - 1, static_cast<uint32_t>(good.size() + 1));
  std::string badStart = good;
  SetOffset(badStart, 0, 0);
  for (const std::string& bytes : {good.substr(0, TMasterCallDB::kHeaderSize - 1), badEnd, badStart, good + "X"}) {
    ASSERT_TRUE(Load(good));  // a failed load must also drop what an earlier one held
    EXPECT_FALSE(Load(bytes));
    EXPECT_EQ(error_, invalid);
    EXPECT_TRUE(db_.Empty());
    EXPECT_FALSE(db_.Search("K1A"));
  }
}

TEST_F(MasterCallDBTest, HeaderOnlyFileLoadsEmpty) {
  std::string bytes;
  for (std::size_t n = 0; n < TMasterCallDB::kOffsetCount; ++n) testing::AppendLE32(bytes, TMasterCallDB::kHeaderSize);
  ASSERT_EQ(bytes.size(), 5480u);
  EXPECT_TRUE(Load(bytes)) << error_;
  EXPECT_FALSE(db_.Search("K1A"));
  EXPECT_TRUE(db_.Results().empty());
}

TEST_F(MasterCallDBTest, BrokenBlockBoundsReadAsEmpty) {
  std::string bytes = testing::BuildMasterDta({"K1AB", "W1AB"});
  const std::size_t k1 = Block('K', '1'), w1 = Block('W', '1');
  // Block (K, 1) runs backwards, block (W, 1) ends beyond the file, block (1, A)
  // starts inside the header.
  SetOffset(bytes, k1 + 1, TMasterCallDB::kHeaderSize);
  SetOffset(bytes, k1, TMasterCallDB::kHeaderSize + 5);
  SetOffset(bytes, w1 + 1, static_cast<uint32_t>(bytes.size() + 100));
  SetOffset(bytes, Block('1', 'A'), 8);
  ASSERT_TRUE(Load(bytes)) << error_;
  for (const char* pattern : {"K1", "W1", "1A"}) {
    EXPECT_FALSE(db_.Search(pattern)) << pattern;
    EXPECT_TRUE(db_.Results().empty()) << pattern;
  }
  EXPECT_TRUE(db_.Search("AB"));  // the sound blocks still answer
}

TEST_F(MasterCallDBTest, LastEntryWithoutTerminatorEndsAtBlockEnd) {
  // One block (K, 1) holding "K1A\0K1B" without the closing zero.
  std::string bytes;
  const std::string area = std::string("K1A") + '\0' + "K1B";
  const std::size_t k1 = Block('K', '1');
  for (std::size_t n = 0; n < TMasterCallDB::kOffsetCount; ++n)
    testing::AppendLE32(bytes, static_cast<uint32_t>(TMasterCallDB::kHeaderSize + (n > k1 ? area.size() : 0)));
  bytes += area;
  ASSERT_TRUE(Load(bytes)) << error_;
  EXPECT_TRUE(db_.Search("K1"));
  EXPECT_EQ(db_.Results(), (Calls{"K1A", "K1B"}));
}

}  // namespace
}  // namespace quorva
