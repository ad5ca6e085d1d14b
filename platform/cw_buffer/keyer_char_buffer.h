#pragma once
// The keyer library's CW transmit buffer: characters typed for immediate CW
// go in one at a time (bracketed commands such as "~[tx]" too) and are keyed
// in queue order without the caller waiting.
#include <cstdint>

namespace quorva {

class KeyerCharBuffer {
 public:
  virtual ~KeyerCharBuffer() = default;
  virtual bool Available() const = 0;
  // Called once at program start with 1.
  virtual void ExchangeInit(int32_t mode) = 0;
  // ch is the character's byte in the Windows-1251 code page.
  virtual void PutSymToTxBuffer(uint8_t ch) = 0;
};

// No keyer library on this computer: characters go nowhere.
class NullKeyerCharBuffer final : public KeyerCharBuffer {
 public:
  bool Available() const override { return false; }
  void ExchangeInit(int32_t) override {}
  void PutSymToTxBuffer(uint8_t) override {}
};

}  // namespace quorva
