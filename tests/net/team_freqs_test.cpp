// The team's frequency list as the F messages fill it.
#include "net/team_freqs.h"

#include <gtest/gtest.h>

using namespace quorva;

namespace {

std::vector<std::string> Fill(std::initializer_list<const char*> lines) {
  TeamFreqList list;
  for (const char* l : lines) list.Update(l);
  return list.Lines();
}

}  // namespace

TEST(TeamFreqs, KeyIsTheStationPartOfTheLine) {
  const struct {
    const char* line;
    const char* key;
  } cases[] = {
      {"  14025.000 - PC1", "- PC1"},
      {"   7012.500 - Left - op", "- Left - op"},  // the first " - " counts
      {"14025.000", "14025.000"},                  // no " - ": the whole text
      {"14025.000 -PC1", "14025.000 -PC1"},
      {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(FreqLineKey(c.line), c.key) << c.line;
}

TEST(TeamFreqs, EachStationKeepsOneLineInTextOrder) {
  EXPECT_EQ(Fill({"  14025.000 - PC2", "   7012.000 - PC1", "  14030.000 - PC2", "  21001.000 - PC1"}),
            (std::vector<std::string>{"  14030.000 - PC2", "  21001.000 - PC1"}));
  // Right-aligned kilohertz sort by frequency; letters sort without regard to case.
  EXPECT_EQ(Fill({"  28010.000 - b", "   1830.000 - a", "  28010.000 - A"}),
            (std::vector<std::string>{"   1830.000 - a", "  28010.000 - A", "  28010.000 - b"}));
}

TEST(TeamFreqs, ANameInsideAnotherNameReplacesOnlyItsOwnLine) {
  // PC10's line sorts first; PC1's new line still replaces PC1's.
  EXPECT_EQ(Fill({"   7000.000 - PC1", "   3510.000 - PC10", "  14000.000 - PC1"}),
            (std::vector<std::string>{"   3510.000 - PC10", "  14000.000 - PC1"}));
  EXPECT_EQ(Fill({"   7000.000 - PC1", "   3510.000 - PC10", "   3520.000 - PC10"}),
            (std::vector<std::string>{"   3520.000 - PC10", "   7000.000 - PC1"}));
  // A name that ends another one, or holds its dash.
  EXPECT_EQ(Fill({"   3510.000 - XPC1", "   7000.000 - PC1", "  14000.000 - PC1"}),
            (std::vector<std::string>{"   3510.000 - XPC1", "  14000.000 - PC1"}));
  EXPECT_EQ(Fill({"   3510.000 - PC1 - B", "   7000.000 - PC1", "  14000.000 - PC1"}),
            (std::vector<std::string>{"   3510.000 - PC1 - B", "  14000.000 - PC1"}));
}

TEST(TeamFreqs, ALineWithoutTheDashReplacesOnlyTheSameText) {
  EXPECT_EQ(Fill({"  14025.000 - PC1", "3500", "3500", "7000"}),
            (std::vector<std::string>{"  14025.000 - PC1", "3500", "7000"}));
  // A text that occurs inside a station's line leaves that line alone.
  EXPECT_EQ(Fill({"  14025.000 - PC1", "14025.000"}), (std::vector<std::string>{"  14025.000 - PC1", "14025.000"}));
  EXPECT_EQ(Fill({"  14025.000 - PC1", "", ""}), (std::vector<std::string>{"", "  14025.000 - PC1"}));
}
