#pragma once
// What the QTC window keys: the "Dorvik_CW" signal that CW typing starts, and
// characters for the keyer library's CW transmit buffer.
#include <cstdint>
#include <functional>
#include <string>
#include <utility>

#include "platform/cw_buffer/keyer_char_buffer.h"

namespace quorva {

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

// The keyer library's buffer and the program's "Dorvik_CW" broadcast.
class DeviceQtcKeyer final : public QtcKeyer {
 public:
  DeviceQtcKeyer(std::function<KeyerCharBuffer&()> buffer, std::function<void(uint32_t wParam)> broadcastCW)
      : buffer_(std::move(buffer)), broadcastCW_(std::move(broadcastCW)) {}
  void TypingStarts() override;
  void SendText(const std::string& text) override;

 private:
  std::function<KeyerCharBuffer&()> buffer_;
  std::function<void(uint32_t)> broadcastCW_;
};

}  // namespace quorva
