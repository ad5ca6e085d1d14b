#pragma once
// The entry windows' macro player: a macro goes to the voice keyer when it is
// switched on, otherwise to the keyer programs as "Dorvik_CW" (CW and digital
// modes) or "Dorvik_SSB" (phone modes).
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "engine/auto_send.h"
#include "engine/options.h"
#include "desk/entry_ports.h"
#include "desk/outside_devices.h"

namespace quorva {

// The modes whose macros are voice messages.
bool IsPhoneMode(std::string_view mode);

// Plays macro n for a window whose mode list shows mode: the voice keyer when
// useVoice (its errors are swallowed), else the keyer message of the mode;
// in CW the CW sender keys stored message n too (cwdaemon has them, the keyer
// programs that hear the message play their own).
void PlayMacro(OutsideDevices& devices, uint16_t n, const std::string& mode, bool useVoice);

class EntryMacroPlayer final : public MacroPlayer {
 public:
  EntryMacroPlayer(OutsideDevices& devices, const AutoSendSettings& esm, const ProgramOptions& options)
      : devices_(devices), esm_(esm), options_(options) {}

  // "Use Soniket" is checked.
  std::function<bool()> UseVoiceKeyer;
  // The mode the window shows.
  std::function<std::string()> Mode;
  // The keyer file forgets the call sent automatically (event 9).
  std::function<void()> ForgetSentCall;
  // Arms the window's automatic CQ with the option's interval.
  std::function<void()> StartAutoCQ;

  bool Available() const override { return true; }
  void SendMacro(uint16_t n) override;
  void SendKeyerCode(uint32_t code) override;

 private:
  OutsideDevices& devices_;
  const AutoSendSettings& esm_;
  const ProgramOptions& options_;
};

}  // namespace quorva
