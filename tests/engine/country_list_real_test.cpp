// The public country file as operators use it (Debian's hamradio-files). The
// answers below were worked out from the file's own lines; the line numbers
// are those of the 2023-05-02 edition.
#include <gtest/gtest.h>

#include "engine/call_sample.h"
#include "engine/contest.h"
#include "engine/country_list.h"
#include "engine/file_util.h"

namespace quorva {
namespace {

constexpr const char* kRealCtyDat = "/usr/share/hamradio-files/cty.dat";

class RealCtyDat : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    if (!FileExists(kRealCtyDat)) return;
    list_ = new CountryList;
    loaded_ = LoadPrefixListFromFile(*list_, kRealCtyDat);
  }
  static void TearDownTestSuite() {
    delete list_;
    list_ = nullptr;
  }
  void SetUp() override {
    ASSERT_TRUE(loaded_) << kRealCtyDat << " is not installed (scripts/deps.sh installs hamradio-files)";
  }
  static CountryList* list_;
  static bool loaded_;
};
CountryList* RealCtyDat::list_ = nullptr;
bool RealCtyDat::loaded_ = false;

TEST_F(RealCtyDat, LoadsEveryEntity) {
  std::vector<std::string> lines;
  ASSERT_TRUE(ReadTextLines(kRealCtyDat, lines));
  std::size_t entities = 0;
  for (const std::string& l : lines)
    if (!l.empty() && l[0] != ' ') ++entities;
  EXPECT_EQ(list_->Countries.size(), entities);
  EXPECT_GT(list_->AddPrefixes.size(), 20000u);

  const TCountry* usa = CountryOfPrefix(*list_, "K");
  ASSERT_NE(usa, nullptr);
  // "United States of America:" fills all 25 name columns.
  EXPECT_EQ(*usa, (TCountry{"United States of America", "08", "05", "NA", "37.60", "91.87", "5.0", "K", 0}));
  const TCountry* vienna = CountryOfPrefix(*list_, "4U1V");
  ASSERT_NE(vienna, nullptr);
  EXPECT_EQ(vienna->WAEOnly, 1);
}

struct RealCase {
  const char* call;
  int useWae;  // -1: no contest selected
  const char* name;
  const char* prefix;
  const char* cq;
  const char* itu;
  const char* cont;
};

