#pragma once
// The CW keyboard program used in two-radio operation: it is told which radio
// transmits and reports its commands (110: sending ended).
#include <cstdint>
#include <functional>

#include "platform/outside_program.h"

namespace quorva {

class CwKeyboard : public OutsideProgram {
 public:
  // 0 the left radio, 1 the right radio.
  virtual bool SetTransmitRadio(int32_t radio, std::string* error) = 0;

  std::function<void(int32_t command)> OnCommand;
};

class NullCwKeyboard final : public CwKeyboard {
 public:
  bool Available() const override { return false; }
  bool Connect(std::string* error) override { return NotAvailable("The CW keyboard program", error); }
  void Disconnect() override {}
  bool SetTransmitRadio(int32_t, std::string* error) override {
    return NotAvailable("The CW keyboard program", error);
  }
};

}  // namespace quorva
