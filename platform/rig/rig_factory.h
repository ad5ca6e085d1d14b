#pragma once
// The radio of each rig number as the options set it up: a rigctld
// connection where a server address is given, otherwise a radio that never
// connects.
#include <QObject>
#include <memory>

#include "engine/options.h"
#include "platform/rig/rig_control.h"

namespace quorva {

// rig is 1 or 2.
std::unique_ptr<RigControl> MakeRig(int rig, const DeviceOptions& devices, QObject* parent = nullptr);

}  // namespace quorva
