/*
 * Checks how program options and automatic-sending settings are written to an ini file in a
 * temporary directory and read back. ReadOptions fills a ProgramOptions, plus the two Enter flags
 * of an AutoSendSettings, from the file, and WriteOptions stores them. ReadAutoSend and
 * WriteAutoSend do the same for the other automatic-sending settings. Results are compared with
 * DefaultOptions and StartOptions, round-tripped through a fresh IniFile, or read from
 * hand-written ini text to show how out-of-range or unparsable entries are clamped or fall back to
 * defaults. MacroItemName is checked for its mapping from macro index to key label.
 */
#include "engine/options.h"

#include <gtest/gtest.h>

#include "engine/auto_send.h"
#include "engine/ini_file.h"
#include "engine/temp_dir.h"

namespace quorva {
namespace {

// The ini file is never written here, so ReadOptions has nothing to change. The explicit checks
// after the equality pin the default values themselves, so changing a default fails this test even
// though the equality still holds.
TEST(OptionsTest, FreshInstallation) {
  test::TempDir dir;
  IniFile ini(dir.File("quorva.ini"));
  ProgramOptions o = DefaultOptions();
  AutoSendSettings esm;
  ReadOptions(ini, o, esm);
  EXPECT_EQ(o, DefaultOptions());
  const TProperties& p = o.Properties;
  // Only "Show last CQ frequency" and the two Enter options are on.
  EXPECT_TRUE(p.ShowLastCQ);
  EXPECT_TRUE(esm.EnterMovesToRcvd);
  EXPECT_TRUE(esm.EnterSavesQSO);
  // A braced list of bools lets one loop check every flag that must be off by default.
  for (bool b : {p.HideToolbar, p.HideButtons, p.HideDupes, p.ShowRST, p.AutoCQ, p.AutoSwitchCQ, p.AutoSwitchToSP,
                 p.MarkCQFreq, p.InternalTelnet, p.ClusterAutoSwitch, p.ScoreReport, p.SSBforDigi,
                 p.BackspaceEditsLast, p.PageKeysSpeed, p.PutWkdToBandMap})
    EXPECT_FALSE(b);
  EXPECT_EQ(p.MacroAutoCQ, 0);
  // Brace initialisation fills TCWDigitSubst in declaration order, so the five strings must stay
  // in that order.
  EXPECT_EQ(p.CWDigitSubst, (TCWDigitSubst{"T", "1", "2", "5", "N"}));
  EXPECT_EQ(p.TelnetPort, 23);
  EXPECT_EQ(o.HotSpotTime, 60);
  EXPECT_EQ(o.NewSpotTime, 60);
  EXPECT_EQ(o.SpotTime, 240);
  EXPECT_EQ(o.SpotLifeTime, 300);
  EXPECT_EQ(o.ColorSettings[kColorNewSpot], 0x00FF00u);
  EXPECT_EQ(o.ColorSettings[kColorMultWkdBkg], 0xE6FAFAu);
}

// StartOptions is what an object holds before any restore, and it differs from DefaultOptions. For
// example, HotSpotTime is 30 here against 60 after reading a missing file, and SpotLifeTime is 0
// against 300.
TEST(OptionsTest, StartValuesBeforeTheFirstRestore) {
  ProgramOptions o = StartOptions();
  EXPECT_EQ(o.HotSpotTime, 30);
  EXPECT_EQ(o.NewSpotTime, 60);
  EXPECT_EQ(o.SpotTime, 90);
  EXPECT_EQ(o.SpotLifeTime, 0);
  const TColor start[] = {0x808080, 0x0000FF, 0x0000FF, 0x008000, 0x000000, 0x808080};
  // Only the first six colour slots have start values; each later index up to kColorCount must be
  // 0. The streamed index names the failing slot.
  for (int i = 0; i < kColorCount; ++i) EXPECT_EQ(o.ColorSettings[i], i < 6 ? start[i] : 0u) << i;
  EXPECT_EQ(o.Properties.MacroAutoCQ, -1);
  EXPECT_EQ(o.Properties.AutoCQInterval, 30);
  EXPECT_FALSE(o.Properties.ShowLastCQ);
}

// Moves each stored field away from its default, so a field that WriteOptions or ReadOptions drops
// shows up as a mismatch after the restart.
TEST(OptionsTest, EveryStoredValueSurvivesARestart) {
  test::TempDir dir;
  ProgramOptions o = DefaultOptions();
  TProperties& p = o.Properties;
  p.HideToolbar = p.HideButtons = p.HideDupes = p.ShowRST = p.AutoCQ = p.AutoSwitchCQ = true;
  p.ShowLastCQ = false;
  p.AutoSwitchToSP = p.MarkCQFreq = p.InternalTelnet = p.ClusterAutoSwitch = p.ScoreReport = true;
  p.SSBforDigi = p.BackspaceEditsLast = p.PageKeysSpeed = p.PutWkdToBandMap = true;
  p.AutoCQInterval = 45;
  p.MacroAutoCQ = 27;
  p.AutoSwitchToSPHz = 1200;
  // A non-ASCII character checks that the strings are stored and read back without loss.
  p.CWDigitSubst = {"O", "A", "U", "E", "Н"};
  p.TelnetServer = "cluster.example.org";
  p.TelnetPort = 7300;
  p.ScoreReportURL = "http://score.example.org/post";
  p.SpotWidthCW = 150;
  p.SpotWidthSSB = 2500;
  p.SpotWidthRTTY = 300;
  p.SpotWidthOther = 1000;
  // Gives each slot a distinct colour: slot 0 gets 0x010203, slot 1 0x020406, slot 2 0x030609, so
  // swapped slots cannot compare equal.
  for (int i = 0; i < kColorCount; ++i) o.ColorSettings[i] = 0x010203u * static_cast<TColor>(i + 1);
  o.ColorSettings[1] = DefaultOptions().ColorSettings[1];  // has no control, so it is not stored
  // Fonts from index 2 on are varied, and slots 0 and 1 keep their defaults. For i = 4 this gives
  // the name "Font 4", size 12, and the four flags true, false, true, false.
  for (int i = 2; i < kFontCount; ++i)
    o.FontSettings[i] = TFontInfo{"Font " + std::to_string(i), 8 + i, i % 2 == 0, i % 3 == 0, i == 4, i == 5,
                                  0x102030u + static_cast<TColor>(i)};
  // 65535 is the top of the 16-bit range, so it must come back unclamped.
  o.HotSpotTime = 65535;
  o.NewSpotTime = 61;
  o.SpotTime = 1000;
  o.SpotLifeTime = 600;
  o.Devices.Rigs[0] = {"radio1.local", 4600};
  // An empty host with a port must come back empty rather than be replaced by a default, since the
  // whole object is compared below.
  o.Devices.Rigs[1] = {"", 4601};
  o.Devices.RigPollMs = 250;
  o.Devices.KeyerDir = "/srv/keyer";
  o.Devices.KeyerPort = 13000;
  o.Devices.UseCwdaemon = true;
  o.Devices.CwdaemonHost = "keyer.local";
  o.Devices.CwdaemonPort = 6790;
  o.Devices.CwSpeed = 32;
  AutoSendSettings esm;
  esm.EnterMovesToRcvd = false;
  esm.EnterSavesQSO = false;
  {
    // The writing IniFile is destroyed at the end of this block, so the reread goes through a
    // separate object opened on the same file.
    IniFile ini(dir.File("quorva.ini"));
    ASSERT_TRUE(WriteOptions(ini, o, esm));
  }
  IniFile again(dir.File("quorva.ini"));
  ProgramOptions back = DefaultOptions();
  AutoSendSettings esmBack;
  ReadOptions(again, back, esmBack);
  // Field groups are compared before the whole object, so a failure points to the group that
  // differs.
  EXPECT_EQ(back.Properties, o.Properties);
  EXPECT_EQ(back.ColorSettings, o.ColorSettings);
  EXPECT_EQ(back.FontSettings[2], o.FontSettings[2]);
  EXPECT_EQ(back, o);
  EXPECT_FALSE(esmBack.EnterMovesToRcvd);
  EXPECT_FALSE(esmBack.EnterSavesQSO);
}

// SlowMode and EntryLayoutReady are run-time flags: they are set before the write but must come
// back false after the read.
TEST(OptionsTest, RunTimeFlagsAreNotStored) {
  test::TempDir dir;
  IniFile ini(dir.File("quorva.ini"));
  ProgramOptions o = DefaultOptions();
  o.Properties.SlowMode = true;
  o.Properties.EntryLayoutReady = true;
  AutoSendSettings esm;
  ASSERT_TRUE(WriteOptions(ini, o, esm));
  ProgramOptions back = DefaultOptions();
  ReadOptions(ini, back, esm);
  EXPECT_FALSE(back.Properties.SlowMode);
  EXPECT_FALSE(back.Properties.EntryLayoutReady);
}

// Stored values are brought into what the controls and the storage hold:
// spot times are 16-bit seconds, ports go up to 65535.
TEST(OptionsTest, StoredValuesAreKeptInRange) {
  test::TempDir dir;
  // Each key hits one rule: a value too large, too small, not a number, or empty.
  dir.Write("quorva.ini",
            "[PropertiesWin]\r\n"
            "eHot=99999\r\neNew=5\r\neSpot=-3\r\neLifeTime=70000\r\n"
            "eTelnetPort=99999\r\neRig1Port=0\r\neRig2Port=65536\r\neKeyerPort=abc\r\n"
            "eCwdaemonPort=0\r\neCwSpeed=99\r\n"
            "eAutoCQCircle=1\r\nseAutoSwitchToSPHz=9000\r\nseCW=10\r\nseSSB=1x\r\n"
            "cbAutoCQMacros=99\r\nccHotSpot=-1\r\nccNewSpot=16777216\r\nccSpot=$FF\r\n"
            "eZero=OO\r\neNine=\r\nsgCalls.FontSize=0\r\neCall.FontName=\r\n");
  IniFile ini(dir.File("quorva.ini"));
  ProgramOptions o = DefaultOptions();
  AutoSendSettings esm;
  ReadOptions(ini, o, esm);
  const ProgramOptions d = DefaultOptions();
  // eHot=99999 and eLifeTime=70000 are cut to 65535. eNew=5 comes back as 60 and eSpot=-3 as 90.
  EXPECT_EQ(o.HotSpotTime, 65535);
  EXPECT_EQ(o.NewSpotTime, 60);
  EXPECT_EQ(o.SpotTime, 90);
  EXPECT_EQ(o.SpotLifeTime, 65535);
  EXPECT_EQ(o.Properties.TelnetPort, 65535);
  // Port 0 is raised to 1 and 65536 lowered to 65535. eKeyerPort=abc is not a number and keeps the
  // default.
  EXPECT_EQ(o.Devices.Rigs[0].Port, 1);
  EXPECT_EQ(o.Devices.Rigs[1].Port, 65535);
  EXPECT_EQ(o.Devices.KeyerPort, d.Devices.KeyerPort);
  EXPECT_EQ(o.Devices.CwdaemonPort, 1);
  EXPECT_EQ(o.Devices.CwSpeed, 60);  // cwdaemon's fastest
  // eAutoCQCircle=1 is raised to 5 and seAutoSwitchToSPHz=9000 lowered to 5000. seCW=10 becomes
  // 50, but seSSB=1x is not a number and keeps the default.
  EXPECT_EQ(o.Properties.AutoCQInterval, 5);
  EXPECT_EQ(o.Properties.AutoSwitchToSPHz, 5000);
  EXPECT_EQ(o.Properties.SpotWidthCW, 50);
  EXPECT_EQ(o.Properties.SpotWidthSSB, d.Properties.SpotWidthSSB);
  // cbAutoCQMacros=99 and the colours -1, 16777216 and $FF keep their defaults instead of being
  // clamped.
  EXPECT_EQ(o.Properties.MacroAutoCQ, d.Properties.MacroAutoCQ);
  EXPECT_EQ(o.ColorSettings[kColorHotSpot], d.ColorSettings[kColorHotSpot]);
  EXPECT_EQ(o.ColorSettings[kColorNewSpot], d.ColorSettings[kColorNewSpot]);
  EXPECT_EQ(o.ColorSettings[kColorSpot], d.ColorSettings[kColorSpot]);  // not a decimal number
  // eZero=OO is cut to its first character, and an empty eNine stays empty instead of reverting to
  // the default.
  EXPECT_EQ(o.Properties.CWDigitSubst.Zero, "O");
  EXPECT_EQ(o.Properties.CWDigitSubst.Nine, "");
  // A font size of 0 is raised to 1, while an empty font name keeps the default name.
  EXPECT_EQ(o.FontSettings[kFontCalls].Size, 1);
  EXPECT_EQ(o.FontSettings[kFontCallField].Name, d.FontSettings[kFontCallField].Name);
}

// With no file, ReadAutoSend leaves a default-constructed AutoSendSettings as it is: automatic
// sending off and each listed macro index 0.
TEST(AutoSendTest, FreshInstallationHasAutomaticSendingOff) {
  test::TempDir dir;
  IniFile ini(dir.File("quorva.ini"));
  AutoSendSettings s;
  ReadAutoSend(ini, s);
  EXPECT_EQ(s, AutoSendSettings{});
  EXPECT_FALSE(s.ESMEnabled);
  for (uint16_t m : {s.MacroIns, s.MacroCQ, s.MacroAnswer, s.MacroAnswerAuto, s.MacroCallAuto, s.MacroAskCall,
                     s.MacroAskNR, s.MacroCFM, s.MacroDupe, s.MacroDupeAuto, s.MacroMyCall, s.MacroSentNo})
    EXPECT_EQ(m, 0);
}

// SPMode is run state and is not written. The Enter flags are stored by WriteOptions, not
// WriteAutoSend, so they come back with their defaults, true.
TEST(AutoSendTest, StoredFieldsSurviveARestartButTheRunStateDoesNot) {
  test::TempDir dir;
  AutoSendSettings s;
  s.InsSendsCall = s.ESMEnabled = s.MacrosAutostart = s.AutoCallTerminate = true;
  uint16_t n = 1;
  // Macro indexes 3, 6, … 36, one per field, all inside the item list and distinct so that swapped
  // keys show.
  for (uint16_t* m : {&s.MacroIns, &s.MacroCQ, &s.MacroAnswer, &s.MacroAnswerAuto, &s.MacroCallAuto,
                      &s.MacroAskCall, &s.MacroAskNR, &s.MacroCFM, &s.MacroDupe, &s.MacroDupeAuto,
                      &s.MacroMyCall, &s.MacroSentNo})
    *m = n++ * 3;
  s.MacrosAutostartChars = 7;
  s.AutoCallTerminateMs = 2500;
  s.SPMode = true;
  s.EnterMovesToRcvd = s.EnterSavesQSO = false;  // kept with the program options
  {
    IniFile ini(dir.File("quorva.ini"));
    ASSERT_TRUE(WriteAutoSend(ini, s));
  }
  IniFile ini(dir.File("quorva.ini"));
  AutoSendSettings back;
  ReadAutoSend(ini, back);
  AutoSendSettings expected = s;
  expected.SPMode = false;
  expected.EnterMovesToRcvd = expected.EnterSavesQSO = true;
  EXPECT_EQ(back, expected);
}

// cbAutoCQ=38 and cbAnswer=-1 fall outside the item list and read as 0. cbDupe=37 is inside it,
// since the list ends with an item at 37 whose name is empty.
TEST(AutoSendTest, StoredValuesAreKeptInRange) {
  test::TempDir dir;
  dir.Write("quorva.ini",
            "[AutoSendWin]\r\ncbAutoCQ=38\r\ncbAnswer=-1\r\ncbDupe=37\r\neAutoMacrosChars=50\r\n"
            "eAutoCallTerminate=5\r\ncbActive=x\r\n");
  IniFile ini(dir.File("quorva.ini"));
  AutoSendSettings s;
  ReadAutoSend(ini, s);
  EXPECT_EQ(s.MacroCQ, 0);
  EXPECT_EQ(s.MacroAnswer, 0);
  EXPECT_EQ(s.MacroDupe, 37);  // the trailing empty item is an item like any other
  // eAutoMacrosChars=50 is lowered to kAutostartCharsMax and eAutoCallTerminate=5 raised to
  // kCallTerminateMsMin. cbActive=x is not a number and leaves ESMEnabled false.
  EXPECT_EQ(s.MacrosAutostartChars, kAutostartCharsMax);
  EXPECT_EQ(s.AutoCallTerminateMs, kCallTerminateMsMin);
  EXPECT_FALSE(s.ESMEnabled);
}

TEST(AutoSendTest, MacroItemNames) {
  // Index 0 has no name; 1–12 are F1–F12, 13–24 add Ctrl and 25–36 add Alt, so 27 is Alt+F3 (27 −
  // 24 = 3). 37 also has no name.
  const std::pair<int, const char*> cases[] = {{0, ""},        {1, "F1"},       {12, "F12"},
                                               {13, "Ctrl+F1"}, {24, "Ctrl+F12"}, {25, "Alt+F1"},
                                               {27, "Alt+F3"},  {36, "Alt+F12"},  {37, ""}};
  for (auto [index, name] : cases) EXPECT_EQ(MacroItemName(index), name) << index;
}

}  // namespace
}  // namespace quorva
