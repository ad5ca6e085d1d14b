/*
 * Checks regional and club contests, many named in Cyrillic. Each is selected and its settings and
 * multiplier lists are compared with expected rows. Several depend on one part of the own station:
 * the state for the polar contest, the call for the QK3VT cup. The last tests look at the second
 * country list, at Mults2 being emptied after another contest filled it, and at the serial
 * setting.
 */
#include "catalogue_cases.h"
#include "engine/contest_names.h"

namespace quorva::test {
namespace {

constexpr const char* kHF6 = "160m 80m 40m 20m 15m 10m";
constexpr const char* kHF5 = "80m 40m 20m 15m 10m";

class RegionalTest : public CatalogueCaseTest {};

TEST_F(RegionalTest, Fields) {
  // local and distant differ only in their call, with the state left empty. arctic and plain
  // differ only in the state.
  const Station arctic{"UA", "EU", "AC123"}, plain{"UA", "EU", "12"}, local{"UA", "EU", "", "UA1ABC"},
      distant{"UA", "EU", "", "UA3ABC"};
  // The polar rows expect a final 0 for state AC123 and 1 for state 12, in line with the serial
  // test below. QK3VT expects 2 for the local call where the distant one expects 1.
  CheckFields({
      {"Неделя активности клуба KDR", {}, "Неделя активности клуба KDR", "Неделя активнос", 1, "CW SSB PSK",
       "160m 80m 40m 30m 20m 17m 15m 12m 10m", 1, 1, 0, 0},
      {"Полярный радист", arctic, "Полярный радист", "Полярный радист", 1, "CW", kHF6, 1, 1, 0, 0},
      {"Полярный радист", plain, "Полярный радист", "Полярный радист", 1, "CW", kHF6, 1, 1, 0, 1},
      {"Кубок Арктики", {}, "Кубок Арктики", "Кубок Арктики", 1, "SSB", kHF6, 1, 1, 0, 1},
      {"Весенний Полярный спринт", arctic, "Весенний Полярный спринт", "Весенний Полярн", 1, "CW SSB", kHF5, 1, 1, 0, 0},
      {"QM8FL Memorial", {}, "QM8FL Memorial", "QM8FL", 1, "CW", "160m 80m 40m", 1, 2, 0, 0},
      {"Открытый чемпионат Поволжья", {}, "Открытый чемпионат Поволжья", "Chempionat Povo", 1, "CW", "40m 20m 15m 10m", 1, 1,
       0, 1},
      {"Соревнования портала QSOPORTAL.RU", {}, "Соревнования портала QSOPORTAL.RU", "QSOPORTAL.RU", 1, "CW SSB",
       "80m 40m 20m", 1, 1, 0, 1},
      {"Russian YL/OM Contest", {}, "Russian YL/OM Contest", "RADIO-YL-OM", 1, "CW SSB", "40m 20m", 1, 0, 0, 0},
      {"St. Petersburg Cup", {}, "St. Petersburg Cup", "UA1A", 1, "CW SSB", "80m 40m 20m", 1, 1, 0, 0},
      {"QK3VT Cup", local, "QK3VT Cup", "ALRS-QK3VT-CUP", 1, "CW SSB", kHF5, 1, 2, 0, 0},
      {"QK3VT Cup", distant, "QK3VT Cup", "ALRS-QK3VT-CUP", 1, "CW SSB", kHF5, 1, 1, 0, 0},
      {"UA2 QSO Party", {"UA2"}, "UA2 QSO Party", "UA2", 1, "CW SSB", "80m 40m 20m", 1, 0, 0, 0},
      {"UA2 QSO Party", {"UA"}, "UA2 QSO Party", "UA2", 1, "CW SSB", "80m 40m 20m", 1, 0, 0, 1},
      {"UA3R Autumn Sprint", {}, "UA3R Autumn Sprint", "UA3R_M", 1, "CW SSB", "160m 80m 40m 20m", 1, 1, 0, 1},
      {"Hurnal memorial", {}, "Hurnal memorial", "HURNAL", 1, "SSB", "160m 80m", 1, 0, 0, 1},
      {"Чемпионат Украины RTTY", {}, "Чемпионат Украины RTTY", "UKR_CH_RTTY", 1, "RTTY", "160m 80m", 1, 1, 0, 1},
      {"Кубок Украины LP CW", {}, "Кубок Украины LP CW", "UKR-CUP", 1, "CW", "80m 40m", 1, 1, 0, 1},
      {"Ukrainian DX Contest", {"UR"}, "Ukrainian DX Contest", "UDXC", 1, "CW SSB", kHF6, 1, 1, 0, 0},
      {"Ukrainian DX Contest", {"DL"}, "Ukrainian DX Contest", "UDXC", 1, "CW SSB", kHF6, 1, 2, 0, 1},
      {"UN DX Contest", {"UN"}, "UN DX Contest", "UN DX Contest", 1, "CW SSB", kHF6, 1, 2, -1, 0},
      {"NAURYZ DX Contest", {}, "NAURYZ DX Contest", "NAURUZ", 1, "CW SSB", kHF5, 1, 1, 0, 0},
      {"RCC contest", {}, "RCC contest", "RCC", 1, "CW SSB", kHF5, 1, 1, 0, 0},
  });
}

TEST_F(RegionalTest, Lists) {
  const Station local{"UA", "EU", "", "UA1ABC"}, distant{"UA", "EU", "", "UA3ABC"}, ukrainian{"UR"};
  // A local QK3VT call gets DXCC as list 1 and 92 oblasts, SP to MV, as list 2. A distant call
  // gets only the district list.
  CheckLists({
      {"Неделя активности клуба KDR", {}, 1, 2, "RK3ABC", "UA9XYZ", "KDR members"},
      {"Полярный радист", {}, 1, 2, "UA1ABC", "UA0XYZ", "AC members"},
      {"QM8FL Memorial", {}, 1, 2, "AB", "ZI", "BA regions + WPX"},
      {"Соревнования портала QSOPORTAL.RU", {}, 1, 2, "001", "777", "Forum members"},
      {"St. Petersburg Cup", {}, 1, 56, "SP01", "LO36", "R1A/R1C districts"},
      {"QK3VT Cup", local, 1, 40, "K", "UN", "DXCC|Russian oblasts"},
      {"QK3VT Cup", local, 2, 92, "SP", "MV", nullptr},
      {"QK3VT Cup", distant, 1, 2, "SP01", "LO36", "R1A/R1C districts"},
      {"UA3R Contest", {}, 1, 32, "TB01", "TB32", "Tambov region districts"},
      {"UA3R Autumn Sprint", {}, 1, 92, "SP", "MV", "Russian oblasts"},
      {"UA4N Contest", {}, 1, 40, "01", "40", "Kirov regions"},
      {"Чемпионат Украины телеграфом", {}, 1, 2, "Kyiv", "Zakarpatti", "Ukrainian oblasts"},
      {"Ukrainian DX Contest", {}, 2, 2, "Kyiv", "Zakarpatti", "DXCC|Ukrainian oblasts"},
      {"Ukrainian DX Contest", ukrainian, 1, 40, "K", "UN", "DXCC"},
      {"UN DX Contest", {}, 2, 2, "AA", "ZK", "DXCC|UN regions"},
      {"NAURYZ DX Contest", {}, 1, 77, "01", "XR", "ITU zones and CA viloyats"},
      {"Black Sea Cup International", {}, 1, 77, "01", "TA0", "ITU zones, HQ stations, BS countries and BSCC members"},
      {"RCC contest", {}, 1, 77, "01", "RCC999", "RCC members"},
  });
}

TEST_F(RegionalTest, Qk3vtLocalStationLoadsTheSecondList) {
  ASSERT_TRUE(SelectAs(kQk3vtCup, "UA", "EU", "", "UA1ABC"));
  // The local call puts three entries into the second country list. The distant call differs only
  // in its third character and leaves the list empty.
  EXPECT_EQ(session.AltCountries.Countries.size(), 3u);
  ASSERT_TRUE(SelectAs(kQk3vtCup, "UA", "EU", "", "UA3ABC"));
  EXPECT_TRUE(session.AltCountries.Countries.empty());
  // A call of three characters has no fourth to compare.
  ASSERT_TRUE(SelectAs(kQk3vtCup, "UA", "EU", "", "UA1"));
  // UA1 agrees with UA1ABC in all three of its characters yet brings one list, so a match needs a
  // fourth.
  EXPECT_EQ(Contest().MultCount, 1);
}

TEST_F(RegionalTest, Qm8flEmptiesTheSecondList) {
  ASSERT_TRUE(Select(kCqWwDxCw));
  // Asserting a non-empty Mults2 after CQ WW ensures the emptying that follows can be seen.
  ASSERT_FALSE(session.Scoring.Mults2.empty());
  ASSERT_TRUE(Select(kQm8flMemorial));
  EXPECT_TRUE(session.Scoring.Mults2.empty());
  // Selecting QM8FL a second time must keep its two names once each, not append them again.
  ASSERT_TRUE(Select(kQm8flMemorial));
  EXPECT_EQ(Names(session.Scoring.Mults1), (std::vector<std::string>{"AB", "ZI"}));
}

TEST_F(RegionalTest, PolarArcticSerialDependsOnTheOwnStateOnly) {
  // The cases fit a case-sensitive check for a leading AC. AC and ACX-1 give serial 0, while A,
  // empty, and lower-case ac12 give 1.
  for (auto [state, serial] : {std::pair{"AC", 0}, {"ACX-1", 0}, {"A", 1}, {"", 1}, {"ac12", 1}}) {
    ASSERT_TRUE(SelectAs(kPolarRadist, "UA", "EU", state));
    EXPECT_EQ(Contest().SerialNo, serial) << state;
  }
}

}  // namespace
}  // namespace quorva::test
