/*
 * Stands in for a radio with no rig-control server: Connect and every command fail through Refuse
 * with one message, IsReady stays false and every reading is nullopt. Nothing here raises
 * OnParamsChange or OnFailure, so callers only ever see the refusals.
 */
#pragma once
// The radio when rig control has no server for it: it never connects.
#include "platform/rig/rig_control.h"

namespace quorva {

class NullRig final : public RigControl {
 public:
  bool Connect(std::string* error) override;
  void Disconnect() override {}
  bool IsReady() const override { return false; }
  std::string RigType() const override { return {}; }
  std::optional<int32_t> Freq() const override { return std::nullopt; }
  std::optional<int32_t> Mode() const override { return std::nullopt; }
  std::optional<int32_t> Vfo() const override { return std::nullopt; }
  bool SetFreq(int32_t, std::string* error) override { return Refuse(error); }
  bool SetFreqA(int32_t, std::string* error) override { return Refuse(error); }
  bool SetFreqB(int32_t, std::string* error) override { return Refuse(error); }
  bool SetMode(int32_t, std::string* error) override { return Refuse(error); }
  std::string LastError() const override;

 private:
  static bool Refuse(std::string* error);
};

}  // namespace quorva
