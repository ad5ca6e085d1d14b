#pragma once
// Registered window messages: a name shared with other programs gets a number
// that stays the same for the whole run. On the wire the name travels, so the
// numbers never need to agree between programs.
#include <cstdint>
#include <string>
#include <string_view>

namespace quorva {

inline constexpr std::string_view kDorvikCWMessage = "Dorvik_CW";
inline constexpr std::string_view kDorvikSSBMessage = "Dorvik_SSB";
inline constexpr std::string_view kCwTypeMessage = "CwType_Message";

// The number of a message name (names match without regard to letter case);
// numbers start at 0xC000, as Windows numbers its registered window messages
// (0xC000 to 0xFFFF), the numbering that the keyer programs were written for.
uint16_t RegisterWindowMessage(std::string_view name);
// The number of a name registered before; 0 when it never was.
uint16_t FindWindowMessage(std::string_view name);
// The name registered for a number; empty when none.
std::string WindowMessageName(uint16_t id);

// The three keyer messages, registered once at start-up.
struct KeyerMessageIds {
  uint16_t CWMsgId = 0;
  uint16_t CwTypeMsgId = 0;
  uint16_t SSBMsgId = 0;
};
KeyerMessageIds RegisterKeyerMessages();

}  // namespace quorva
