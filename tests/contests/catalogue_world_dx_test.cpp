/*
 * Checks the world-wide DX contests of the catalogue. It covers their fields and multiplier lists
 * per selection and station, how the ARRL lists replace North American countries with state
 * entries, and WAE's points caption and exact continent comparison. It also covers GACW renaming
 * an entity in the loaded country list and lists surviving a contest without multipliers. The last
 * test calls setup functions directly with arguments the selection never passes. Has is the one
 * local helper, a name lookup in a multiplier list.
 */
#include <algorithm>

#include "catalogue_cases.h"
#include "contests/catalogue.h"
#include "engine/contest_names.h"

namespace quorva::test {
namespace {

// Six- and five-band HF sets shared by the field rows; WAE and Old New Year use the five without
// 160m.
constexpr const char* kHF6 = "160m 80m 40m 20m 15m 10m";
constexpr const char* kHF5 = "80m 40m 20m 15m 10m";

// True when any entry carries exactly this name; the tests use it both for presence and for
// absence.
bool Has(const TMultArray& list, std::string_view name) {
  return std::any_of(list.begin(), list.end(), [&](const TMultData& m) { return m.Name == name; });
}

class WorldDxTest : public CatalogueCaseTest {};

TEST_F(WorldDxTest, Fields) {
  CheckFields({
      {"CQ WW DX Contest (CW)", {}, "CQ WW DX Contest (CW)", "CQ-WW-CW", 1, "CW", kHF6, 1, 2, -1, 0},
      {"CQ WW DX Contest (SSB)", {}, "CQ WW DX Contest (SSB)", "CQ-WW-SSB", 1, "SSB", kHF6, 1, 2, -1, 0},
      {"CQ WW WPX Contest (SSB)", {}, "CQ WW WPX Contest (SSB)", "CQ-WPX-SSB", 1, "SSB", kHF6, 1, 1, 0, 1},
      {"CQ WW 160m DX contest (CW)", {}, "CQ WW 160m DX contest (CW)", "CQ-160-CW", 1, "CW", "160m", 1, 1, 0, 0},
      {"ARRL 10 meter Contest", {"KL"}, "ARRL 10 meter Contest", "ARRL-10", 1, "CW SSB", "10m", 1, 1, 0, 0},
      {"ARRL 10 meter Contest", {"DL"}, "ARRL 10 meter Contest", "ARRL-10", 1, "CW SSB", "10m", 1, 1, 0, 1},
      {"ARRL 160 Meter Contest", {"KP4"}, "ARRL 160 Meter Contest", "ARRL-160", 1, "CW", "160m", 1, 2, 0, 0},
      {"ARRL 160 Meter Contest", {"DL"}, "ARRL 160 Meter Contest", "ARRL-160", 1, "CW", "160m", 1, 1, 0, 0},
      {"Oceania DX Contest (CW)", {}, "Oceania DX Contest (CW)", "OCDX-CW", 1, "CW", kHF6, 1, 1, 0, 1},
      {"Japan International DX Contest", {"JA"}, "Japan International DX Contest", "JIDX_LFCW;", 1, "CW", kHF6, 1, 2, 0, 0},
      {"Japan International DX Contest (HF CW)", {"JD1/M"}, "Japan International DX Contest (HF CW)", "JIDX_HFCW", 1,
       "CW", "20m 15m 10m", 1, 2, 0, 0},
      {"Japan International DX Contest (PHONE)", {"UA"}, "Japan International DX Contest (PHONE)", "JIDX_SSB", 1, "SSB",
       kHF6, 1, 1, 0, 0},
      {"IOTA Contest", {}, "IOTA Contest", "RSGB-IOTA", 5, "CW SSB", kHF6, 1, 1, 0, 1},
      {"WAE DX Contest (CW)", {}, "WAE DX Contest (CW)", "WAE-CW", 1, "CW", kHF5, 1, 1, 0, 1},
      {"European HF Championship", {}, "European HF Championship", "European HF Cha", 1, "CW SSB", kHF6, 1, 1, 0, 0},
      {"Vevi Zozidi Topband Distance Challenge", {}, "Vevi Zozidi Topband Distance Challenge", "Vevi Zozidi Top", 1,
       "CW", "160m", 1, 0, 0, 0},
      {"Old New Year Contest", {}, "Old New Year Contest", "RADIO-ONY", 1, "CW SSB", kHF5, 1, 0, 0, 0},
      {"TOEC WW Grid Contest", {}, "TOEC WW Grid Contest", "TOEC WW Grid Co", 1, "CW", kHF6, 1, 1, 0, 0},
  });
}

TEST_F(WorldDxTest, Lists) {
  // us and american are the same station; each is used where a row needs a North American station.
  const Station us{"K", "NA"}, canada{"VE", "NA"}, japan{"JA", "AS"}, russia{"UA", "EU"}, american{"K", "NA"};
  // Entries of North American states carry the country prefix, a middle dot (U+00B7) and the state
  // code, as in K·AL or VE·NU.
  CheckLists({
      {"CQ WW DX Contest (CW)", {}, 1, 40, "K", "UN", "DXCC|CQ zones"},
      {"CQ WW DX Contest (CW)", {}, 2, 40, "01", "40", nullptr},
      {"CQ WW 160m DX contest (SSB)", {}, 1, 38 + 51 + 14, "KL", "VE\u00B7NU", nullptr},
      {"ARRL International DX Contest (CW)", canada, 1, 38, "KL", "UN", "ARRL sections"},
      {"ARRL International DX Contest (SSB)", {}, 1, 51 + 14, "K\u00B7AL", "VE\u00B7NU", "ARRL sections"},
      {"ARRL 10 meter Contest", {}, 1, 35 + 51 + 14 + 32, "KP4", "XE\u00B7ZAC", "DXCC and K/VE/XE states"},
      {"ARRL 160 Meter Contest", us, 1, 3, "CT", "WY", "ARRL sections|DXCC"},
      {"ARRL 160 Meter Contest", us, 2, 40, "K", "UN", nullptr},
      {"ARRL 160 Meter Contest", {}, 1, 3, "CT", "WY", "ARRL sections"},
      {"IARU HF World Championship", {}, 1, 75 + 3, "01", "DARC", "ITU zones and HQ stations"},
      {"All Asian DX Contest (CW)", japan, 1, 40, "K", "UN", "DXCC"},
      {"All Asian DX Contest (SSB)", {}, 1, 0, "", "", "Asian prefixes"},
      {"Japan International DX Contest", russia, 1, 50, "01", "50", "Japan prefectures"},
      {"Japan International DX Contest", japan, 2, 40, "01", "40", "DXCC|CQ zones"},
      {"KCJ Contest", japan, 1, 6 + 3, "AF", "48", "Japan prefectures/districts|Continents"},
      {"KCJ Contest", {}, 1, 3, "101", "48", "Japan prefectures/districts"},
      {"IOTA Contest", {}, 3, 0, "", "", "Islands"},
      // 22 entities outside Europe: K, VE, JA with ten areas, PY 9, VK 8, ZL 6, ZS 8, UA9 two.
      {"WAE DX Contest (CW)", {}, 1, 77, "K0", "UN", "DXCC+K/VE/VK/ZL/ZS/JA/PY/UA9 call areas"},
      {"WAE DX Contest (SSB)", american, 1, 18, "DL", "HA", "WAE list"},
      {"European HF Championship", {}, 1, 100, "00", "99", "First license year"},
      {"GACW CW DX Contest", {}, 2, 40, "01", "40", "DXCC|CQ zones"},
      {"HF stars", {}, 1, 40, "K", "UN", "DXCC list"},
      {"TOEC WW Grid Contest", {}, 1, 324, "AA", "RR", "Grid Fields"},
  });
}

// For a DL station the ARRL 10 list holds no plain K, KL, KH6, VE or XE entry, only state entries
// such as K·DC, VE·PE and XE·ZAC, while KP4 stays a country.
TEST_F(WorldDxTest, Arrl10LeavesOutNorthAmericaAndAddsTheirStates) {
  ASSERT_TRUE(SelectAs(kArrl10, "DL"));
  const TMultArray& list = session.Scoring.Mults1;
  for (const char* absent : {"K", "KL", "KH6", "VE", "XE"}) EXPECT_FALSE(Has(list, absent)) << absent;
  for (const char* present : {"K\u00B7DC", "VE\u00B7PE", "XE\u00B7ZAC", "KP4"}) EXPECT_TRUE(Has(list, present)) << present;
}

// Outside North America the ARRL DX list spells Prince Edward Island VE·PEI, not the VE·PE that
// ARRL 10 uses.
TEST_F(WorldDxTest, ArrlDxOutsideNorthAmericaUsesPeiForPrinceEdwardIsland) {
  ASSERT_TRUE(SelectAs(kArrlDxCw, "DL"));
  EXPECT_TRUE(Has(session.Scoring.Mults1, "VE\u00B7PEI"));
  EXPECT_FALSE(Has(session.Scoring.Mults1, "VE\u00B7PE"));
}

// WAE sets its own points caption and serial numbering; selecting CQ WW DX CW afterwards brings
// "QSO points" back, so the caption belongs to each selection.
TEST_F(WorldDxTest, WaeChangesThePointsCaptionUntilTheNextSelection) {
  ASSERT_TRUE(Select(kWaeCw));
  EXPECT_EQ(session.PointsCaption, "QSO/QTC pts");
  EXPECT_EQ(Contest().SerialNo, 1);
  ASSERT_TRUE(Select(kCqWwDxCw));
  EXPECT_EQ(session.PointsCaption, "QSO points");
}

TEST_F(WorldDxTest, WaeComparesTheContinentExactly) {
  // "eu" is not "EU": the station works the European list and stands on the sending side.
  ASSERT_TRUE(SelectAs(kWaeSsb, "DL", "eu"));
  EXPECT_EQ(session.Scoring.MultNames, "WAE list");
  // 18 entries, the same WAE list that the Lists test expects for an American station.
  EXPECT_EQ(session.Scoring.Mults1.size(), 18u);
}

TEST_F(WorldDxTest, GacwRenamesTheFalklandsInTheLoadedList) {
  ASSERT_TRUE(Select(kGacw));
  // VP8 is found by prefix rather than position, so the rename check does not depend on where the
  // entity sits.
  auto vp8 = std::find_if(session.Countries.Countries.begin(), session.Countries.Countries.end(),
                          [](const TCountry& c) { return c.Prefix == "VP8"; });
  ASSERT_NE(vp8, session.Countries.Countries.end());
  EXPECT_EQ(vp8->Name, "Islas Malvinas (Falkland Island)");
  // The next selection loads the list again with the file's name.
  ASSERT_TRUE(Select(kCqWwDxCw));
  EXPECT_EQ(session.Countries.Countries[8].Name, "Falkland Islands");
}

// CQ WW DX CW fills both lists; Vevi Zozidi has MultCount 0 and must leave their names and the
// caption unchanged.
TEST_F(WorldDxTest, KeptListsAndCaptionsSurviveAContestWithoutMultipliers) {
  ASSERT_TRUE(Select(kCqWwDxCw));
  const auto mults1 = Names(session.Scoring.Mults1);
  const auto mults2 = Names(session.Scoring.Mults2);
  ASSERT_TRUE(Select(kVeviZozidi));
  EXPECT_EQ(Contest().MultCount, 0);
  EXPECT_EQ(Names(session.Scoring.Mults1), mults1);
  EXPECT_EQ(Names(session.Scoring.Mults2), mults2);
  EXPECT_EQ(session.Scoring.MultNames, "DXCC\r\nCQ zones");
}

// Calls the setup functions directly with a bare ContestSetup and empty settings text.
TEST_F(WorldDxTest, ArgumentsTheSelectionNeverPassesGiveUnnamedVariants) {
  ContestSetup setup;
  const std::string ini;
  DefinitionContext context(setup, ini);
  // ARRL 160 given SSB yields a contest with empty name and modes that still keeps 160m.
  ASSERT_TRUE(SetupARRL160(context, {"SSB"}));
  EXPECT_EQ(setup.CurrentContest->Name, "");
  EXPECT_TRUE(setup.CurrentContest->Modes.empty());
  EXPECT_EQ(Join(setup.CurrentContest->Bands), "160m");
  // CQ WW given RTTY falls to the SSB variant.
  ASSERT_TRUE(SetupCQWW(context, {"RTTY"}));
  EXPECT_EQ(setup.CurrentContest->Name, "CQ WW DX Contest (SSB)");
}

}  // namespace
}  // namespace quorva::test
