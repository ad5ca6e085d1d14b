#pragma once
// What the QTC window keys: the "Dorvik_CW" signal that CW typing starts, and
// characters for the keyer library's CW transmit buffer.
#include <cstdint>
#include <functional>
#include <string>

#include "platform/keyer_char_buffer.h"
#include "platform/keyer_messages.h"

namespace quorva {

// Keyer message 111: CW is typed now (the CW terminal gives it when it opens).
inline constexpr uint32_t kCWTypingStarts = 111;

class QtcKeyer {
 public:
  virtual ~QtcKeyer() = default;
  // Broadcasts "Dorvik_CW" with 111 before a keyed phrase.
  virtual void TypingStarts() = 0;
  // Every character of text, in order, into the CW transmit buffer.
  virtual void SendText(const std::string& text) = 0;

  void KeyerTransmit() { SendText("~[tx]"); }
  // A grave accent, not the tilde of KeyerTransmit.
  void KeyerReceive() { SendText("`[rx]"); }
};

// The keyer library's buffer and the keyer messages of this program; the
// messages may be absent, and then no signal goes out.
class DeviceQtcKeyer final : public QtcKeyer {
 public:
  DeviceQtcKeyer(std::function<KeyerCharBuffer*()> buffer, std::function<KeyerMessages*()> messages,
                 std::function<uint16_t()> cwMsgId)
      : buffer_(std::move(buffer)), messages_(std::move(messages)), cwMsgId_(std::move(cwMsgId)) {}
  void TypingStarts() override;
  void SendText(const std::string& text) override;

 private:
  std::function<KeyerCharBuffer*()> buffer_;
  std::function<KeyerMessages*()> messages_;
  std::function<uint16_t()> cwMsgId_;
};

}  // namespace quorva
