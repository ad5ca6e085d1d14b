/*
 * Picks the radio for a rig number: a number outside the configured rigs, an empty host or a port
 * outside 1 to 65535 gives a NullRig; otherwise a rigctld connection named after the number, such
 * as "Rig 1", polling at the clamped interval.
 */
#include "platform/rig/rig_factory.h"

#include "engine/numbers.h"
#include "platform/rig/null_rig.h"
#include "platform/rig/rigctld_rig.h"

namespace quorva {

std::unique_ptr<RigControl> MakeRig(int rig, const DeviceOptions& devices, QObject* parent) {
  if (rig < 1 || rig > static_cast<int>(devices.Rigs.size())) return std::make_unique<NullRig>();
  const RigEndpoint& at = devices.Rigs[rig - 1];
  if (at.Host.empty() || at.Port < 1 || at.Port > 65535) return std::make_unique<NullRig>();
  RigctldTiming timing;
  timing.PollMs = kRigPollMsRange.Clamp(devices.RigPollMs);
  return std::make_unique<RigctldRig>("Rig " + IntToStr(rig), at.Host, at.Port, timing, parent);
}

}  // namespace quorva
