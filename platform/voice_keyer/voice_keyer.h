#pragma once
// The voice keyer: plays recorded messages.
#include <cstdint>

#include "platform/outside_program.h"

namespace quorva {

class VoiceKeyer : public OutsideProgram {
 public:
  // Plays message n; the two further arguments are passed on as they are.
  virtual bool Play(int32_t n, int32_t arg2, int32_t arg3, std::string* error) = 0;
};

class NullVoiceKeyer final : public VoiceKeyer {
 public:
  bool Available() const override { return false; }
  bool Connect(std::string* error) override { return NotAvailable("The voice keyer", error); }
  void Disconnect() override {}
  bool Play(int32_t, int32_t, int32_t, std::string* error) override { return NotAvailable("The voice keyer", error); }
};

}  // namespace quorva
