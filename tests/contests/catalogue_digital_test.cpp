/*
 * Checks the digital-mode contest definitions against the fixture's small reference files. Two
 * tables cover the stored fields and the multiplier lists of many selections. The single tests
 * cover the order of lists, entries left out for WAE-only prefixes, a repeated selection, the QTC
 * request passed to an observer and the loading of a points table. Each test starts in a fresh
 * temporary start directory, and some tests remove or write reference files to see how selection
 * behaves without them.
 */
#include "catalogue_cases.h"
#include "engine/contest_names.h"

namespace quorva::test {
namespace {

// Band lists as Join writes them; kHF6 is the five-band set with 160m in front.
constexpr const char* kHF6 = "160m 80m 40m 20m 15m 10m";
constexpr const char* kHF5 = "80m 40m 20m 15m 10m";

class DigitalTest : public CatalogueCaseTest {};

// Keeps every QTC request a selection passes on, in order, so a test can count them and look at
// the last one.
struct QtcRecorder : ContestSelectionObserver {
  std::vector<QtcRequest> requests;
  void QtcRequested(const QtcRequest& r) override { requests.push_back(r); }
};

// A selection may appear twice with different own countries. The two rows for the Ukraine contest,
// one with UR and one with DL, differ only in the last field, SerialNo: 0 and 1.
TEST_F(DigitalTest, Fields) {
  CheckFields({
      {"ARRL RTTY Round-Up Contest", {}, "ARRL RTTY Round-Up Contest", "ARRL-RTTY", 1, "RTTY", kHF5, 1, 1, 0, 0},
      {"Anatolian ATA PSK31 Contest", {}, "Anatolian ATA PSK31 Contest", "Anatolian PSK31", 1, "PSK", kHF5, 0, 2, 0, 1},
      {"Anatolian WW RTTY Contest", {}, "Anatolian WW RTTY Contest", "Anatolian RTTY", 1, "RTTY", kHF5, 0, 2, 0, 1},
      {"BARTG Sprint Contest", {}, "BARTG Sprint Contest", "BARTG Sprint Co", 1, "RTTY", kHF5, 0, 3, 0, 1},
      {"DARC 10 m Digital Contest Corona", {}, "DARC 10 m Digital Contest Corona", "DARC 10 m Digit", 1, "RTTY PSK AMTOR",
       "10m", 0, 2, 0, 1},
      {"CQ/RJ WW RTTY DX Contest", {}, "CQ/RJ WW RTTY DX Contest", "CQ-WW-RTTY", 1, "RTTY", kHF5, 1, 3, 0, 0},
      {"EPC Ukraine DX Contest", {"UR"}, "EPC Ukraine DX Contest", "EPCUR", 1, "PSK", kHF5, 1, 2, 0, 0},
      {"EPC Ukraine DX Contest", {"DL"}, "EPC Ukraine DX Contest", "EPCUR", 1, "PSK", kHF5, 1, 2, 0, 1},
      {"EPC Russia DX Contest", {}, "EPC Russia DX Contest", "EPC Russia DX C", 9, "BPSK QPSK", kHF6, 1, 2, 0, 0},
      {"Makrothen Contest", {}, "Makrothen Contest", "TMC-RTTY", 1, "RTTY", kHF5, 1, 0, 0, 0},
      {"Russian PSK DX Contest", {}, "Russian PSK DX Contest", "Russian PSK DX ", 1, "PSK", kHF5, 0, 2, 0, 0},
      {"SARTG WW RTTY Contest", {}, "SARTG WW RTTY Contest", "SART-RTTY", 1, "RTTY", kHF5, 1, 2, 0, 1},
      {"SP DX RTTY Contest", {"SP"}, "SP DX RTTY Contest", "SPDX RTTY", 1, "RTTY", kHF5, 1, 3, 0, 0},
      {"Ukrainian RTTY Championship", {}, "Ukrainian RTTY Championship", "UKR-CHAMP-RTTY", 1, "RTTY", kHF6, 1, 1, 0, 0},
      {"WAE DX Contest (RTTY)", {}, "WAE DX Contest (RTTY)", "WAE-RTTY", 1, "RTTY", kHF5, 1, 1, 0, 0},
      {"CQ WW RTTY WPX Contest", {}, "CQ WW RTTY WPX Contest", "CQ-WPX-RTTY", 1, "RTTY", kHF5, 1, 1, 0, 1},
  });
}

// Lengths written as sums keep visible the parts of a list that joins several sources. A null
// MultNames skips the heading check, as for the second list of a contest whose headings an earlier
// row already checked.
TEST_F(DigitalTest, Lists) {
  CheckLists({
      {"ARRL RTTY Round-Up Contest", {}, 1, 38 + 51 + 14, "KL", "VE\u00B7NU", "DXCC and K/VE states"},
      {"Anatolian WW RTTY Contest", {}, 1, 39, "K", "UN", "DXCC|K/JA/TA/VE/VK call areas"},
      {"Anatolian WW RTTY Contest", {}, 2, 50, "JA0", "VK9", nullptr},
      {"BARTG Sprint Contest", {}, 2, 40, "JA0", "VK9", "DXCC|K/JA/VE/VK areas|Continents"},
      {"BARTG Sprint Contest", {}, 3, 6, "AF", "SA", nullptr},
      {"DARC 10 m Digital Contest Corona", {}, 2, 30, "JA0", "VE9", "DXCC|K/JA/VE call areas"},
      {"CQ/RJ WW RTTY DX Contest", {}, 3, 65, "AL", "NU", "DXCC|CQ zones|K/VE states"},
      {"DL-DX RTTY Contest", {}, 1, 39, "K", "UN", "DXCC|K/JA/VE/VK areas"},
      {"EA WW RTTY Contest", {}, 2, 3 + 30 + 8, "A", "VK8", "DXCC|Spain provinces and K/VE/JA/VK areas"},
      {"EPC Ukraine DX Contest", {}, 2, 2, "CH", "ZH", "DXCC|UR oblast"},
      {"EPC Russia DX Contest", {}, 1, 2, "EPC001", "EPC002", "EPC RU members|Grids"},
      {"EPC Russia DX Contest", {}, 2, 0, "", "", nullptr},
      {"JARTS WW RTTY Contest", {}, 1, 36 + 38, "K0", "UN", "DXCC and K/VE/JA/VK areas"},
      {"OK DX RTTY Contest", {}, 2, 0, "", "", "CQ zones|OK calls"},
      {"Russian PSK DX Contest", {}, 2, 92, "SP", "MV", "DXCC|Russian oblasts"},
      {"Russian RTTY WW Contest", {}, 1, 40, "K", "UN", nullptr},
      // The digit-by-digit list has 38 entries: K, VE and JA ten each and VK eight.
      {"SARTG WW RTTY Contest", {}, 2, 38, "K0", "JA9", "DXCC|K/VE/JA/VK areas"},
      {"SCC RTTY Championship", {}, 1, 0, "", "", "Year of license"},
      {"SP DX RTTY Contest", {}, 2, 6, "AF", "SA", "DXCC|Continents|Polish provinces"},
      {"SP DX RTTY Contest", {}, 3, 16, "B", "Z", nullptr},
      {"TARA Grid Dip", {}, 1, 32400, "AA00", "RR99", "Grid locators"},
      // Entry names are cut to ten characters.
      {"Ukrainian RTTY Championship", {}, 1, 2, "Kyiv", "Zakarpatti", "Region codes"},
      {"KARDE RTTY WW Contest", {}, 1, 35 + 44, "K0", "UN", "DXCC and K/VE/JA/VK/ZL areas"},
      {"WAE DX Contest (RTTY)", {}, 1, 32 + 63, "K0", "UN", "DXCC+K/VE/VK/ZL/ZS/JA/PY/UA9 call areas"},
      {"CQ WW RTTY WPX Contest", {}, 1, 0, "", "", "Word prefixes"},
  });
}

// The second list must go by area digit: every prefix for 0, then for 1, and so on, with VK first
// appearing at 1 and last at 8. The first seven names and the last four pin that order, and 38 is
// three prefixes times ten digits plus eight.
TEST_F(DigitalTest, SartgAreasGoDigitByDigit) {
  ASSERT_TRUE(Select(kSartg));
  const auto names = Names(session.Scoring.Mults2);
  ASSERT_EQ(names.size(), 38u);
  EXPECT_EQ(std::vector<std::string>(names.begin(), names.begin() + 7),
            (std::vector<std::string>{"K0", "VE0", "JA0", "K1", "VE1", "JA1", "VK1"}));
  EXPECT_EQ(std::vector<std::string>(names.end() - 4, names.end()),
            (std::vector<std::string>{"VK8", "K9", "VE9", "JA9"}));
  EXPECT_EQ(session.DomesticList.size(), 3u);  // "Spain.DOM"
}

// Squares run with the number pair changing fastest: index 99 is the last AA square and index 100
// the first AB square, so each letter pair holds 100 entries. The table's 32400 is 18 × 18 pairs,
// AA to RR, times 100.
TEST_F(DigitalTest, TaraSquaresRunNumberFastest) {
  ASSERT_TRUE(Select(kTaraGridDip));
  EXPECT_EQ(session.Scoring.Mults1[100].Name, "AB00");
  EXPECT_EQ(session.Scoring.Mults1[99].Name, "AA99");
}

// The fixture's country list marks IT9 as WAE-only with a leading "*". A contest that does not use
// WAE must leave it out. The other contest keeps it at index 22, its position counting from zero
// in MainEntities.
TEST_F(DigitalTest, WaeOnlyEntitiesAreLeftOutWhereTheListSaysSo) {
  ASSERT_TRUE(Select(kAnatolianRtty));
  for (const TMultData& m : session.Scoring.Mults1) EXPECT_NE(m.Name, "IT9");
  EXPECT_EQ(Contest().UseWAE, 0);
  ASSERT_TRUE(Select(kCqRjRtty));
  EXPECT_EQ(session.Scoring.Mults1[22].Name, "IT9");
}

// Selecting again must rebuild the list rather than add to it. The count of 40 matches the number
// of entities in MainEntities.
TEST_F(DigitalTest, SelectingTwiceBuildsTheSameList) {
  ASSERT_TRUE(Select(kEpcUkraine));
  const auto first = Names(session.Scoring.Mults1);
  ASSERT_TRUE(Select(kEpcUkraine));
  EXPECT_EQ(Names(session.Scoring.Mults1), first);
  EXPECT_EQ(first.size(), 40u);
}

// The continent is given in lower case to show that case does not matter: "eu" gives {true, true},
// and "NA" sets the second flag to false. After CTY.DAT is removed the selection still succeeds
// but passes on no request, so the count stays at two.
TEST_F(DigitalTest, WaeRttyAsksForTwoWayQtcsWithTheContinentInAnyCase) {
  QtcRecorder recorder;
  session.StationCFG.Cont = "eu";
  ASSERT_TRUE(SetContest(session, kWaeRtty, &recorder).Selected);
  ASSERT_EQ(recorder.requests.size(), 1u);
  EXPECT_EQ(recorder.requests[0], (QtcRequest{true, true}));
  EXPECT_EQ(session.PointsCaption, "QSO points");

  session.StationCFG.Cont = "NA";
  ASSERT_TRUE(SetContest(session, kWaeRtty, &recorder).Selected);
  EXPECT_EQ(recorder.requests.back(), (QtcRequest{true, false}));

  // Without a country list there is no QTC traffic to load.
  Remove("CTY.DAT");
  ASSERT_TRUE(SetContest(session, kWaeRtty, &recorder).Selected);
  EXPECT_EQ(recorder.requests.size(), 2u);
}

// The CW form asks with the first flag false and the second true.
TEST_F(DigitalTest, WaeCwAsksForOneWayQtcs) {
  QtcRecorder recorder;
  ASSERT_TRUE(SetContest(session, kWaeCw, &recorder).Selected);
  ASSERT_EQ(recorder.requests.size(), 1u);
  EXPECT_EQ(recorder.requests[0], (QtcRequest{false, true}));
}

// Each cell is its row times 100 plus its column, both counted from 1. So Points(1, 1) must be 101
// and Points(40, 40) must be 4040, which shows that both corners of the 40 by 40 table were read.
TEST_F(DigitalTest, KardeLoadsThePointsTable) {
  std::string table;
  for (int r = 1; r <= 40; ++r) {
    for (int c = 1; c <= 40; ++c) table += std::to_string(r * 100 + c) + " ";
    table += "\r\n";
  }
  Write("points.tbl", table);
  ASSERT_TRUE(Select(kKarde));
  EXPECT_EQ(session.Scoring.Points(1, 1), 101);
  EXPECT_EQ(session.Scoring.Points(40, 40), 4040);

  // No table file: the table is zero and the contest is selected.
  Remove("points.tbl");
  ASSERT_TRUE(Select(kKarde));
  EXPECT_EQ(session.Scoring.Points(1, 1), 0);
}

}  // namespace
}  // namespace quorva::test
