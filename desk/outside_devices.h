#pragma once
// The outside programs quorvadesk drives: the radios, the keyer library, the
// voice keyer, the cluster monitor, the band map and the CW keyboard program.
// Those that have no counterpart here are null programs that report
// themselves unavailable; tests put fakes in their place.
#include <array>
#include <memory>

#include "platform/band_map/band_map.h"
#include "platform/cluster_monitor/cluster_monitor.h"
#include "platform/cw_keyboard/cw_keyboard.h"
#include "platform/cw_buffer/keyer_char_buffer.h"
#include "platform/keyer_messages/keyer_messages.h"
#include "platform/rig/rig_control.h"
#include "platform/voice_keyer/voice_keyer.h"
#include "platform/keyer_messages/window_messages.h"

namespace quorva {

struct OutsideDevices {
  KeyerMessageIds MessageIds;
  std::unique_ptr<KeyerCharBuffer> KeyerBuffer = std::make_unique<NullKeyerCharBuffer>();
  // The keyer window messages; the real carrier is made for the options' port
  // when the options are restored or on first use.
  std::unique_ptr<KeyerMessages> KeyerWindowMessages = std::make_unique<NullKeyerMessages>();
  std::unique_ptr<VoiceKeyer> Voice = std::make_unique<NullVoiceKeyer>();
  std::unique_ptr<ClusterMonitor> ClusterMon = std::make_unique<NullClusterMonitor>();
  std::unique_ptr<BandMap> BandMapProgram = std::make_unique<NullBandMap>();
  std::unique_ptr<CwKeyboard> CwKeyboardProgram = std::make_unique<NullCwKeyboard>();
  // Radios 1 and 2, made from the options when rig control is first switched on.
  std::array<std::unique_ptr<RigControl>, 2> Rigs;
};

}  // namespace quorva
