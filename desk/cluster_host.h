#pragma once
// The program around the spot table as the cluster rules ask for it: the
// team link, the band plan and the selected contest, the scoring routines,
// the entry window's lists, the band map and the operator's message boxes.
#include <functional>
#include <string>
#include <vector>

#include "net/cluster_spots.h"
#include "desk/desk_session.h"
#include "desk/operator_messages.h"
#include "desk/outside_devices.h"
#include "desk/team_link.h"

namespace quorva {

class DeskClusterHost final : public ClusterSpotHost {
 public:
  DeskClusterHost(DeskSession& session, TeamLink& team, OperatorMessages& messages, OutsideDevices& devices)
      : session_(session), team_(team), messages_(messages), devices_(devices) {}

  // The band and mode lists of the entry window in use; "Use BandMaster";
  // the rig read again after a stored spot.
  std::function<std::vector<std::string>()> EntryBandList;
  std::function<std::vector<std::string>()> EntryModeList;
  std::function<bool()> BandMasterChecked;
  std::function<void()> OnReadRig;

  bool TeamConnected() const override { return team_.Connected(); }
  void NetSendSpot(const std::string& line) override { team_.NetSendSpot(line); }
  void NetSendShDXSpot(const std::string& line) override { team_.NetSendShDXSpot(line); }
  std::string BandOf(int32_t hz) const override;
  std::string ModeOf(int32_t hz) const override;
  std::vector<std::string> EntryBands() const override { return EntryBandList ? EntryBandList() : Empty(); }
  bool IsSpotNewMult(const std::string& call, const std::string& band, const std::string& mode) override;
  std::string PredictExchange(const std::string& call) override;
  uint8_t CheckQSO(const std::string& call, const std::string& band, const std::string& mode,
                   TDateTime time) override;
  std::size_t LogSize() const override { return session_.LogQSOs.size(); }
  void ShowError(const std::string& text) override { messages_.Error(text); }
  bool UseBandMaster() const override { return BandMasterChecked && BandMasterChecked(); }
  void BandMapAddSpot(const std::string& call, int32_t hz, const std::string& spotter) override {
    devices_.BandMapProgram->AddSpot(call, hz, spotter, nullptr);  // its failures are ignored
  }
  void ReadRig() override {
    if (OnReadRig) OnReadRig();
  }

 private:
  static std::vector<std::string> Empty() { return {}; }

  DeskSession& session_;
  TeamLink& team_;
  OperatorMessages& messages_;
  OutsideDevices& devices_;
};

}  // namespace quorva
