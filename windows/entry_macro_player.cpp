#include "windows/entry_macro_player.h"

namespace quorva {

bool IsPhoneMode(std::string_view mode) { return mode == "SSB" || mode == "FM" || mode == "Phone"; }

void PlayMacro(OutsideDevices& devices, uint16_t n, const std::string& mode, bool useVoice) {
  // Macro 0 is the keyer's Esc: what the CW buffer still holds is dropped too.
  if (n == 0 && devices.KeyerBuffer) devices.KeyerBuffer->AbortSending();
  if (useVoice) {
    if (devices.Voice) devices.Voice->Play(n, 0, 0, nullptr);  // a voice keyer that fails stays silent
    return;
  }
  if (n != 0 && mode == "CW" && devices.KeyerBuffer) devices.KeyerBuffer->PlayMessage(n);
  if (!devices.KeyerWindowMessages) return;
  const uint16_t msg = IsPhoneMode(mode) ? devices.MessageIds.SSBMsgId : devices.MessageIds.CWMsgId;
  devices.KeyerWindowMessages->Broadcast(msg, n, 0, nullptr);
}

void EntryMacroPlayer::SendMacro(uint16_t n) {
  if (n == esm_.MacroAnswer || n == esm_.MacroAnswerAuto) {
    if (ForgetSentCall) ForgetSentCall();
  }
  // Macro 0 is the Esc of the keyer, never a CQ to repeat.
  const TProperties& p = options_.Properties;
  if (p.AutoCQ && n != 0 && n == p.MacroAutoCQ && StartAutoCQ) StartAutoCQ();
  PlayMacro(devices_, n, Mode ? Mode() : std::string(), UseVoiceKeyer && UseVoiceKeyer());
}

void EntryMacroPlayer::SendKeyerCode(uint32_t code) {
  if (devices_.KeyerBuffer && (code == kKeyerSpeedDown || code == kKeyerSpeedUp))
    devices_.KeyerBuffer->ChangeSpeed(code == kKeyerSpeedUp);
  if (devices_.KeyerWindowMessages) devices_.KeyerWindowMessages->Broadcast(devices_.MessageIds.CWMsgId, code, 0, nullptr);
}

}  // namespace quorva
