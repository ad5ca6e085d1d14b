/*
 * One message serves Connect, every refused command and LastError, so all of them give the same
 * reason.
 */
#include "platform/rig/null_rig.h"

namespace quorva {

namespace {
constexpr const char* kNoRig = "No rig-control server is set up for this radio.";
}

bool NullRig::Connect(std::string* error) { return Refuse(error); }

std::string NullRig::LastError() const { return kNoRig; }

bool NullRig::Refuse(std::string* error) {
  if (error) *error = kNoRig;
  return false;
}

}  // namespace quorva
