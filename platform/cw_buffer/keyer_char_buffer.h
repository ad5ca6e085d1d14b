#pragma once
// The keyer library's CW transmit buffer: characters typed for immediate CW
// go in one at a time (bracketed commands such as "~[tx]" too) and are keyed
// in queue order without the caller waiting.
#include <cstdint>
#include <functional>
#include <string>

namespace quorva {

class KeyerCharBuffer {
 public:
  virtual ~KeyerCharBuffer() = default;
  virtual bool Available() const = 0;
  // Called once at program start with 1.
  virtual void ExchangeInit(int32_t mode) = 0;
  // ch is the character's byte in the Windows-1251 code page.
  virtual void PutSymToTxBuffer(uint8_t ch) = 0;
  // The stop keys: what is queued is dropped and the character being keyed cut off.
  virtual void AbortSending() {}
  // The speed keys: one step faster or slower.
  virtual void ChangeSpeed(bool /*faster*/) {}
  // The speed it keys at in words per minute; 0 when the keyer programs set it.
  virtual int Speed() const { return 0; }
  // Keys stored message n (1 to 36) as StoredMessage gives it now, as if its
  // text had been put in ("~[m<n>]" does the same). A sender without stored
  // messages leaves them to the keyer programs.
  virtual void PlayMessage(int /*n*/) {}

  // What the operator should know about the sender, raised when it changes:
  // why nothing is keyed, or an empty text once it keys again.
  std::function<void(const std::string& text)> OnStatus;
  // The new speed, raised when it changes.
  std::function<void(int wpm)> OnSpeed;
  // The text (UTF-8) of stored message n with its names filled in; empty: none.
  std::function<std::string(int n)> StoredMessage;
};

// No CW sender is set up: characters go nowhere, and whoever tries to send
// hears so through OnStatus.
class NullKeyerCharBuffer final : public KeyerCharBuffer {
 public:
  static constexpr const char* kNoSender =
      "No CW sender is set up: Properties, \"Radios and keyers\", \"Send CW through cwdaemon\"";

  bool Available() const override { return false; }
  void ExchangeInit(int32_t) override {}
  void PutSymToTxBuffer(uint8_t) override {
    if (OnStatus) OnStatus(kNoSender);
  }
  // The stop and speed keys also serve the keyer programs, so they say nothing.
  void AbortSending() override {}
  void ChangeSpeed(bool) override {}
};

}  // namespace quorva
