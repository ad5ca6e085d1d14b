#pragma once
// One radio under rig control. Reads answer at once from what the radio last
// reported, so a dead or slow rig-control server never holds up the caller;
// commands are queued to the radio and a failure the radio reports later
// arrives through OnFailure. The numbers are those the callers compare with.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "engine/band_mode.h"

namespace quorva {

// VFO state: receive VFO and transmit VFO.
inline constexpr int32_t kVfoAA = 128;
inline constexpr int32_t kVfoAB = 256;
inline constexpr int32_t kVfoBA = 512;
inline constexpr int32_t kVfoBB = 1024;

// Mode values are the flags of engine/band_mode.h (kRigModeCWU ... kRigModeFM).

// Bits of a parameter change (the new VFO state and mode values are added too).
inline constexpr int32_t kParamFreq = 0x2;
inline constexpr int32_t kParamSplitOn = 0x8000;
inline constexpr int32_t kParamSplitOff = 0x10000;

class RigControl {
 public:
  virtual ~RigControl() = default;

  // Starts connecting; false with the reason when it cannot even begin. The
  // first reading of the radio raises OnParamsChange; a connection that fails
  // later raises OnFailure.
  virtual bool Connect(std::string* error) = 0;
  virtual void Disconnect() = 0;
  // Connected and the radio has answered.
  virtual bool IsReady() const = 0;

  // The radio's maker and model; empty before it has answered.
  virtual std::string RigType() const = 0;
  // Receive frequency in Hz, mode value and VFO state; nullopt while no
  // reading is at hand (LastError() tells why).
  virtual std::optional<int32_t> Freq() const = 0;
  virtual std::optional<int32_t> Mode() const = 0;
  virtual std::optional<int32_t> Vfo() const = 0;

  // Commands; false with the reason when the radio cannot take them now. The
  // new value is what reads return until the radio reports otherwise. Mode 0
  // (a mode name the radio has no mode for) leaves the mode as it is.
  virtual bool SetFreq(int32_t hz, std::string* error) = 0;
  virtual bool SetFreqA(int32_t hz, std::string* error) = 0;
  virtual bool SetFreqB(int32_t hz, std::string* error) = 0;
  virtual bool SetMode(int32_t mode, std::string* error) = 0;

  virtual std::string LastError() const = 0;

  // Raised on the owner's thread: params holds the bits of what changed.
  std::function<void(int32_t params)> OnParamsChange;
  // Raised on the owner's thread when a command was refused or the radio
  // stopped answering (IsReady() is then false). A lost radio is sought again
  // by itself until Disconnect; its first reading then raises OnParamsChange
  // with every bit, as after Connect.
  std::function<void(const std::string& error)> OnFailure;
};

}  // namespace quorva
