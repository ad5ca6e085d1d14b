#pragma once
// The entry window with a real macro player whose keyer messages, voice
// keyer and CW buffer record what they are given.
#include <memory>
#include <vector>

#include "entry_fixture.h"
#include "fake_keyer_messages.h"
#include "platform/keyer_messages/window_messages.h"
#include "windows/entry_macro_player.h"
#include "desk/outside_devices.h"

namespace quorva::test {

class KeyerFixture : public EntryFixture {
 public:
  KeyerFixture() {
    devices.MessageIds = RegisterKeyerMessages();
    auto messages = std::make_unique<RecordingKeyerMessages>();
    keyerMessages = messages.get();
    devices.KeyerWindowMessages = std::move(messages);
    auto voiceKeyer = std::make_unique<RecordingVoiceKeyer>();
    voice = voiceKeyer.get();
    devices.Voice = std::move(voiceKeyer);
    player.UseVoiceKeyer = [this] { return useVoice; };
    macros = &player;
    txBuffer = [this] { return &buffer; };
  }

  // Opens the window with the player joined to it.
  TNewQSOWin& OpenWithPlayer() {
    TNewQSOWin& w = Open();
    player.Mode = [&w] { return w.State().Mode(); };
    player.ForgetSentCall = [&w] { w.Model().ForgetSentCall(); };
    player.StartAutoCQ = [&w] { w.StartAutoCQ(); };
    return w;
  }

  using Sent = RecordingKeyerMessages::Message;
  Sent CW(uint32_t n, int32_t l = 0) const { return {devices.MessageIds.CWMsgId, n, l}; }
  Sent SSB(uint32_t n) const { return {devices.MessageIds.SSBMsgId, n, 0}; }
  std::vector<Sent>& sent() { return keyerMessages->sent; }

  OutsideDevices devices;
  RecordingKeyerMessages* keyerMessages = nullptr;
  RecordingVoiceKeyer* voice = nullptr;
  RecordingCharBuffer buffer;
  bool useVoice = false;
  EntryMacroPlayer player{devices, autoSend, options};
};

}  // namespace quorva::test
