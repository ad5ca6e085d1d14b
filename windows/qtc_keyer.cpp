#include "windows/qtc_keyer.h"

#include "engine/codepage.h"
#include "windows/cw_terminal_win.h"

namespace quorva {

// The signal the CW terminal gives when it opens: CW is typed now.
void DeviceQtcKeyer::TypingStarts() { broadcastCW_(kCwTerminalOpened); }

void DeviceQtcKeyer::SendText(const std::string& text) {
  KeyerCharBuffer& b = buffer_();
  for (unsigned char c : Utf8ToCp1251(text)) b.PutSymToTxBuffer(c);
}

}  // namespace quorva
