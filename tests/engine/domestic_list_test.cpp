/*
 * Checks the domestic key and name lists, which are read from a CP1251 file in the start directory
 * and found in any letter case. It also checks how Russian and Ukrainian calls map to a key and
 * then to that key's name. The points table file is read into 40 by 40 values, and a fault in it
 * stops the read. Each lookup starts from a junk string, so a miss must clear it to empty.
 */
#include "engine/domestic_list.h"

#include <gtest/gtest.h>

#include "engine/codepage.h"
#include "engine/contest.h"
#include "engine/start_dir_scope.h"
#include "engine/temp_dir.h"

namespace quorva {
namespace {

TEST(LoadDomesticList, SplitsAtBlanksAndEquals) {
  test::TempDir dir;
  test::StartDirScope start(dir.Path());
  // The file covers the forms of a line: AN=Ancona splits at the equals sign, and "MI Milano city"
  // keeps only the first word. Blanks and equals signs around "RM = Roma" are dropped. The
  // duplicate AN stays in order, SOLO gets an empty name, and the Cyrillic key survives the code
  // page.
  dir.Write("Italy.dom",
            Utf8ToCp1251("AN=Ancona\r\nBA Bari\r\nMI Milano city\r\n\r\n   \r\n== RM = Roma ==\r\nAN Another\r\n"
                         "SOLO\r\nМО Москва\r\n"));
  // The stale entry must be gone after the load.
  TDomesticList list{{"OLD", "Old"}};
  LoadDomesticList(list, "ITALY.DOM");  // any letter case
  const TDomesticList want = {{"AN", "Ancona"},  {"BA", "Bari"}, {"MI", "Milano"}, {"RM", "Roma"},
                              {"AN", "Another"}, {"SOLO", ""},   {"МО", "Москва"}};
  ASSERT_EQ(list.size(), want.size());
  for (std::size_t i = 0; i < want.size(); ++i) {
    EXPECT_EQ(list[i].Key, want[i].Key) << i;
    EXPECT_EQ(list[i].Name, want[i].Name) << i;
  }
  for (const char* key : {"AN", "RM", "SOLO", "МО"}) {
    EXPECT_TRUE(IsDomesticKey(list, key)) << key;
    EXPECT_TRUE(DomesticKeyExists(list, key)) << key;
  }
  // Blank lines add no empty key that an empty exchange would match.
  for (const char* key : {"", "an", "Ancona", "A"}) {
    // Keys match only exactly and case-sensitively, a name is not a key, and "A" does not match as
    // a prefix.
    EXPECT_FALSE(IsDomesticKey(list, key)) << key;
    EXPECT_FALSE(DomesticKeyExists(list, key)) << key;
  }

  // A missing file empties the list rather than keeping the last one.
  LoadDomesticList(list, "missing.dom");
  EXPECT_TRUE(list.empty());
  EXPECT_FALSE(IsDomesticKey(list, "AN"));
}

// Every entry is named after its key, so the name tells which key was looked up.
TDomesticList KeysNamed(std::initializer_list<const char*> keys) {
  TDomesticList list;
  for (const char* k : keys) list.push_back({k, std::string("name of ") + k});
  return list;
}

TEST(DomesticNameOfCall, RussianKeys) {
  TDomesticList list = KeysNamed({"3A", "9Y", "R1FJ", "R1MV", "R1AN", "1F", "0A"});
  // The second 3A comes later, so UA3ABC giving "name of 3A" shows that the first match wins.
  list.push_back({"3A", "second 3A"});
  const std::pair<const char*, const char*> cases[] = {
      {"UA3ABC", "name of 3A"},
      {"RA9YAB", "name of 9Y"},
      {"R1FJ", "name of R1FJ"},
      {"R1MV", "name of R1MV"},
      {"R1AN", "name of R1AN"},
      {"R1FJA", "name of 1F"},
      {"UA3", ""},
      {"UAABC", ""},
      {"", ""},
      {"0A", "name of 0A"},
      {"UA9ZZ", ""},
  };
  // The key is the first digit and the letter after it, so UA3ABC gives 3A. Whole calls such as
  // R1FJ are keys of their own, but R1FJA falls back to 1F. No digit, no letter after it, or an
  // unknown pair (9Z) gives an empty name.
  for (const auto& [call, name] : cases) {
    std::string got = "junk";
    DomesticNameOfCall(list, call, got);
    EXPECT_EQ(got, name) << call;
  }
}

TEST(UkrDomesticNameOfCall, UkrainianKeys) {
  // After U the key is UT5U for UT, UX or UY but UR5U for UR or nothing. With no letter after the
  // digit, the key falls back to UR5.
  TDomesticList list = KeysNamed({"UR5E", "UT5U", "UR5U", "UT5J", "UU5J", "UR5"});
  const std::pair<const char*, const char*> cases[] = {
      {"UR5EAA", "UR5E"},
      {"UT7UA", "UT5U"},
      {"UX0UB", "UT5U"},
      {"UY1UA", "UT5U"},
      {"UR4UA", "UR5U"},
      {"UU9JA", "UT5J"},
      {"UT4JQ", "UT5J"},
      {"UR4JA", "UU5J"},
      {"UU8JA", "UU5J"},
      {"URABC", "UR5"},
      {"UR5", "UR5"},
      {"", "UR5"},
      // The digit comes first: nothing before it is read.
      {"9UA", "UR5U"},
      {"9JA", "UU5J"},
      {"5EA", "UR5E"},
  };
  for (const auto& [call, key] : cases) {
    std::string got = "junk";
    UkrDomesticNameOfCall(list, call, got);
    EXPECT_EQ(got, std::string("name of ") + key) << call;
  }
  std::string got = "junk";
  UkrDomesticNameOfCall(list, "UR5QAA", got);  // key UR5Q is not in the list
  // A built key that is not listed gives an empty name, not the UR5 fallback.
  EXPECT_EQ(got, "");
}

std::string TableText(int rows, int lastRowNumbers) {
  std::string text;
  for (int r = 1; r <= rows; ++r) {
    text += "  ";
    int n = r == rows ? lastRowNumbers : 41;  // a 41st number is ignored
    // The cell at row r and column c holds r*100+c, so each value names its own position.
    for (int c = 1; c <= n; ++c) text += std::to_string(r * 100 + c) + (c % 2 ? "   " : " ");
    text += "\r\n";
  }
  return text;
}

TEST(LoadPointsTable, FillsRowsAndStopsAtTheFault) {
  test::TempDir dir;
  test::StartDirScope start(dir.Path());
  ScoringState state;
  state.PointsTable.fill(7);
  // The table is prefilled with 7 to show that it is zeroed.
  EXPECT_TRUE(LoadPointsTable(state));  // no file: zero, and no failure
  for (int32_t v : state.PointsTable) ASSERT_EQ(v, 0);

  // The 41st row and 41st column are ignored, so (40,40) is 4040.
  dir.Write("points.tbl", Utf8ToCp1251(TableText(41, 41)));
  EXPECT_TRUE(LoadPointsTable(state));
  EXPECT_EQ(state.Points(1, 1), 101);
  EXPECT_EQ(state.Points(3, 40), 340);
  EXPECT_EQ(state.Points(40, 40), 4040);

  // Third line with 39 numbers: rows 1 and 2 and 39 values of row 3, then failure.
  dir.Write("points.tbl", Utf8ToCp1251(TableText(3, 39)));
  std::string error;
  EXPECT_FALSE(LoadPointsTable(state, &error));
  EXPECT_FALSE(error.empty());
  EXPECT_EQ(state.Points(2, 40), 240);
  EXPECT_EQ(state.Points(3, 39), 339);
  // Row 3 column 40 held 340 from the last load, so 0 here shows that the table is cleared before
  // each read.
  EXPECT_EQ(state.Points(3, 40), 0);
  EXPECT_EQ(state.Points(4, 1), 0);

  std::string text = TableText(40, 40);
  // The first "205" is row 2 column 5. Reading stops there, keeping 204 and zeroing 205 onward.
  text.replace(text.find("205"), 3, "2x5");
  dir.Write("points.tbl", Utf8ToCp1251(text));
  EXPECT_FALSE(LoadPointsTable(state));
  EXPECT_EQ(state.Points(2, 4), 204);
  EXPECT_EQ(state.Points(2, 5), 0);
}

}  // namespace
}  // namespace quorva
