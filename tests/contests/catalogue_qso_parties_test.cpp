/*
 * Checks QSO parties and the NAQP and RAC contests, whose lists change with the own station's
 * state. Table tests compare settings and numbered lists per contest and station. The rest select
 * a contest under a country, continent and state. They then probe the lists with Has for spellings
 * that must or must not appear, and check how many lists the state brings.
 */
#include <algorithm>

#include "catalogue_cases.h"
#include "engine/contest_names.h"

namespace quorva::test {
namespace {

constexpr const char* kHF6 = "160m 80m 40m 20m 15m 10m";
constexpr const char* kHF5 = "80m 40m 20m 15m 10m";

class QsoPartyTest : public CatalogueCaseTest {};

// True when any entry's name equals name exactly. The comparison is case-sensitive, and an empty
// list gives false.
bool Has(const TMultArray& list, std::string_view name) {
  return std::any_of(list.begin(), list.end(), [&](const TMultData& m) { return m.Name == name; });
}

TEST_F(QsoPartyTest, Fields) {
  // The Minnesotan and the Canadian share one state and differ only in country. Their rows show
  // the country's effect alone: 2 against 1.
  const Station floridian{"K", "NA", "ALA"}, michigander{"K", "NA", "WEXF"}, minnesotan{"K", "NA", "K0ABC-AITK"},
      canadian{"VE", "NA", "K0ABC-AITK"};
  // Florida under the county ALA expects 2 where the state FL expects 1 in the same place.
  CheckFields({
      {"Florida QSO Party", floridian, "Florida QSO Party", "Florida QSO Par", 1, "CW SSB", "40m 20m 15m 10m", 1, 2, 0, 0},
      {"Florida QSO Party", {"K", "NA", "FL"}, "Florida QSO Party", "Florida QSO Par", 1, "CW SSB", "40m 20m 15m 10m", 1, 1,
       0, 0},
      {"Georgia QSO Party", {"K", "NA", "APPL"}, "Georgia QSO Party", "Georgia QSO Par", 1, "CW SSB", kHF5, 1, 1, 0, 0},
      {"Michigan QSO Party", michigander, "Michigan QSO Party", "Michigan QSO Pa", 1, "CW SSB", kHF5, 1, 2, 0, 0},
      {"Minnesota QSO Party", minnesotan, "Minnesota QSO Party", "Minnesota QSO P", 1, "CW SSB RTTY", kHF6, 1, 2, 0, 0},
      {"Minnesota QSO Party", canadian, "Minnesota QSO Party", "Minnesota QSO P", 1, "CW SSB RTTY", kHF6, 1, 1, 0, 0},
      {"North American QSO Party (CW)", {}, "North American QSO Party (CW)", "NAQP-CW", 1, "CW", kHF6, 1, 2, 0, 0},
      {"North American QSO Party (RTTY)", {}, "North American QSO Party (RTTY)", "NAQP-RTTY", 1, "RTTY", kHF5, 1, 2, 0, 0},
      {"Ohio QSO Party", {"K", "NA", "ADAM"}, "Ohio QSO Party", "Ohio QSO Party", 1, "CW SSB", "40m 20m 15m 10m", 1, 2, 0, 0},
      {"RAC Canada Winter Contest", {}, "RAC Canada Winter Contest", "RAC Canada Wint", 1, "CW SSB",
       "160m 80m 40m 20m 15m 10m 6m 2m", 1, 1, 0, 0},
  });
}

TEST_F(QsoPartyTest, Lists) {
  const Station floridian{"K", "NA", "ALA"}, georgian{"K", "NA", "WORT"}, michigander{"K", "NA", "ALCO"},
      minnesotan{"K", "NA", "YELL"}, ohioan{"K", "NA", "WYAN"};
  // An in-county Florida station gets 60 entries from AL to MAR, then 36 DXCC entries from XE to
  // UN. A default station gets the county list alone.
  CheckLists({
      {"Florida QSO Party", floridian, 1, 60, "AL", "MAR", "US/Canada states|DXCC"},
      {"Florida QSO Party", floridian, 2, 36, "XE", "UN", nullptr},
      {"Florida QSO Party", {}, 1, 2, "ALA", "WAS", "Florida counties"},
      {"Georgia QSO Party", georgian, 1, 62, "AL", "NW", "US/Canada states"},
      {"Georgia QSO Party", {}, 1, 2, "APPL", "WORT", "Georgia counties"},
      {"Michigan QSO Party", michigander, 1, 2, "ALCO", "WEXF", "Michigan counties|US/Canada states"},
      {"Michigan QSO Party", michigander, 2, 63, "AL", "NU", nullptr},
      {"Michigan QSO Party", {}, 1, 2, "ALCO", "WEXF", "Michigan counties"},
      {"Minnesota QSO Party", minnesotan, 2, 64, "AL", "NU", "Minnesota counties|US/Canada states"},
      // NA entities less K, VE, KL and KH6: XE, KP4, VP9 and 6Y.
      {"North American QSO Party (SSB)", {}, 1, 50 + 13 + 4, "K\u00B7AL", "6Y", nullptr},
      {"Ohio QSO Party", ohioan, 2, 64, "AL", "NU", "Ohio counties|US/Canada states"},
      {"Ohio QSO Party", {}, 1, 2, "ADAM", "WYAN", "Ohio counties"},
      {"RAC Canada Winter Contest", {}, 1, 13, "NB", "NU", "VE provinces"},
  });
}

TEST_F(QsoPartyTest, InStateListsHoldTheRightProvinceSpellings) {
  ASSERT_TRUE(SelectAs(kFloridaQp, "K", "NA", "WAS"));
  // None of these province spellings may appear in Florida's first list.
  for (const char* absent : {"DC", "NT", "LB", "PEI", "NU", "NB", "NS"}) EXPECT_FALSE(Has(session.Scoring.Mults1, absent)) << absent;
  ASSERT_TRUE(SelectAs(kMichiganQp, "K", "NA", "WAS"));  // not a Michigan county
  // WAS is no Michigan county, so only one list is set up.
  EXPECT_EQ(Contest().MultCount, 1);
  ASSERT_TRUE(SelectAs(kMichiganQp, "K", "NA", "ALCO"));
  // Michigan's second list spells the territory NWT, not NT, and leaves out its own state MI.
  EXPECT_TRUE(Has(session.Scoring.Mults2, "NWT"));
  EXPECT_FALSE(Has(session.Scoring.Mults2, "NT"));
  EXPECT_FALSE(Has(session.Scoring.Mults2, "MI"));
  ASSERT_TRUE(SelectAs(kMinnesotaQp, "K", "NA", "YELL"));
  EXPECT_TRUE(Has(session.Scoring.Mults2, "DC"));
  EXPECT_FALSE(Has(session.Scoring.Mults2, "MN"));
  // RAC under a VE station uses PE, where NAQP below uses VE·PEI.
  ASSERT_TRUE(SelectAs(kRacWinter, "VE", "NA"));
  EXPECT_TRUE(Has(session.Scoring.Mults1, "PE"));
}

TEST_F(QsoPartyTest, MinnesotaTakesTheTrailingLettersOfTheOwnState) {
  // Letters at the end only: a digit or hyphen ends them.
  for (auto [state, inState] : {std::pair{"AITK", true}, {"W0/AITK", true}, {"AITK1", false}, {"XAITK", false}}) {
    ASSERT_TRUE(SelectAs(kMinnesotaQp, "K", "NA", state));
    // Two lists in a county, one outside it.
    EXPECT_EQ(Contest().MultCount, inState ? 2 : 1) << state;
  }
}

TEST_F(QsoPartyTest, NaqpListsStatesProvincesAndNorthAmericanEntities) {
  ASSERT_TRUE(Select(kNaqpSsb));
  const TMultArray& list = session.Scoring.Mults1;
  // Bare country keys, the forms K·DC and VE·NF, and JA must all be missing. VE·PEI, XE and KP4
  // must be present.
  for (const char* absent : {"K", "VE", "KL", "KH6", "K\u00B7DC", "VE\u00B7NF", "JA"}) EXPECT_FALSE(Has(list, absent)) << absent;
  for (const char* present : {"VE\u00B7PEI", "XE", "KP4"}) EXPECT_TRUE(Has(list, present)) << present;
  // The second kind never brings a multiplier: its list stays empty.
  EXPECT_TRUE(session.Scoring.Mults2.empty());
}

}  // namespace
}  // namespace quorva::test