TEST_F(RealCtyDat, AnswersRealCalls) {
  const RealCase cases[] = {
      // Plain prefixes. UA1AAA: no alias UA1.. or UA, so "U" (l. 2948).
      {"UA1AAA", -1, "European Russia", "UA", "16", "29", "EU"},
      {"UA9AAA", -1, "Asiatic Russia", "UA9", "17", "30", "AS"},  // UA9 (l. 3185)
      {"BY1AA", -1, "China", "BY", "24", "44", "AS"},             // BY (l. 205), entity zones
      // Zone overrides: both marks, "(nn)" alone, "[n]" alone (padded).
      {"UA0AAA", -1, "Asiatic Russia", "UA9", "18", "32", "AS"},  // UA0A(18)[32] (l. 3447) beats UA0(19)[33]
      {"RA0FF", -1, "Asiatic Russia", "UA9", "19", "34", "AS"},   // RA0F(19)[34] (l. 3490)
      {"RA9SAA", -1, "Asiatic Russia", "UA9", "16", "30", "AS"},  // RA9S(16) (l. 3331)
      {"VE2ABC", -1, "Canada", "VE", "05", "04", "NA"},           // VE2[4] (l. 3705)
      {"BY9AA", -1, "China", "BY", "24", "43", "AS"},             // BY9A(24)[43] (l. 443) beats BY9(23)[43] (l. 205)
      {"3H0AB", -1, "China", "BY", "23", "42", "AS"},             // 3H0(23)[42] (l. 199)
      // Portable calls: the leading prefix decides.
      {"DL/K1ABC", -1, "Fed. Rep. of Germany", "DL", "14", "28", "EU"},
      {"KH6/K1ABC", -1, "Hawaii", "KH6", "31", "61", "OC"},
      {"K1ABC/KH6", -1, "United States of America", "K", "05", "08", "NA"},
      {"VP2E/K1ABC", -1, "Anguilla", "VP2E", "08", "11", "NA"},
      // WAE-only entities (*TA1 l. 2917, *IT9 l. 1186, *IG9 l. 1175).
      {"TA1ABC", -1, "European Turkey", "TA1", "20", "39", "EU"},
      {"TA1ABC", 1, "European Turkey", "TA1", "20", "39", "EU"},
      {"TA1ABC", 0, "Asiatic Turkey", "TA", "20", "39", "AS"},
      {"IT9ABC", 1, "Sicily", "IT9", "15", "28", "EU"},
      {"IT9ABC", 0, "Italy", "I", "15", "28", "EU"},
      {"IG9ABC", 1, "African Italy", "IG9", "33", "37", "AF"},
      {"IG9ABC", 0, "Italy", "I", "15", "28", "EU"},
      // Whole calls listed with "=": the call itself, before any prefix, with
      // the zones written beside it; the first entity that lists it wins.
      {"C7A", -1, "Vienna Intl Ctr", "4U1V", "15", "28", "EU"},   // =C7A (l. 52), no prefix C7
      {"C7A", 1, "Vienna Intl Ctr", "4U1V", "15", "28", "EU"},
      {"C7A", 0, "Austria", "OE", "15", "28", "EU"},              // *4U1V is WAE-only: =C7A (l. 2671)
      {"4U1A", -1, "Vienna Intl Ctr", "4U1V", "15", "28", "EU"},  // =4U1A (l. 51), not 4U of Italy
      {"4U1A", 0, "Austria", "OE", "15", "28", "EU"},
      {"4U1VIC", -1, "Vienna Intl Ctr", "4U1V", "15", "28", "EU"},
      {"W0EZM", -1, "Alaska", "KL", "01", "01", "NA"},            // =W0EZM (l. 2326), not K
      {"JW4GHA", -1, "Bear Island", "JW/b", "40", "18", "EU"},    // =JW4GHA of *JW/b (l. 1225)
      {"JW4GHA", 0, "Svalbard", "JW", "40", "18", "EU"},          // no other entity lists it: JW
      {"GB2SB", -1, "Scotland", "GM", "14", "27", "EU"},          // GM (l. 940) before *GM/s (l. 1001)
      {"R25EMW", -1, "European Russia", "UA", "17", "19", "EU"},  // =R25EMW(17)[19] (l. 2948)
      {"UA9MA/9", -1, "Asiatic Russia", "UA9", "18", "31", "AS"}, // =UA9MA/9(18)[31] (l. 3325)
      // Only the whole call: a longer or shorter one goes by its prefix.
      {"C7AB", -1, "", "", "", "", ""},
      {"W0EZM/P", -1, "United States of America", "K", "04", "07", "NA"},
      {"GB2S", -1, "England", "G", "14", "27", "EU"},
      // Misses.
      {"ua9aaa", -1, "", "", "", "", ""},
      {"", -1, "", "", "", "", ""},
  };
  TContest wae, noWae;
  wae.UseWAE = 1;
  for (const RealCase& c : cases) {
    const TContest* contest = c.useWae < 0 ? nullptr : c.useWae ? &wae : &noWae;
    TCountry got{"Old", "99", "98", "OC", "1.0", "2.0", "3.0", "OLD", 1};
    FindCountry(*list_, contest, c.call, got);
    SCOPED_TRACE(std::string(c.call) + " UseWAE " + std::to_string(c.useWae));
    EXPECT_EQ(got.Name, c.name);
    EXPECT_EQ(got.Prefix, c.prefix);
    EXPECT_EQ(got.CQ, c.cq);
    EXPECT_EQ(got.ITU, c.itu);
    EXPECT_EQ(got.Cont, c.cont);
    if (got.Prefix.empty()) {
      EXPECT_EQ(got, TCountry{});
    }
  }
}

TEST_F(RealCtyDat, IndexAgreesWithTheScan) {
  // The plain scan is slow; the benchmark compares the two on 10,000 calls.
  std::vector<std::string> calls = testing::MakeCallSample(*list_, 2000);
  TContest noWae;
  const TContest* contests[] = {nullptr, &noWae};
  std::size_t found = 0;
  for (const std::string& call : calls) {
    for (const TContest* contest : contests) {
      TCountry fast, slow;
      FindCountry(*list_, contest, call, fast);
      FindCountryByScan(*list_, contest, call, slow);
      ASSERT_EQ(fast, slow) << call;
      if (!fast.Prefix.empty()) ++found;
    }
  }
  // The sample must exercise hits, not only misses.
  EXPECT_GT(found, calls.size());
}

}  // namespace
}  // namespace quorva
