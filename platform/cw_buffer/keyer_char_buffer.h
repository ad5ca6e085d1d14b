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

  // What the operator should know about the sender, raised when it changes:
  // why nothing is keyed, or an empty text once it keys again.
  std::function<void(const std::string& text)> OnStatus;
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
