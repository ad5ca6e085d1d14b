/*
 * Checks Russian championships and cups, RDXC and RDA, by selecting each and comparing settings
 * and lists with expected rows. Further tests read what a selection writes into the points table,
 * the band list and the second country list. They also check that alias names give one contest and
 * that a repeat selection gives one copy of each key.
 */
#include "catalogue_cases.h"
#include "engine/contest_names.h"

namespace quorva::test {
namespace {

constexpr const char* kHF6 = "160m 80m 40m 20m 15m 10m";
constexpr const char* kHF5 = "80m 40m 20m 15m 10m";

class RussianTest : public CatalogueCaseTest {};

TEST_F(RussianTest, Fields) {
  // The combined first name expects an empty short name, and 0 where the others have 1 or 2.
  // Russian DX under UA9, R1FJ and DL differs only in the last value, 1 for DL. The Asia row
  // selects the SSB name and expects the plain one.
  CheckFields({
      {"Чемпионат/Кубок России телеграфом", {}, "Чемпионат/Кубок России телеграфом", "", 1, "CW", kHF6, 1, 0, 0, 0},
      {"Чемпионат России телеграфом", {}, "Чемпионат России телеграфом", "RF-CHAMP-CW", 7, "CW", kHF6, 1, 2, 0, 1},
      {"Чемпионат России телефоном", {}, "Чемпионат России телефоном", "RF-CHAMP-SSB", 7, "SSB", kHF6, 1, 2, 0, 1},
      {"Кубок России телеграфом", {}, "Кубок России телеграфом", "RF-CUP-CW", 6, "CW", kHF6, 1, 1, 0, 1},
      {"Кубок СРР по цифровым видам связи", {}, "Кубок СРР по цифровым видам связи", "RF-CUP-DIGI", 6, "RTTY PSK63", kHF5,
       1, 1, 0, 1},
      {"Чемпионат Восточной Сибири и Дальнего Востока", {}, "Чемпионат Восточной Сибири и Дальнего Востока", "R0-CHAMP", 7,
       "SSB", "160m 80m 40m", 1, 1, 0, 1},
      {"Открытый Чемпионат \"нулевого\" района", {}, "Открытый Чемпионат \"нулевого\" района", "R0-CHAMP", 1, "CW",
       "160m 80m 40m", 1, 0, 0, 1},
      {"Чемпионат Азии телефоном", {}, "Чемпионат Азии", "AS-CHAMP", 1, "CW SSB", "160m 80m 40m", 1, 0, 0, 1},
      {"Очно-заочный ЧР (очники)", {}, "Очно-заочный ЧР (очники)", "OZCHR", 1, "CW SSB", "40m 20m 15m 10m", 1, 2, 0, 0},
      {"CQ-M International DX Contest", {}, "CQ-M International DX Contest", "CQ-M", 1, "CW SSB SSTV",
       "160m 80m 40m 20m 15m 10m SAT", 1, 1, 0, 1},
      {"Tembrik's Cup", {}, "Tembrik's Cup", "TC", 1, "CW", "160m 80m 40m 20m 15m 10m SAT", 1, 1, 0, 1},
      {"Russian DX contest", {"UA9"}, "Russian DX contest", "RDXC", 1, "CW SSB", kHF6, 1, 2, -1, 0},
      {"Russian DX contest", {"R1FJ"}, "Russian DX contest", "RDXC", 1, "CW SSB", kHF6, 1, 2, -1, 0},
      {"Russian DX contest", {"DL"}, "Russian DX contest", "RDXC", 1, "CW SSB", kHF6, 1, 2, -1, 1},
      {"RDA contest", {"UA2"}, "RDA contest", "RDA contest", 1, "CW SSB", kHF6, 1, 2, 0, 0},
      {"RDA contest", {"U"}, "RDA contest", "RDA contest", 1, "CW SSB", kHF6, 1, 1, 0, 1},
      {"Конкурс РЧЦ ЮФО", {}, "Конкурс РЧЦ ЮФО", "UFO", 6, "CW SSB", "160m 80m 40m 20m", 1, 1, 0, 1},
      {"Ural Cup", {}, "Ural Cup", "URAL CUP", 1, "CW SSB", "160m 80m 40m 20m", 1, 1, 0, 1},
      {"Первенство РФ (молодежноe)", {}, "Первенство РФ (молодежноe)", "Первенство Росс", 1, "CW SSB", "80m 40m 20m", 1, 1,
       0, 1},
      {"QVJN", {}, "QVJN", "QVJN", 1, "CW", kHF5, 1, 0, 0, 1},
  });
}

TEST_F(RussianTest, Lists) {
  const Station russian{"UA"};
  // RDA under a UA station puts districts first and DXCC second. A default station gets the
  // districts alone.
  CheckLists({
      // The countries of "cty_rus.dat".
      {"Чемпионат России телеграфом", {}, 1, 3, "SP", "NS", "Russian Oblast|Russian sections"},
      {"Чемпионат России телефоном", {}, 2, 7, "1", "7", nullptr},
      {"Кубок России телефоном", {}, 1, 77, "IL", "AR", "Grid squares"},
      {"Чемпионат Восточной Сибири и Дальнего Востока", {}, 1, 7, "1", "7", "Russian sections"},
      // The countries of "P-150-C.DAT" less UA9.
      {"Очно-заочный ЧР (очники)", {}, 1, 3, "UA", "DL", "P-150-C list/ITU zones"},
      {"Очно-заочный ЧР (очники)", {}, 2, 75, "01", "75", nullptr},
      {"CQ-M International DX Contest", {}, 1, 3, "UA", "DL", "P-150-C list"},
      {"Tembrik's Cup", {}, 1, 75, "01", "75", "ITU zones"},
      {"Russian DX contest", {}, 1, 40, "K", "UN", "DXCC|Russian oblasts"},
      {"Russian DX contest", {}, 2, 92, "SP", "MV", nullptr},
      {"RDA contest", russian, 1, 2, "AB-01", "ZK-99", "Russian districts|DXCC"},
      {"RDA contest", russian, 2, 40, "K", "UN", nullptr},
      {"RDA contest", {}, 1, 2, "AB-01", "ZK-99", "Russian districts"},
      {"Конкурс РЧЦ ЮФО", {}, 1, 0, "", "", "Grid squares"},
      {"Ural Cup", {}, 1, 77, "IL", "AR", "Grid squares"},
      {"Первенство РФ (молодежноe)", {}, 1, 2, "01", "92", "Regions"},
  });
}

TEST_F(RussianTest, SectionPointsFillTheTopLeftCorner) {
  // The 9s mark cells the selection never writes, so a cell it should clear but skips shows up.
  session.Scoring.PointsTable.fill(9);
  ASSERT_TRUE(Select(kRusChampCw));
  // Each cell in rows and columns 1 to 7 holds its column number, and all others up to 40 are 0.
  // For example, Points(3,5) is 5 and Points(3,8) is 0.
  for (int i = 1; i <= 40; ++i)
    for (int j = 1; j <= 40; ++j) ASSERT_EQ(session.Scoring.Points(i, j), i <= 7 && j <= 7 ? j : 0) << i << "," << j;
}

TEST_F(RussianTest, RusCupDigitalUsesFiveBands) {
  ASSERT_TRUE(Select(kRusCupDigi));
  EXPECT_EQ(Join(Contest().Bands), kHF5);
  // Selecting the SSB cup after the digital one shows the five bands don't carry over: the band
  // list is back to six.
  ASSERT_TRUE(Select(kRusCupSsb));
  EXPECT_EQ(Join(Contest().Bands), kHF6);
}

TEST_F(RussianTest, SecondListStepLeavesTheMainList) {
  ASSERT_TRUE(Select(kRdxc));
  // RDXC puts SP, MA and NS in the second list and leaves the main list at its 40 DXCC entries.
  EXPECT_EQ(Countries(session.AltCountries), (std::vector<std::string>{"SP", "MA", "NS"}));
  EXPECT_EQ(session.Countries.Countries.size(), 40u);
  EXPECT_EQ(session.DomesticList.size(), 2u);  // "RUS.DOM"
  // Every other selection empties the second list.
  ASSERT_TRUE(Select(kCqWwDxCw));
  // Both the countries and the added prefixes are checked, since either could be left over from
  // RDXC.
  EXPECT_TRUE(session.AltCountries.Countries.empty());
  EXPECT_TRUE(session.AltCountries.AddPrefixes.empty());
}

TEST_F(RussianTest, AsiaChampionshipNamesBuildOneContest) {
  // The plain, CW and SSB names all select the contest named kAsiaChamp.
  for (std::string_view name : {kAsiaChamp, kAsiaChampCw, kAsiaChampSsb}) {
    ASSERT_TRUE(Select(name));
    EXPECT_EQ(Contest().Name, kAsiaChamp);
  }
}

TEST_F(RussianTest, SelectingTwiceListsEachKeyOnce) {
  ASSERT_TRUE(Select(kRusYouth));
  // The second selection must not append the keys again: Mults1 stays at 01 and 92.
  ASSERT_TRUE(Select(kRusYouth));
  EXPECT_EQ(Names(session.Scoring.Mults1), (std::vector<std::string>{"01", "92"}));
}

}  // namespace
}  // namespace quorva::test
