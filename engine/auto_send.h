#pragma once
// Automatic sending ("ESM"): which keyer macro Enter, Space and Insert play in
// each situation, and the switches around it. Macro numbers: 0 none, 1 to 12
// F1 to F12, 13 to 24 Ctrl+F1 to Ctrl+F12, 25 to 36 Alt+F1 to Alt+F12.
#include <cstdint>
#include <string>
#include <string_view>

namespace quorva {

class IniFile;

struct AutoSendSettings {
  bool InsSendsCall = false;
  uint16_t MacroIns = 0;
  bool SPMode = false;  // the entry windows' RUN/S&P state (true = S&P); never stored
  bool ESMEnabled = false;
  uint16_t MacroCQ = 0;
  uint16_t MacroAnswer = 0;
  uint16_t MacroAnswerAuto = 0;
  uint16_t MacroCallAuto = 0;
  uint16_t MacroAskCall = 0;
  uint16_t MacroAskNR = 0;
  uint16_t MacroCFM = 0;
  uint16_t MacroDupe = 0;
  uint16_t MacroDupeAuto = 0;
  uint16_t MacroMyCall = 0;
  uint16_t MacroSentNo = 0;
  bool EnterMovesToRcvd = true;  // edited and stored with the program options
  bool EnterSavesQSO = true;     // same
  bool MacrosAutostart = false;
  int32_t MacrosAutostartChars = 2;
  bool AutoCallTerminate = false;
  int32_t AutoCallTerminateMs = 500;

  bool operator==(const AutoSendSettings&) const = default;
};

// The macro boxes list these items; the item index is the macro number. The
// last item is empty like the first.
inline constexpr int kMacroItemCount = 38;
std::string MacroItemName(int index);

inline constexpr int kAutostartCharsMin = 2, kAutostartCharsMax = 10;
inline constexpr int kCallTerminateMsMin = 100, kCallTerminateMsMax = 10000;

// Section of "quorva.ini" that keeps the automatic-sending window.
inline constexpr std::string_view kAutoSendSection = "AutoSendWin";

// Reads every stored field but SPMode, EnterMovesToRcvd and EnterSavesQSO;
// a missing or unusable value keeps what s holds, numbers out of range are
// brought into it.
void ReadAutoSend(const IniFile& ini, AutoSendSettings& s);
// Stores the same fields; false when the file could not be written.
bool WriteAutoSend(IniFile& ini, const AutoSendSettings& s);

}  // namespace quorva
