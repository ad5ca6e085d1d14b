/*
 * Checks the catalogue's national and DX contests. Each contest is selected under a chosen own
 * station, and what the selection sets up is compared with expected rows. Fields compares
 * per-contest settings such as names, modes and bands. Lists compares a numbered multiplier list's
 * size, first and last names, and caption. Two single tests then read one list directly: ARI under
 * an Italian station, and the Scandinavian areas under a German one.
 */
#include <algorithm>

#include "catalogue_cases.h"
#include "engine/contest_names.h"

namespace quorva::test {
namespace {

// The band strings as the rows expect them, space-joined. The five-band one is the six-band one
// without 160m.
constexpr const char* kHF6 = "160m 80m 40m 20m 15m 10m";
constexpr const char* kHF5 = "80m 40m 20m 15m 10m";

class NationalDxTest : public CatalogueCaseTest {};

TEST_F(NationalDxTest, Fields) {
  // Each row gives the name selected, the own station, then the expected values. Rows differing
  // only in the station show what depends on it. Hungarian DX under HA and ON differ only in the
  // last value, 0 against 1. Helvetia under HB and HB0 differ only in the value before the 0, 2
  // against 1, so HB0 is told apart from HB. Short names such as "King of Spain C" are the name's
  // first 15 characters.
  CheckFields({
      {"DARC 10m-Contest", {}, "DARC 10m-Contest", "DARC-10", 1, "CW SSB", "10m", 1, 1, 0, 0},
      {"Hungarian DX Contest", {"HA"}, "Hungarian DX Contest", "HA-DX", 1, "CW SSB", kHF6, 1, 1, 0, 0},
      {"Hungarian DX Contest", {"ON"}, "Hungarian DX Contest", "HA-DX", 1, "CW SSB", kHF6, 1, 1, 0, 1},
      {"ARI International DX Contest", {"IS"}, "ARI International DX Contest", "ARI-DX", 1, "CW SSB DIGI", kHF6, 1, 1, 0, 0},
      {"ARI International DX Contest", {"DL"}, "ARI International DX Contest", "ARI-DX", 1, "CW SSB DIGI", kHF6, 1, 1, 0, 1},
      {"CQ Manchester Mineira DX Contest", {}, "CQ Manchester Mineira DX Contest", "CQMMDX", 1, "CW", kHF5, 1, 2, 0, 0},
      {"King of Spain Contest (SSB)", {}, "King of Spain Contest (SSB)", "King of Spain C", 1, "SSB", kHF6, 1, 2, 0, 0},
      {"Helvetia contest", {"HB"}, "Helvetia contest", "HELVETIA", 1, "CW SSB", kHF6, 1, 2, 0, 1},
      {"Helvetia contest", {"HB0"}, "Helvetia contest", "HELVETIA", 1, "CW SSB", kHF6, 1, 1, 0, 1},
      {"HOLYLAND DX Contest", {"4X"}, "HOLYLAND DX Contest", "Holyland DX", 1, "CW SSB RTTY", kHF6, 1, 2, 0, 1},
      {"OK/OM DX Contest (CW)", {"OM"}, "OK/OM DX Contest (CW)", "OK/OM contest", 1, "CW", kHF6, 1, 1, 0, 0},
      {"Dutch PACC Contest", {"DL"}, "Dutch PACC Contest", "PACC", 1, "CW SSB", kHF6, 1, 1, 0, 1},
      {"REF contest (SSB) Non France station", {}, "REF contest (SSB) Non France station", "REF-SSB", 1, "SSB", kHF5, 1, 1,
       0, 1},
      {"RSGB 1.8MHz Contest", {}, "RSGB 1.8MHz Contest", "RSGB-160", 5, "CW", "160m", 1, 1, 0, 1},
      {"RSGB 21/28 MHz Contest", {}, "RSGB 21/28 MHz Contest", "RSGB 21/28 MHz ", 1, "CW SSB", "15m 10m", 1, 1, 0, 0},
      {"Scandinavian Activity Contest (CW)", {}, "Scandinavian Activity Contest (CW)", "SAC-CW", 1, "CW", kHF5, 1, 1, 0, 1},
      {"SP DX Contest", {"SP"}, "SP DX Contest", "SPDX", 1, "CW SSB", kHF6, 1, 1, 0, 0},
      {"UBA DX Contest (SSB)", {"ON"}, "UBA DX Contest (SSB)", "UBA-SSB", 1, "SSB", kHF5, 1, 1, 0, 1},
      {"UBA DX Contest (CW)", {"DL"}, "UBA DX Contest (CW)", "UBA-CW", 1, "CW", kHF5, 1, 2, 0, 1},
      {"UK DX Contest (RTTY)", {"GM"}, "UK DX Contest (RTTY)", "UKDX", 1, "RTTY", kHF6, 1, 2, 0, 0},
      {"UK DX Contest (CW)", {"DL"}, "UK DX Contest (CW)", "UKDX", 1, "CW", kHF6, 1, 2, 0, 1},
      {"Venezuelan Independence Contest (SSB)", {}, "Venezuelan Independence Contest", "Venezuelan Inde", 1, "CW SSB", kHF6,
       1, 2, 0, 0},
      {"Worked All Germany Contest", {"DL"}, "Worked All Germany Contest", "WAG", 1, "CW SSB", kHF5, 1, 1, 0, 0},
      {"YO DX HF Contest", {"YO"}, "YO DX HF Contest", "YODX", 1, "CW SSB", kHF5, 1, 1, 0, 0},
      {"YO DX HF Contest", {"DL"}, "YO DX HF Contest", "YODX", 1, "CW SSB", kHF5, 1, 2, 0, 1},
      {"YU DX Contest", {}, "YU DX Contest", "YUDX", 1, "CW SSB", kHF6, 1, 2, 0, 0},
  });
}

TEST_F(NationalDxTest, Lists) {
  // Stations give a country prefix and, for Israel and the US, a continent. Rows with {} use a
  // default-constructed Station.
  const Station italy{"I"}, hb{"HB"}, israel{"4X", "AS"}, czech{"OK"}, dutch{"PA"}, english{"G"}, swede{"SM"},
      belgian{"ON"}, us{"K", "NA"}, romanian{"YO"};
  // Rows give name, station, list number, size, first and last names, and caption. A caption with
  // "|" names list 1 then list 2: under HB the provinces AG to ZH become list 2, beneath "DXCC|HB9
  // provinces". A size written as a sum shows its parts. For ARI, 37 + 3 is the 37 an Italian
  // station gets plus three provinces.
  CheckLists({
      {"Hungarian DX Contest-old", {}, 1, 20, "HA\u00B7GY", "HA\u00B7SA", "Hungary provinces and HADXC members"},
      {"Hungarian DX Contest", {}, 1, 3 + 160, "BA", "160", "HA counties+HADXC"},
      {"ARI International DX Contest", italy, 1, 37, "K", "UN", "DXCC and Italy provinces"},
      {"ARI International DX Contest", {}, 1, 37 + 3, "K", "I\u00B7MI", nullptr},
      {"CQ Manchester Mineira DX Contest", {}, 2, 0, "", "", "DXCC|SA prefixes"},
      {"King of Spain Contest (CW)", {}, 1, 38, "K", "UN", "DXCC|Spain provinces"},
      {"King of Spain Contest (CW)", {}, 2, 3, "A", "Z", nullptr},
      {"Helvetia contest", hb, 2, 2, "AG", "ZH", "DXCC|HB9 provinces"},
      {"Helvetia contest", {}, 1, 2, "AG", "ZH", "HB9 provinces"},
      {"HOLYLAND DX Contest", israel, 2, 40, "K", "UN", "Israel areas|DXCC"},
      {"HOLYLAND DX Contest", {}, 2, 0, "", "", "Israel areas"},
      {"HOLYLAND DX Contest", {}, 3, 0, "", "", nullptr},
      {"LZ DX Contest", {}, 2, 2, "BL", "YA", "ITU zones|LZ districts"},
      {"MIA Contest", {}, 1, 2, "MA01", "MA99", "MIA Islands"},
      {"OK/OM DX Contest (CW)", czech, 1, 0, "", "", "World prefixes"},
      {"OK/OM DX Contest (CW)", {}, 1, 2, "APA", "ZVZ", "OK/OM districts"},
      // 30 entities as they are and 81 call areas of UA9, JA, K, LU, VE, PY, CE, VK, ZS and ZL.
      {"Dutch PACC Contest", dutch, 1, 111, "K0", "UN", "DXCC+Call areas"},
      {"Dutch PACC Contest", dutch, 2, 0, "", "", nullptr},
      {"Dutch PACC Contest", {}, 1, 2, "DR", "ZH", "PA provinces"},
      {"REF contest (CW) Non France station", {}, 1, 113, "00", "TO", "French departaments"},
      {"RSGB 1.8MHz Contest", {}, 2, 0, "", "", "Areas"},
      {"RSGB 21/28 MHz Contest", english, 1, 86, "K0", "UN", "DXCC+K,JA,VE,VK,ZL,ZS areas"},
      {"RSGB 21/28 MHz Contest", {}, 1, 3, "AB", "ZE", "UK districts"},
      {"Scandinavian Activity Contest (SSB)", swede, 1, 40, "K", "UN", "DXCC"},
      {"Scandinavian Activity Contest (SSB)", {}, 1, 11, "SM0", "OJ0", "Scandinavian areas"},
      {"Contest Sezioni", {}, 1, 2, "AL", "VR", "Italy Sezioni"},
      {"SP DX Contest", {}, 1, 16, "B", "Z", "Polish provinces"},
      {"UBA DX Contest (CW)", belgian, 1, 40, "K", "UN", "DXCC"},
      {"UBA DX Contest (CW)", {}, 1, 3 + 11, "DL", "ON\u00B7BR", "EC countries and ON provinces|ON prefixes"},
      {"UBA DX Contest (CW)", {}, 2, 0, "", "", nullptr},
      {"UK DX Contest (SSB)", {}, 2, 3, "AB", "ZE", "DXCC|UK areas"},
      {"Venezuelan Independence Contest", {}, 2, 10, "YV0", "YV9", "DXCC|YV areas"},
      {"Worked All Germany Contest", us, 1, 26, "A", "Z", "German districts"},
      {"YO DX HF Contest", {}, 2, 2, "AB", "VN", "DXCC|YO counties"},
      {"YO DX HF Contest", romanian, 1, 40, "K", "UN", "DXCC"},
      {"YU DX Contest", {}, 1, 75, "01", "75", "ITU zones"},
  });
}

TEST_F(NationalDxTest, AriDxForAnItalianStationListsNothingItalian) {
  // ASSERT stops the test when the selection fails, so the loop never reads a list left from
  // before.
  ASSERT_TRUE(SelectAs(kAriDx, "I"));
  // The Lists row for an Italian station expects 37 entries, not 37 + 3. Here each name is checked
  // not to start with I, and a failing name is printed.
  for (const TMultData& m : session.Scoring.Mults1) EXPECT_NE(m.Name.front(), 'I') << m.Name;
  // The provinces are loaded all the same, for the rules that read them.
  EXPECT_EQ(session.DomesticList.size(), 3u);
}

TEST_F(NationalDxTest, ScandinavianAreasFollowTheDomesticList) {
  // The expected names, in order, match the first and last of the Lists row for a default station.
  // An SM station gets DXCC instead.
  ASSERT_TRUE(SelectAs(kSacCw, "DL"));
  const std::vector<std::string> expected = {"SM0", "SM1", "SM2", "SM3", "SM4", "SM5",
                                             "SM6", "SM7", "SM8", "SM9", "OJ0"};
  EXPECT_EQ(Names(session.Scoring.Mults1), expected);
}

}  // namespace
}  // namespace quorva::test
