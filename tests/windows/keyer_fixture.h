#pragma once
// The entry window with a real macro player whose keyer messages, voice
// keyer and CW buffer record what they are given.
#include <memory>
#include <vector>

#include "entry_fixture.h"
#include "fake_keyer_messages.h"
#include "platform/window_messages.h"
#include "windows/entry_macro_player.h"
#include "windows/outside_devices.h"

namespace quorva::test {

class RecordingVoiceKeyer final : public VoiceKeyer {
 public:
  bool Available() const override { return true; }
  bool Connect(std::string*) override { return true; }
  void Disconnect() override {}
  bool Play(int32_t n, int32_t, int32_t, std::string*) override {
    played.push_back(n);
    return false;  // a failing voice keyer changes nothing
  }
  std::vector<int32_t> played;
};

class RecordingCharBuffer final : public KeyerCharBuffer {
 public:
  bool Available() const override { return true; }
  void ExchangeInit(int32_t) override {}
  void PutSymToTxBuffer(uint8_t ch) override { text += static_cast<char>(ch); }
  std::string text;
};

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
