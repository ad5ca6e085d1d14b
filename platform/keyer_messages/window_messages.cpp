/*
 * Keeps one process-wide registry of message names under a mutex, the number of each being 0xC000
 * plus its place in registration order. Registration and lookup compare names without regard to
 * case, so each name keeps one number for the run.
 */
#include "platform/keyer_messages/window_messages.h"

#include <mutex>
#include <vector>

#include "engine/codepage.h"

namespace quorva {

namespace {
constexpr uint16_t kFirstId = 0xC000;

struct Registry {
  std::mutex lock;
  std::vector<std::string> names;  // index + kFirstId is the number
};
Registry& Reg() {
  static Registry r;
  return r;
}
}  // namespace

uint16_t RegisterWindowMessage(std::string_view name) {
  Registry& r = Reg();
  std::lock_guard guard(r.lock);
  for (std::size_t i = 0; i < r.names.size(); ++i)
    if (AnsiSameText(r.names[i], name)) return static_cast<uint16_t>(kFirstId + i);
  // Only an unknown name reaches here; an empty name, or a registry already holding 16384 names,
  // gets 0.
  if (name.empty() || r.names.size() >= 0x10000u - kFirstId) return 0;
  r.names.emplace_back(name);
  return static_cast<uint16_t>(kFirstId + r.names.size() - 1);
}

uint16_t FindWindowMessage(std::string_view name) {
  Registry& r = Reg();
  std::lock_guard guard(r.lock);
  for (std::size_t i = 0; i < r.names.size(); ++i)
    if (AnsiSameText(r.names[i], name)) return static_cast<uint16_t>(kFirstId + i);
  return 0;
}

std::string WindowMessageName(uint16_t id) {
  Registry& r = Reg();
  std::lock_guard guard(r.lock);
  if (id < kFirstId || static_cast<std::size_t>(id - kFirstId) >= r.names.size()) return {};
  return r.names[id - kFirstId];
}

KeyerMessageIds RegisterKeyerMessages() {
  KeyerMessageIds ids;
  // With nothing registered before, these get 0xC000, 0xC001 and 0xC002 in this order.
  ids.CWMsgId = RegisterWindowMessage(kDorvikCWMessage);
  ids.CwTypeMsgId = RegisterWindowMessage(kCwTypeMessage);
  ids.SSBMsgId = RegisterWindowMessage(kDorvikSSBMessage);
  return ids;
}

}  // namespace quorva
