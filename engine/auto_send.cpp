/*
 * Reads and writes the automatic-sending settings in the AutoSendWin section of an INI file. Two
 * tables of pointers to members pair each key with its field, so reading and writing walk the same
 * keys. MacroItemName gives the text of a macro number.
 */
#include "engine/auto_send.h"

#include <algorithm>

#include "engine/ini_file.h"
#include "engine/numbers.h"

namespace quorva {

namespace {

struct MacroKey {
  const char* key;  // the macro box whose item index is kept
  uint16_t AutoSendSettings::*field;
};
const MacroKey kMacroKeys[] = {
    {"cbAutoCQ", &AutoSendSettings::MacroCQ},
    {"cbAnswer", &AutoSendSettings::MacroAnswer},
    {"cbAnswerAuto", &AutoSendSettings::MacroAnswerAuto},
    {"cbCFM", &AutoSendSettings::MacroCFM},
    {"cbCall", &AutoSendSettings::MacroMyCall},
    {"cbCallAuto", &AutoSendSettings::MacroCallAuto},
    {"cbDupe", &AutoSendSettings::MacroDupe},
    {"cbDupeAuto", &AutoSendSettings::MacroDupeAuto},
    {"cbInsMacro", &AutoSendSettings::MacroIns},
    {"cbSentNo", &AutoSendSettings::MacroSentNo},
    {"cbAskCall", &AutoSendSettings::MacroAskCall},
    {"cbAskNR", &AutoSendSettings::MacroAskNR},
};

struct FlagKey {
  const char* key;
  bool AutoSendSettings::*field;
};
const FlagKey kFlagKeys[] = {
    {"cbActive", &AutoSendSettings::ESMEnabled},
    {"cbIns", &AutoSendSettings::InsSendsCall},
    {"cbAutoCallTerminate", &AutoSendSettings::AutoCallTerminate},
    {"cbAutoMacros", &AutoSendSettings::MacrosAutostart},
};

// Gives none when the key is absent, otherwise whatever StrToIntStrict makes of the stored text.
std::optional<int32_t> ReadNumber(const IniFile& ini, std::string_view key) {
  if (!ini.ValueExists(kAutoSendSection, key)) return std::nullopt;
  return StrToIntStrict(ini.ReadString(kAutoSendSection, key));
}

}  // namespace

std::string MacroItemName(int index) {
  // 13 gives "Ctrl+F1" and 36 gives "Alt+F12"; 0, 37 and any other number give an empty name.
  if (index >= 1 && index <= 12) return "F" + IntToStr(index);
  if (index >= 13 && index <= 24) return "Ctrl+F" + IntToStr(index - 12);
  if (index >= 25 && index <= 36) return "Alt+F" + IntToStr(index - 24);
  return {};
}

void ReadAutoSend(const IniFile& ini, AutoSendSettings& s) {
  for (const auto& f : kFlagKeys)
    if (auto v = ReadNumber(ini, f.key)) s.*f.field = *v != 0;
  for (const auto& m : kMacroKeys)
    if (auto v = ReadNumber(ini, m.key); v && *v >= 0 && *v < kMacroItemCount)
      s.*m.field = static_cast<uint16_t>(*v);
  if (auto v = ReadNumber(ini, "eAutoMacrosChars"))
    s.MacrosAutostartChars = std::clamp(*v, kAutostartCharsMin, kAutostartCharsMax);
  if (auto v = ReadNumber(ini, "eAutoCallTerminate"))
    s.AutoCallTerminateMs = std::clamp(*v, kCallTerminateMsMin, kCallTerminateMsMax);
}

bool WriteAutoSend(IniFile& ini, const AutoSendSettings& s) {
  IniFile::Batch batch(ini);  // one save for all of them
  bool ok = true;
  // The &= keeps writing the remaining keys after a failed write.
  for (const auto& f : kFlagKeys) ok &= ini.WriteBool(kAutoSendSection, f.key, s.*f.field);
  for (const auto& m : kMacroKeys) ok &= ini.WriteInteger(kAutoSendSection, m.key, s.*m.field);
  ok &= ini.WriteInteger(kAutoSendSection, "eAutoMacrosChars", s.MacrosAutostartChars);
  ok &= ini.WriteInteger(kAutoSendSection, "eAutoCallTerminate", s.AutoCallTerminateMs);
  // End() stands on the left, so the batch is saved even when a write failed.
  return batch.End() && ok;
}

}  // namespace quorva
