/*
 * Loads and stores the program options in the properties section of an ini file, under keys named
 * after the options window's controls. Small tables pair each key with a member pointer and, for
 * numbers, a clamping range. ReadOptions and WriteOptions walk the same tables, so each key is
 * written and read back under one name. Reading changes a field only when its key holds a usable
 * value, so the record passed in supplies the fallbacks, for example from DefaultOptions or
 * StartOptions. Writing is batched into one save and reports whether every write succeeded.
 */
#include "engine/options.h"

#include <optional>

#include "engine/app_paths.h"
#include "engine/auto_send.h"
#include "engine/codepoints.h"
#include "engine/ini_file.h"
#include "engine/numbers.h"

namespace quorva {

namespace {

// Pairs a key with the TProperties member it fills, so one loop in ReadOptions and one in
// WriteOptions serve every flag.
struct BoolKey {
  const char* key;
  bool TProperties::*field;
};
// SlowMode and EntryLayoutReady have no entry here, so they are neither read nor written.
const BoolKey kBoolKeys[] = {
    {"cbHideToolbar", &TProperties::HideToolbar},
    {"cbHideButtons", &TProperties::HideButtons},
    {"cbHideDupes", &TProperties::HideDupes},
    {"cbShowRST", &TProperties::ShowRST},
    {"cbAutoCQ", &TProperties::AutoCQ},
    {"cbAutoSwitchCQ", &TProperties::AutoSwitchCQ},
    {"cbLastCQ", &TProperties::ShowLastCQ},
    {"cbAutoSwitchToSP", &TProperties::AutoSwitchToSP},
    {"cbDisplayCQFreq", &TProperties::MarkCQFreq},
    {"cbInternalTelnet", &TProperties::InternalTelnet},
    {"cbBandAutoswitch", &TProperties::ClusterAutoSwitch},
    {"cbScoreReport", &TProperties::ScoreReport},
    {"cbSSBforDigi", &TProperties::SSBforDigi},
    {"cbBS", &TProperties::BackspaceEditsLast},
    {"cbPage", &TProperties::PageKeysSpeed},
    {"cbPutToBM", &TProperties::PutWkdToBandMap},
};

// A value read from the file is clamped into range; writing stores the field as it is.
struct IntKey {
  const char* key;
  int32_t TProperties::*field;
  IntRange range;
};
const IntKey kIntKeys[] = {
    {"eAutoCQCircle", &TProperties::AutoCQInterval, kAutoCQIntervalRange},
    {"seAutoSwitchToSPHz", &TProperties::AutoSwitchToSPHz, kAutoSwitchToSPHzRange},
    {"eTelnetPort", &TProperties::TelnetPort, kPortRange},
    {"seCW", &TProperties::SpotWidthCW, kSpotWidthRange},
    {"seSSB", &TProperties::SpotWidthSSB, kSpotWidthRange},
    {"seRTTY", &TProperties::SpotWidthRTTY, kSpotWidthRange},
    {"seOther", &TProperties::SpotWidthOther, kSpotWidthRange},
};

struct DigitKey {
  const char* key;
  std::string TCWDigitSubst::*field;
};
const DigitKey kDigitKeys[] = {
    {"eZero", &TCWDigitSubst::Zero}, {"eOne", &TCWDigitSubst::One}, {"eTwo", &TCWDigitSubst::Two},
    {"eFive", &TCWDigitSubst::Five}, {"eNine", &TCWDigitSubst::Nine},
};

// Spot ages are members of ProgramOptions itself, not of TProperties, hence a separate table.
struct SpotTimeKey {
  const char* key;
  uint16_t ProgramOptions::*field;
  IntRange range;
};
const SpotTimeKey kSpotTimeKeys[] = {
    {"eHot", &ProgramOptions::HotSpotTime, kHotSpotTimeRange},
    {"eNew", &ProgramOptions::NewSpotTime, kNewSpotTimeRange},
    {"eSpot", &ProgramOptions::SpotTime, kSpotTimeRange},
    {"eLifeTime", &ProgramOptions::SpotLifeTime, kSpotLifeTimeRange},
};

// The colour box of each colour entry; entry 1 has none and is never stored.
const char* const kColorKeys[kColorCount] = {
    "ccDupeSpot",        nullptr,              "ccHotSpot",         "ccNewSpot",
    "ccSpot",            "ccOldSpot",          "ccbBkgCalls",       "ccbGoodCalls",
    "ccbDupesCalls",     "ccbMasterCalls",     "ccbQSOListFont",    "ccbQSOListBkg",
    "ccbQSOListSelFont", "ccbQSOListSelBkg",   "ccbQSOListFixedColor", "ccbQSOListFixedColorBkg",
    "ccbMult",           "ccbMultBkg",         "ccbMultWkd",        "ccbMultWkdBkg",
};

// The sample control that carries each font entry; 0 and 1 are not used.
const char* const kFontKeys[kFontCount] = {nullptr,   nullptr, "sgMults1", "sgQSOList",
                                           "sgCalls", "eCall", "eExch",    "eOther"};
// A stored size of 0 becomes 1, and 500 becomes 200.
constexpr IntRange kFontSizeRange{1, 200};

// Gives nullopt both for a missing key and for text that is not wholly a number after Trim, such
// as "12abc" or an empty value, so the caller keeps its current value in either case.
std::optional<int32_t> ReadNumber(const IniFile& ini, const std::string& key) {
  if (!ini.ValueExists(kPropertiesSection, key)) return std::nullopt;
  return StrToIntStrict(Trim(ini.ReadString(kPropertiesSection, key)));
}

// Unlike ReadNumber, a present but empty value comes back as an empty string and so overwrites the
// target; only a missing key leaves the target alone.
std::optional<std::string> ReadText(const IniFile& ini, const std::string& key) {
  if (!ini.ValueExists(kPropertiesSection, key)) return std::nullopt;
  return ini.ReadString(kPropertiesSection, key);
}

// Any nonzero number sets true, for example "2" or "-1"; text that is not a number leaves the
// target unchanged.
void ReadBool(const IniFile& ini, const std::string& key, bool& target) {
  if (auto v = ReadNumber(ini, key)) target = *v != 0;
}

// An out-of-range value is moved to the nearer bound rather than rejected; port 70000 becomes
// 65535.
void ReadRanged(const IniFile& ini, const std::string& key, IntRange range, int32_t& target) {
  if (auto v = ReadNumber(ini, key)) target = range.Clamp(*v);
}

// Writes one letter per set flag in the fixed order B, I, U, S, so bold italic gives "BI" and no
// style gives an empty text.
std::string FontStyleText(const TFontInfo& f) {
  std::string s;
  if (f.Bold) s += 'B';
  if (f.Italic) s += 'I';
  if (f.Underline) s += 'U';
  if (f.StrikeOut) s += 'S';
  return s;
}

// Each of the four parts is read on its own, so a missing part keeps its current value. A blank
// name is ignored. A present style text sets each flag by whether its letter appears anywhere in
// it, so an empty style clears all four. A colour outside 0..0xFFFFFF is ignored, not clamped.
void ReadFont(const IniFile& ini, const std::string& name, TFontInfo& f) {
  if (auto v = ReadText(ini, name + ".FontName"); v && !Trim(*v).empty()) f.Name = Trim(*v);
  ReadRanged(ini, name + ".FontSize", kFontSizeRange, f.Size);
  if (auto v = ReadText(ini, name + ".FontStyle")) {
    f.Bold = v->find('B') != std::string::npos;
    f.Italic = v->find('I') != std::string::npos;
    f.Underline = v->find('U') != std::string::npos;
    f.StrikeOut = v->find('S') != std::string::npos;
  }
  if (auto v = ReadNumber(ini, name + ".FontColor"); v && *v >= 0 && *v <= 0xFFFFFF)
    f.Color = static_cast<TColor>(*v);
}

}  // namespace

// Keeps the member initialisers and replaces only the colours and fonts. The font array follows
// FontIndex: the calls font is the list font made bold, and the call and exchange fields share the
// large bold font.
ProgramOptions DefaultOptions() {
  ProgramOptions o;
  o.ColorSettings = {
      0xC0C0C0,  // silver: dupe spot
      0x0000FF,  // not used
      0x0000FF,  // red: hot spot
      0x00FF00,  // lime: new spot
      0x000000,  // black: regular spot
      0x808080,  // gray: old spot
      0xFFFFFF,  // partial calls: background
      0x800000,  // navy: good call
      0x0000FF,  // red: dupe call
      0x000000,  // database call
      0x000000,  // log lists: text
      0xFFFFFF,  // background
      0xFFFFFF,  // selected text
      0x800000,  // navy: selected background
      0x000000,  // header text
      0xF0F0F0,  // button face: header background
      0x000000,  // multipliers: text
      0xFFFFFF,  // background
      0x000000,  // worked text
      0xE6FAFA,  // pale yellow: worked background
  };
  const TFontInfo sans{"DejaVu Sans", 9};
  const TFontInfo list{"DejaVu Sans Mono", 10};
  TFontInfo calls = list;
  calls.Bold = true;
  TFontInfo entry{"DejaVu Sans Mono", 14};
  entry.Bold = true;
  o.FontSettings = {sans, sans, list, list, calls, entry, entry, TFontInfo{"DejaVu Sans Mono", 12}};
  return o;
}

ProgramOptions StartOptions() {
  ProgramOptions o;
  // Until the options window first restores them, the record holds only what
  // the main window's creation sets; everything else is zero.
  TProperties& p = o.Properties;
  // The flags keep their initialisers, all false apart from ShowLastCQ, which is cleared below.
  // MacroAutoCQ -1 is the marker for options that have not been restored yet.
  p = TProperties{};
  p.ShowLastCQ = false;
  p.CWDigitSubst = TCWDigitSubst{"", "", "", "", ""};
  p.TelnetServer.clear();
  p.TelnetPort = 0;
  p.ScoreReportURL.clear();
  p.AutoSwitchToSPHz = 0;
  p.SpotWidthCW = p.SpotWidthSSB = p.SpotWidthRTTY = p.SpotWidthOther = 0;
  p.AutoCQInterval = 30;
  p.MacroAutoCQ = -1;
  // Only the six spot colours get values; entries 6 to 19 stay 0, and each font is a default
  // TFontInfo with an empty name and size 10.
  o.ColorSettings = {};
  o.ColorSettings[0] = 0x808080;
  o.ColorSettings[1] = 0x0000FF;
  o.ColorSettings[2] = 0x0000FF;
  o.ColorSettings[3] = 0x008000;
  o.ColorSettings[4] = 0x000000;
  o.ColorSettings[5] = 0x808080;
  o.FontSettings = {};
  o.HotSpotTime = 30;
  o.NewSpotTime = 60;
  o.SpotTime = 90;
  o.SpotLifeTime = 0;
  return o;
}

// Because a missing key leaves its target untouched, the values passed in act as the fallbacks;
// for a fresh file, pass DefaultOptions().
void ReadOptions(const IniFile& ini, ProgramOptions& o, AutoSendSettings& esm) {
  TProperties& p = o.Properties;
  for (const auto& k : kBoolKeys) ReadBool(ini, k.key, p.*k.field);
  for (const auto& k : kIntKeys) ReadRanged(ini, k.key, k.range, p.*k.field);
  // The macro number is taken only from 0 to kMacroItemCount - 1. Any other stored value leaves
  // the current one as it was, without clamping.
  if (auto v = ReadNumber(ini, "cbAutoCQMacros"); v && *v >= 0 && *v < kMacroItemCount) p.MacroAutoCQ = *v;
  for (const auto& k : kDigitKeys)
    if (auto v = ReadText(ini, k.key)) p.CWDigitSubst.*k.field = CpCopy(Trim(*v), 1, 1);
  if (auto v = ReadText(ini, "eTelnetServer")) p.TelnetServer = Trim(*v);
  if (auto v = ReadText(ini, "eReportURL")) p.ScoreReportURL = Trim(*v);
  // Clamping before the cast keeps the value within 16 bits, since every spot range ends at 65535.
  for (const auto& k : kSpotTimeKeys)
    if (auto v = ReadNumber(ini, k.key)) o.*k.field = static_cast<uint16_t>(k.range.Clamp(*v));
  for (int i = 0; i < kColorCount; ++i)
    if (kColorKeys[i])
      if (auto v = ReadNumber(ini, kColorKeys[i]); v && *v >= 0 && *v <= 0xFFFFFF)
        o.ColorSettings[i] = static_cast<TColor>(*v);
  for (int i = 0; i < kFontCount; ++i)
    if (kFontKeys[i]) ReadFont(ini, kFontKeys[i], o.FontSettings[i]);
  // The two Enter options belong to the automatic sending settings but are stored in this same
  // section.
  ReadBool(ini, "cbEnterMove", esm.EnterMovesToRcvd);
  ReadBool(ini, "cbEnterSave", esm.EnterSavesQSO);

  DeviceOptions& d = o.Devices;
  // Keys are numbered from 1: r 0 uses eRig1Host and eRig1Port, and r 1 uses eRig2Host and
  // eRig2Port.
  for (int r = 0; r < 2; ++r) {
    std::string n = IntToStr(r + 1);
    if (auto v = ReadText(ini, "eRig" + n + "Host")) d.Rigs[r].Host = Trim(*v);
    ReadRanged(ini, "eRig" + n + "Port", kPortRange, d.Rigs[r].Port);
  }
  ReadRanged(ini, "eRigPoll", kRigPollMsRange, d.RigPollMs);
  if (auto v = ReadText(ini, "eKeyerDir")) d.KeyerDir = Trim(*v);
  ReadRanged(ini, "eKeyerPort", kPortRange, d.KeyerPort);
  ReadBool(ini, "cbUseCwdaemon", d.UseCwdaemon);
  if (auto v = ReadText(ini, "eCwdaemonHost")) d.CwdaemonHost = Trim(*v);
  ReadRanged(ini, "eCwdaemonPort", kPortRange, d.CwdaemonPort);
  ReadRanged(ini, "eCwSpeed", kCwSpeedRange, d.CwSpeed);
}

// Results are combined with &= instead of returning early, so every key is still attempted after
// one write fails.
bool WriteOptions(IniFile& ini, const ProgramOptions& o, const AutoSendSettings& esm) {
  const std::string_view s = kPropertiesSection;
  const TProperties& p = o.Properties;
  IniFile::Batch batch(ini);  // one save for all the options
  bool ok = true;
  for (const auto& k : kBoolKeys) ok &= ini.WriteBool(s, k.key, p.*k.field);
  for (const auto& k : kIntKeys) ok &= ini.WriteInteger(s, k.key, p.*k.field);
  ok &= ini.WriteInteger(s, "cbAutoCQMacros", p.MacroAutoCQ);
  for (const auto& k : kDigitKeys) ok &= ini.WriteString(s, k.key, p.CWDigitSubst.*k.field);
  ok &= ini.WriteString(s, "eTelnetServer", p.TelnetServer);
  ok &= ini.WriteString(s, "eReportURL", p.ScoreReportURL);
  for (const auto& k : kSpotTimeKeys) ok &= ini.WriteInteger(s, k.key, o.*k.field);
  for (int i = 0; i < kColorCount; ++i)
    if (kColorKeys[i]) ok &= ini.WriteInteger(s, kColorKeys[i], static_cast<int32_t>(o.ColorSettings[i]));
  for (int i = 0; i < kFontCount; ++i) {
    if (!kFontKeys[i]) continue;
    const TFontInfo& f = o.FontSettings[i];
    const std::string n = kFontKeys[i];
    ok &= ini.WriteString(s, n + ".FontName", f.Name);
    ok &= ini.WriteInteger(s, n + ".FontSize", f.Size);
    ok &= ini.WriteString(s, n + ".FontStyle", FontStyleText(f));
    ok &= ini.WriteInteger(s, n + ".FontColor", static_cast<int32_t>(f.Color));
  }
  ok &= ini.WriteBool(s, "cbEnterMove", esm.EnterMovesToRcvd);
  ok &= ini.WriteBool(s, "cbEnterSave", esm.EnterSavesQSO);

  const DeviceOptions& d = o.Devices;
  for (int r = 0; r < 2; ++r) {
    std::string n = IntToStr(r + 1);
    ok &= ini.WriteString(s, "eRig" + n + "Host", d.Rigs[r].Host);
    ok &= ini.WriteInteger(s, "eRig" + n + "Port", d.Rigs[r].Port);
  }
  ok &= ini.WriteInteger(s, "eRigPoll", d.RigPollMs);
  ok &= ini.WriteString(s, "eKeyerDir", d.KeyerDir);
  ok &= ini.WriteInteger(s, "eKeyerPort", d.KeyerPort);
  ok &= ini.WriteBool(s, "cbUseCwdaemon", d.UseCwdaemon);
  ok &= ini.WriteString(s, "eCwdaemonHost", d.CwdaemonHost);
  ok &= ini.WriteInteger(s, "eCwdaemonPort", d.CwdaemonPort);
  ok &= ini.WriteInteger(s, "eCwSpeed", d.CwSpeed);
  // End is evaluated before ok, so the batch is always closed, even after a failed write.
  return batch.End() && ok;
}

// An empty KeyerDir falls back to StartDir().
std::string KeyerFilesDir(const DeviceOptions& d) { return d.KeyerDir.empty() ? StartDir() : d.KeyerDir; }

}  // namespace quorva
