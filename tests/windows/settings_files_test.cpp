// The settings files of quorvadesk without any window.
#include <gtest/gtest.h>

#include "engine/file_util.h"
#include "engine/ini_file.h"
#include "engine/temp_dir.h"
#include "desk/desk_session.h"
#include "windows/station_config_win.h"

using namespace quorva;
using namespace quorva::test;

TEST(SettingsFiles, ContestChoiceRoundTripsAndDefaultsWhenAbsent) {
  TempDir dir;
  IniFile ini(dir.File("log.ini"));
  EXPECT_EQ(ReadContestChoice(ini), ContestChoice{});
  const ContestChoice choice{17, 2, 3, 1, true};
  ASSERT_TRUE(WriteContestChoice(ini, choice));
  EXPECT_EQ(ReadContestChoice(IniFile(dir.File("log.ini"))), choice);
  const std::string text = dir.Read("log.ini");
  for (const char* line : {"Contest=17", "BandLimit=2", "TourLength=3", "SerialNo=1", "SingleMode="})
    EXPECT_NE(text.find(line), std::string::npos) << line;
  EXPECT_EQ(text.rfind("[General]", 0), 0u);  // no header line in the contest settings file
}

TEST(SettingsFiles, ALogIsOpenedUnderItsOwnContestAndOnlyANewOneTakesTheOneBefore) {
  TempDir dir;
  const ContestChoice before{5, 1, 0, 0, false};
  IniFile bare(dir.File("bare.ini"));
  // Logged under the contest a start gives a log whose settings name none.
  EXPECT_EQ(ContestChoiceOfLog(bare, true, before), ContestChoice{});
  EXPECT_EQ(ContestChoiceOfLog(bare, false, before), before);
  IniFile named(dir.File("named.ini"));
  const ContestChoice own{2, 0, 0, 1, true};
  ASSERT_TRUE(WriteContestChoice(named, own));
  EXPECT_EQ(ContestChoiceOfLog(named, true, before), own);
  EXPECT_EQ(ContestChoiceOfLog(named, false, before), own);
}

TEST(SettingsFiles, ContestSettingsFileFollowsTheLogName) {
  EXPECT_EQ(ContestIniPathOf("/home/op/default.qdk"), "/home/op/default.ini");
  EXPECT_EQ(ContestIniPathOf("/home/op/cq.ww/log"), "/home/op/cq.ww/log.ini");
}

TEST(SettingsFiles, MainSettingsFileGetsItsTitleLineOnce) {
  TempDir dir;
  const std::string path = dir.File("quorva.ini");
  IniFile ini(path);
  ASSERT_TRUE(EnsureMainIniHeader(ini));
  EXPECT_EQ(dir.Read("quorva.ini"), ";;Quorva configuration file\r\n");
  // A file written without it keeps its values under the title line.
  dir.Write("quorva.ini", "[Form1]\r\neQSOFile=/x/a.qdk\r\n");
  ASSERT_TRUE(EnsureMainIniHeader(ini));
  ASSERT_TRUE(EnsureMainIniHeader(ini));
  EXPECT_EQ(dir.Read("quorva.ini"), ";;Quorva configuration file\r\n[Form1]\r\neQSOFile=/x/a.qdk\r\n");
  EXPECT_EQ(ini.ReadString("Form1", "eQSOFile"), "/x/a.qdk");
  ASSERT_TRUE(ini.WriteString("Form1", "sbNew", "1"));
  EXPECT_EQ(SplitLines(dir.Read("quorva.ini")).front(), ";;Quorva configuration file");
}

TEST(SettingsFiles, StationCategoriesAreKeptAsItemIndexes) {
  TempDir dir;
  IniFile ini(dir.File("log.ini"));
  TStationCFG cfg{"DL1ABC", "DL", "28", "14", "EU", "50.0", "-10.0", "B36", "MULTI-TWO", "MIXED", "QRP", "10M"};
  ASSERT_TRUE(WriteStationSettings(ini, cfg, 42));
  EXPECT_EQ(ini.ReadInteger("StationConfigWin", "cb1", -1), 4);
  EXPECT_EQ(ini.ReadInteger("StationConfigWin", "cb4", -1), 6);
  EXPECT_EQ(ini.ReadInteger("StationConfigWin", "cbCountry", -1), 42);
  EXPECT_EQ(ReadStationSettings(ini), cfg);

  // An index that no item has, or no index at all, is no category.
  ini.WriteInteger("StationConfigWin", "cb2", 9);
  ini.DeleteKey("StationConfigWin", "cb3");
  const TStationCFG read = ReadStationSettings(ini);
  EXPECT_EQ(read.CatMode, "");
  EXPECT_EQ(read.CatPower, "");
  EXPECT_EQ(read.CatBand, "10M");
  // A file without the window's section gives an empty station.
  EXPECT_EQ(ReadStationSettings(IniFile(dir.File("new.ini"))), TStationCFG{});
}
