#pragma once
// Keyer messages for tests: broadcasts are recorded, and the test delivers
// messages as if another program had sent them.
#include <vector>

#include "platform/keyer_messages/keyer_messages.h"

namespace quorva::test {

class RecordingKeyerMessages final : public KeyerMessages {
 public:
  struct Message {
    uint16_t msg;
    uint32_t wParam;
    int32_t lParam;
    bool operator==(const Message&) const = default;
  };

  bool Broadcast(uint16_t msg, uint32_t wParam, int32_t lParam, std::string*) override {
    sent.push_back({msg, wParam, lParam});
    return true;
  }
  void Deliver(uint16_t msg, uint32_t wParam, int32_t lParam) {
    if (OnMessage) OnMessage(msg, wParam, lParam);
  }

  std::vector<Message> sent;
};

}  // namespace quorva::test
