#include "engine/country_list.h"

#include <gtest/gtest.h>

#include <cstdio>

#include "engine/codepage.h"
#include "engine/contest.h"
#include "engine/file_util.h"
#include "engine/codepoints.h"
#include "engine/start_dir_scope.h"
#include "engine/temp_dir.h"
#include "engine/record_upkeep.h"

namespace quorva {
namespace {

// One entity line in the fixed columns of the file.
std::string Entity(const char* name, const char* cq, const char* itu, const char* cont, const char* lat,
                   const char* lon, const char* offset, const char* prefix) {
  char buf[256];
  std::snprintf(buf, sizeof buf, "%-26s%2s:  %2s:  %2s:%8s:%9s:%8s:  %s:", (std::string(name) + ":").c_str(), cq, itu,
                cont, lat, lon, offset, prefix);
  return std::string(buf) + "\n";
}

// A small list that holds every case of the lookup rules.
const std::string kFixture =
    "    ORPHAN,LOST;\n"  // alias line before any entity: ignored
    + Entity("European Russia", "16", "29", "EU", "53.65", "-41.37", "-4.0", "UA") +
    "    R,UA,UA1(16)[19],UA4(30),UA6[31];\n" +
    Entity("Asiatic Russia", "17", "30", "AS", "55.88", "-84.08", "-7.0", "UA9") +
    "    UA9,UA0(19)[33],=UA9XYZ/1(5),\n"
    "    A(5),ZZ(1,ZY(ab),ZX[],ZW)1(;\n" +
    "\n" + Entity("European Turkey", "20", "39", "EU", "41.02", "-28.97", "-2.0", "*TA1") + "    TA1,=UA1ZZY;\n" +
    Entity("Asiatic Turkey", "20", "39", "AS", "39.18", "-35.65", "-2.0", "TA") + "    TA,TA1,TB,=UA1ZZZ(3);\n" +
    Entity("Vienna Intl Ctr", "15", "28", "EU", "48.20", "-16.30", "-1.0", "*4U1V") + "    4U1V;\n" +
    Entity("Spratly Islands", "26", "50", "AS", "9.88", "-114.23", "-8.0", "1S") + "    1S,TB,=UA1ZZZ(7)[8],=UA1ZZY(7)[8];\n" +
    Entity("First Of Two", "05", "08", "NA", "1.00", "2.00", "5.0", "QQ") + "    QQ;\n" +
    Entity("Second Of Two", "06", "09", "SA", "3.00", "4.00", "3.0", "QQ") + "    QQ1;\n" +
    // Damaged entity lines: their aliases must not fall to the entity before.
    "Broken Short:   1\n"
    "    BS;\n" +
    Entity("Bad Zone", "1X", "09", "SA", "3.00", "4.00", "3.0", "BZ") + "    BZ;\n" +
    Entity("No Prefix", "05", "09", "SA", "3.00", "4.00", "3.0", "") + "    NP;\n";

CountryList Fixture() {
  CountryList list;
  LoadPrefixListFromText(list, kFixture);
  return list;
}

TEST(CountryListLoad, ReadsColumnsMarksAndSkipsDamagedLines) {
  CountryList list = Fixture();
  ASSERT_EQ(list.Countries.size(), 8u);
  const TCountry& spratly = list.Countries[5];
  EXPECT_EQ(spratly.Name, "Spratly Islands");
  EXPECT_EQ(spratly.CQ, "26");
  EXPECT_EQ(spratly.ITU, "50");
  EXPECT_EQ(spratly.Cont, "AS");
  EXPECT_EQ(spratly.Lat, "9.88");
  EXPECT_EQ(spratly.Long, "-114.2");  // six characters at most
  EXPECT_EQ(spratly.UTCOffset, "-8.0");
  EXPECT_EQ(spratly.Prefix, "1S");
  EXPECT_EQ(spratly.WAEOnly, 0);

  const TCountry& turkey = list.Countries[2];
  EXPECT_EQ(turkey.Prefix, "TA1");
  EXPECT_EQ(turkey.WAEOnly, 1);
  EXPECT_EQ(list.Countries[4].Prefix, "4U1V");

  for (const TCountry& c : list.Countries) {
    EXPECT_NE(c.Name, "Broken Short");
    EXPECT_NE(c.Name, "Bad Zone");
    EXPECT_NE(c.Name, "No Prefix");
  }
  for (const TAddPrefix& a : list.AddPrefixes) {
    EXPECT_NE(a.Alias, "ORPHAN");
    EXPECT_NE(a.Alias, "BS") << "alias of a damaged entity credited to " << a.Prefix;
    EXPECT_NE(a.Alias, "BZ") << "alias of a damaged entity credited to " << a.Prefix;
    EXPECT_NE(a.Alias, "NP") << "alias of a damaged entity credited to " << a.Prefix;
    // Broken zone marks drop the word.
    EXPECT_FALSE(a.Alias.starts_with("ZZ") || a.Alias.starts_with("ZY") || a.Alias.starts_with("ZX") ||
                 a.Alias.starts_with("ZW"))
        << a.Alias;
  }

  auto alias = [&](const std::string& text) {
    for (const TAddPrefix& a : list.AddPrefixes)
      if (a.Alias == text) return a;
    return TAddPrefix{};
  };
  EXPECT_EQ(alias("UA1"), (TAddPrefix{"UA1", "UA", "19", "16"}));
  EXPECT_EQ(alias("A"), (TAddPrefix{"A", "UA9", "30", "05"}));  // CQ zone padded to two digits
  EXPECT_EQ(alias("UA6"), (TAddPrefix{"UA6", "UA", "31", "16"}));
  EXPECT_EQ(alias("=UA9XYZ/1"), (TAddPrefix{"=UA9XYZ/1", "UA9", "30", "05"}));
}

// An entity's aliases may stand on one line, however many there are.
// A file cut short (the last entity without its ";", or cut in the middle of
// a line) is told; a whole file, trailing blank lines and all, is not.
TEST(CountryListLoad, AListCutShortIsTold) {
  const std::string germany = Entity("Fed. Rep. of Germany", "14", "28", "EU", "51.00", "-10.00", "-1.0", "DL");
  const std::string japan = Entity("Japan", "25", "45", "AS", "36.40", "-138.38", "-9.0", "JA");
  const std::string whole = germany + "    DA,DL;\n" + japan + "    JA,JE,\n    JR;\n";
  const struct {
    std::string text;
    bool truncated;
  } cases[] = {
      {whole, false},
      {whole + "\r\n\n  \n", false},
      {kFixture, false},
      {"", false},
      {germany + "    DA,DL;\n" + japan + "    JA,JE,\n", true},  // cut after a whole line
      {germany + "    DA,DL;\n" + japan + "    JA,J", true},       // cut in an alias line
      {germany + "    DA,DL;\n" + japan, true},                    // no alias line at all
      {germany + "    DA,DL;\n" + japan.substr(0, 30), true},      // cut in the entity line
  };
  for (const auto& c : cases) EXPECT_EQ(CountryLinesCutShort(SplitLines(c.text)), c.truncated) << c.text;
}

TEST(CountryListLoad, AliasesOnOneLineAreTheSameAsOnMany) {
  std::string oneLine, aliases;
  for (const std::string& line : SplitLines(kFixture)) {
    if (!line.empty() && line[0] == ' ') {
      aliases += Trim(line);
      continue;
    }
    if (!aliases.empty()) oneLine += "    " + aliases + "\n";
    aliases.clear();
    oneLine += line + "\n";
  }
  oneLine += "    " + aliases + "\n";
  CountryList joined;
  LoadPrefixListFromText(joined, oneLine);
  const CountryList usual = Fixture();
  EXPECT_EQ(joined.Countries, usual.Countries);
  EXPECT_EQ(joined.AddPrefixes, usual.AddPrefixes);

  std::string many = Entity("Many Calls", "05", "08", "NA", "1.00", "2.00", "5.0", "K") + "    ";
  for (int i = 0; i < 20000; ++i) many += "=K" + std::to_string(i) + (i % 2 ? "(4)," : "[7],");
  CountryList big;
  LoadPrefixListFromText(big, many + "K;\n");
  ASSERT_EQ(big.AddPrefixes.size(), 20001u);
  EXPECT_EQ(big.AddPrefixes[19999], (TAddPrefix{"=K19999", "K", "08", "04"}));
  EXPECT_EQ(big.AddPrefixes[20000].Alias, "K");
}

struct LookupCase {
  const char* call;
  int useWae;  // -1: no contest selected
  const char* name;
  const char* prefix;
  const char* cq;
  const char* itu;
};

TEST(FindCountry, FollowsLongestPrefixAndFileOrder) {
  CountryList list = Fixture();
  const LookupCase cases[] = {
      {"UA1AAA", -1, "European Russia", "UA", "16", "19"},
      {"UA3AAA", -1, "European Russia", "UA", "16", "29"},
      {"UA4AAA", -1, "European Russia", "UA", "30", "29"},  // "(nn)" alone keeps the ITU zone
      {"UA6AAA", -1, "European Russia", "UA", "16", "31"},  // "[nn]" alone keeps the CQ zone
      {"UA9XYZ", -1, "Asiatic Russia", "UA9", "17", "30"},  // longer alias wins
      {"UA0AA", -1, "Asiatic Russia", "UA9", "19", "33"},
      // A whole call listed with "=": that call alone, with its own zone marks;
      // listed under two entities, the first one wins; a WAE-only entity is
      // passed over as for prefixes.
      {"UA9XYZ/1", -1, "Asiatic Russia", "UA9", "05", "30"},
      {"UA9XYZ/12", -1, "Asiatic Russia", "UA9", "17", "30"},
      {"UA1ZZZ", -1, "Asiatic Turkey", "TA", "03", "39"},
      {"UA1ZZZ/P", -1, "European Russia", "UA", "16", "19"},
      {"UA1ZZY", 1, "European Turkey", "TA1", "20", "39"},
      {"UA1ZZY", 0, "Spratly Islands", "1S", "07", "08"},
      {"  UA9XYZ \t", -1, "Asiatic Russia", "UA9", "17", "30"},
      {"R7AA", -1, "European Russia", "UA", "16", "29"},
      {"AB1C", -1, "Asiatic Russia", "UA9", "05", "30"},
      {"UA9Ж", -1, "Asiatic Russia", "UA9", "17", "30"},  // candidates end on character boundaries
      // WAE-only entity: counted without a contest and with UseWAE; otherwise the
      // next alias of the same text, then a shorter one, or nothing.
      {"TA1ABC", -1, "European Turkey", "TA1", "20", "39"},
      {"TA1ABC", 1, "European Turkey", "TA1", "20", "39"},
      {"TA1ABC", 0, "Asiatic Turkey", "TA", "20", "39"},
      {"4U1VIC", 1, "Vienna Intl Ctr", "4U1V", "15", "28"},
      {"4U1VIC", 0, "", "", "", ""},
      // Same alias text twice: the first in file order wins.
      {"TB1AA", -1, "Asiatic Turkey", "TA", "20", "39"},
      // Aliases resolve to the first entity with their main prefix, keeping
      // the zones they were read with.
      {"QQ1AB", -1, "First Of Two", "QQ", "06", "09"},
      {"ua1aaa", -1, "", "", "", ""},
      {"", -1, "", "", "", ""},
      {"   ", -1, "", "", "", ""},
      {"XYZ", -1, "", "", "", ""},
      {"BS1A", -1, "", "", "", ""},
  };
  TContest wae, noWae;
  wae.UseWAE = 1;
  noWae.UseWAE = 0;
  for (const LookupCase& c : cases) {
    const TContest* contest = c.useWae < 0 ? nullptr : c.useWae ? &wae : &noWae;
    for (bool scan : {false, true}) {
      // Start from another call's answer: nothing of it may survive.
      TCountry got{"Old", "99", "98", "OC", "1.0", "2.0", "3.0", "OLD", 1};
      if (scan)
        FindCountryByScan(list, contest, c.call, got);
      else
        FindCountry(list, contest, c.call, got);
      SCOPED_TRACE(std::string(c.call) + (scan ? " (scan)" : " (index)") + " UseWAE " + std::to_string(c.useWae));
      EXPECT_EQ(got.Name, c.name);
      EXPECT_EQ(got.Prefix, c.prefix);
      EXPECT_EQ(got.CQ, c.cq);
      EXPECT_EQ(got.ITU, c.itu);
      if (got.Prefix.empty()) {
        EXPECT_EQ(got, TCountry{});
      } else {
        const TCountry* entity = CountryOfPrefix(list, got.Prefix);
        ASSERT_NE(entity, nullptr);
        EXPECT_EQ(got.Cont, entity->Cont);
        EXPECT_EQ(got.Lat, entity->Lat);
        EXPECT_EQ(got.Long, entity->Long);
        EXPECT_EQ(got.UTCOffset, entity->UTCOffset);
        EXPECT_EQ(got.WAEOnly, entity->WAEOnly);
      }
    }
  }
}

TEST(FindCountry, HandEditedArraysAreHonoured) {
  CountryList list = Fixture();
  // An alias whose entity is missing is passed over for the next one of the same text.
  list.AddPrefixes.insert(list.AddPrefixes.begin(), TAddPrefix{"UA9", "NOPE", "1", "1"});
  list.AddPrefixes.push_back(TAddPrefix{"NEW", "1S", "50", "26"});
  TCountry got;
  // Out of step with the index: the lookup falls back to the scan.
  FindCountry(list, nullptr, "NEW1", got);
  EXPECT_EQ(got.Prefix, "1S");
  FindCountry(list, nullptr, "UA9AA", got);
  EXPECT_EQ(got.Prefix, "UA9");
  EXPECT_EQ(got.CQ, "17");

  RebuildCountryIndex(list);
  FindCountry(list, nullptr, "NEW1", got);
  EXPECT_EQ(got.Prefix, "1S");
  FindCountry(list, nullptr, "UA9AA", got);
  EXPECT_EQ(got.Prefix, "UA9");
  EXPECT_EQ(got.CQ, "17");

  CountryList empty;
  FindCountry(empty, nullptr, "UA9AA", got);
  EXPECT_EQ(got, TCountry{});
}

TEST(LoadPrefixList, ChoosesTheFileAndReplacesTheList) {
  test::TempDir dir;
  test::StartDirScope start(dir.Path());
  dir.Write("cty.dat", Utf8ToCp1251(kFixture));  // any letter case
  dir.Write("P-150-C.DAT",
            Utf8ToCp1251(Entity("District", "16", "29", "EU", "1.00", "2.00", "-3.0", "D1") + "    RA1A,=R1ABC;\n"));
  EXPECT_EQ(PrefixListFileName(kPrefixCtyDat), "CTY.DAT");
  EXPECT_EQ(PrefixListFileName(kPrefixP150C), "P-150-C.DAT");
  EXPECT_EQ(PrefixListFileName(kPrefixCtyRus), "cty_rus.dat");
  EXPECT_EQ(PrefixListFileName(0), "CTY.DAT");

  CountryList list;
  LoadPrefixList(list, 9);
  EXPECT_EQ(list.Countries.size(), 8u);
  TCountry got;
  FindCountry(list, nullptr, "UA9AB", got);
  EXPECT_EQ(got.Name, "Asiatic Russia");

  LoadPrefixList(list, kPrefixP150C);
  ASSERT_EQ(list.Countries.size(), 1u);
  EXPECT_EQ(list.AddPrefixes.size(), 2u);
  FindCountry(list, nullptr, "UA9AB", got);
  EXPECT_EQ(got.Name, "");
  FindCountry(list, nullptr, "RA1AB", got);
  EXPECT_EQ(got.Name, "District");

  // A missing file leaves the list empty.
  LoadPrefixList(list, kPrefixCtyRus);
  EXPECT_TRUE(list.Countries.empty());
  EXPECT_TRUE(list.AddPrefixes.empty());
  FindCountry(list, nullptr, "RA1AB", got);
  EXPECT_EQ(got, TCountry{});
}

}  // namespace
}  // namespace quorva
