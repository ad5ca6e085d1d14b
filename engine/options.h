#pragma once
// The program options: the record Properties, the 20 display colours, the
// eight fonts, the spot-age times, and where the radios and keyer programs are
// reached. They are kept in "quorva.ini" under the options window's name.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace quorva {

class IniFile;
struct AutoSendSettings;

// A colour as stored: $00BBGGRR.
using TColor = uint32_t;

// The letters keyed for the digits 0, 1, 2, 5 and 9 in cut numbers.
struct TCWDigitSubst {
  std::string Zero = "T";
  std::string One = "1";
  std::string Two = "2";
  std::string Five = "5";
  std::string Nine = "N";

  bool operator==(const TCWDigitSubst&) const = default;
};

inline constexpr std::string_view kDefaultTelnetServer = "dxc.ve7cc.net";
inline constexpr std::string_view kDefaultScoreReportURL = "https://contestonlinescore.com/post/";

struct TProperties {
  bool HideToolbar = false;
  bool HideButtons = false;
  bool HideDupes = false;
  bool ShowRST = false;
  bool AutoCQ = false;
  int32_t AutoCQInterval = 30;  // seconds
  int32_t MacroAutoCQ = 0;      // macro number; -1 until the options are first restored
  bool AutoSwitchCQ = false;
  bool ShowLastCQ = true;
  bool AutoSwitchToSP = false;
  int32_t AutoSwitchToSPHz = 300;
  bool MarkCQFreq = false;
  TCWDigitSubst CWDigitSubst;
  bool InternalTelnet = false;
  std::string TelnetServer{kDefaultTelnetServer};
  int32_t TelnetPort = 23;
  bool ClusterAutoSwitch = false;
  bool ScoreReport = false;
  std::string ScoreReportURL{kDefaultScoreReportURL};
  bool SSBforDigi = false;
  bool BackspaceEditsLast = false;
  bool PageKeysSpeed = false;
  bool PutWkdToBandMap = false;
  bool SlowMode = false;          // set at start-up when "slow.flg" exists; never stored
  bool EntryLayoutReady = false;  // set by the entry window; never stored
  int32_t SpotWidthCW = 200;      // Hz
  int32_t SpotWidthSSB = 500;
  int32_t SpotWidthRTTY = 750;
  int32_t SpotWidthOther = 500;

  bool operator==(const TProperties&) const = default;
};

struct TFontInfo {
  std::string Name;
  int32_t Size = 10;  // points
  bool Bold = false;
  bool Italic = false;
  bool Underline = false;
  bool StrikeOut = false;
  TColor Color = 0;

  bool operator==(const TFontInfo&) const = default;
};

// Where the rig-control server of one radio (rigctld) listens.
struct RigEndpoint {
  std::string Host;
  int32_t Port = 0;

  bool operator==(const RigEndpoint&) const = default;
};

struct DeviceOptions {
  std::array<RigEndpoint, 2> Rigs{{{"127.0.0.1", 4532}, {"127.0.0.1", 4533}}};
  int32_t RigPollMs = 300;  // how often the radios are read
  // Directory of the keyer exchange files; empty means the start directory.
  std::string KeyerDir;
  // UDP port on loopback that carries the keyer window messages.
  int32_t KeyerPort = 12060;
  // CW typed for immediate sending goes to cwdaemon there, at this speed (WPM).
  bool UseCwdaemon = false;
  std::string CwdaemonHost = "localhost";
  int32_t CwdaemonPort = 6789;
  int32_t CwSpeed = 24;

  bool operator==(const DeviceOptions&) const = default;
};

// Colour indexes that have a meaning.
enum ColorIndex : int {
  kColorDupeSpot = 0,
  kColorHotSpot = 2,
  kColorNewSpot = 3,
  kColorSpot = 4,
  kColorOldSpot = 5,
  kColorCallsBkg = 6,
  kColorGoodCall = 7,
  kColorDupeCall = 8,
  kColorMasterCall = 9,
  kColorQSOListFont = 10,
  kColorQSOListBkg = 11,
  kColorQSOListSelFont = 12,
  kColorQSOListSelBkg = 13,
  kColorQSOListFixedFont = 14,
  kColorQSOListFixedBkg = 15,
  kColorMultFont = 16,
  kColorMultBkg = 17,
  kColorMultWkdFont = 18,
  kColorMultWkdBkg = 19,
};
inline constexpr int kColorCount = 20;

// Font entries that have a meaning (0 and 1 are not used).
enum FontIndex : int {
  kFontMults = 2,
  kFontQSOList = 3,
  kFontCalls = 4,
  kFontCallField = 5,
  kFontExchField = 6,
  kFontOtherFields = 7,
};
inline constexpr int kFontCount = 8;

struct ProgramOptions {
  TProperties Properties;
  std::array<TColor, kColorCount> ColorSettings{};
  std::array<TFontInfo, kFontCount> FontSettings{};
  // Spot ages in seconds.
  uint16_t HotSpotTime = 60;
  uint16_t NewSpotTime = 60;
  uint16_t SpotTime = 240;
  uint16_t SpotLifeTime = 300;
  DeviceOptions Devices;

  bool operator==(const ProgramOptions&) const = default;
};

// The values the options window shows on a fresh installation.
ProgramOptions DefaultOptions();
// The values the program runs with until the options are first restored.
ProgramOptions StartOptions();

// Ranges the option controls keep their values in. Spot times are 16-bit and
// ports are TCP/UDP ports, so neither goes beyond 65535.
struct IntRange {
  int32_t Min, Max;
  int32_t Clamp(int32_t v) const { return v < Min ? Min : v > Max ? Max : v; }
};
inline constexpr IntRange kAutoCQIntervalRange{5, 5000};
inline constexpr IntRange kAutoSwitchToSPHzRange{1, 5000};
inline constexpr IntRange kSpotWidthRange{50, 5000};
inline constexpr IntRange kPortRange{1, 65535};
inline constexpr IntRange kHotSpotTimeRange{30, 65535};
inline constexpr IntRange kNewSpotTimeRange{60, 65535};
inline constexpr IntRange kSpotTimeRange{90, 65535};
inline constexpr IntRange kSpotLifeTimeRange{60, 65535};
inline constexpr IntRange kRigPollMsRange{50, 10000};
// cwdaemon's speeds (WPM).
inline constexpr IntRange kCwSpeedRange{5, 60};

// Section of "quorva.ini" that keeps the options window.
inline constexpr std::string_view kPropertiesSection = "PropertiesWin";

// Reads every stored option (and the two Enter options of the automatic
// sending); a missing or unusable value keeps what the arguments hold, numbers
// out of range are brought into it. SlowMode and EntryLayoutReady are untouched.
void ReadOptions(const IniFile& ini, ProgramOptions& o, AutoSendSettings& esm);
// Stores the same values; false when the file could not be written.
bool WriteOptions(IniFile& ini, const ProgramOptions& o, const AutoSendSettings& esm);

// The directory of the keyer exchange files ("dorvik.INI", "loginput.ini").
std::string KeyerFilesDir(const DeviceOptions& d);

}  // namespace quorva
