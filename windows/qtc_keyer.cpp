#include "windows/qtc_keyer.h"

#include "engine/codepage.h"

namespace quorva {

void DeviceQtcKeyer::TypingStarts() {
  KeyerMessages* m = messages_ ? messages_() : nullptr;
  // A keyer program that does not listen misses the signal; the keying goes on.
  if (m && cwMsgId_) m->Broadcast(cwMsgId_(), kCWTypingStarts, 0, nullptr);
}

void DeviceQtcKeyer::SendText(const std::string& text) {
  KeyerCharBuffer* b = buffer_ ? buffer_() : nullptr;
  if (!b) return;
  for (unsigned char c : Utf8ToCp1251(text)) b->PutSymToTxBuffer(c);
}

}  // namespace quorva
