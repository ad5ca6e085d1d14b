#pragma once
// The window messages shared with keyer programs ("Dorvik_CW", "Dorvik_SSB",
// "CwType_Message"): each carries its registered number and two numbers.
#include <cstdint>
#include <functional>
#include <string>

namespace quorva {

class KeyerMessages {
 public:
  virtual ~KeyerMessages() = default;
  // Sends the message to every program that listens; does not wait for them.
  virtual bool Broadcast(uint16_t msg, uint32_t wParam, int32_t lParam, std::string* error) = 0;

  // A message from another program, raised on the owner's thread.
  std::function<void(uint16_t msg, uint32_t wParam, int32_t lParam)> OnMessage;
};

// Before the options name a port: messages go nowhere, and the caller hears why.
class NullKeyerMessages final : public KeyerMessages {
 public:
  bool Broadcast(uint16_t, uint32_t, int32_t, std::string* error) override {
    if (error) *error = "No port is set for the keyer messages.";
    return false;
  }
};

}  // namespace quorva
