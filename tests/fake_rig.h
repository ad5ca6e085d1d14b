/*
 * Stands in for a radio in tests. Reads return the public fields, but only while connected. Set
 * commands succeed only when connected and failCommands is false, and each success is recorded in
 * order in commands. RaiseParams and RaiseFailure call whatever handlers the code under test
 * installed.
 */
#pragma once
// A radio for tests: reads answer what the test set, commands are recorded,
// and the test raises the events.
#include <string>
#include <vector>

#include "platform/rig/rig_control.h"

namespace quorva::test {

class FakeRig final : public RigControl {
 public:
  struct Command {
    std::string what;  // "freq", "freqA", "freqB", "mode"
    int32_t value;
    bool operator==(const Command&) const = default;
  };

  bool Connect(std::string* error) override {
    if (!connectable) {
      if (error) *error = "fake rig refuses";
      return false;
    }
    ready = true;
    return true;
  }
  void Disconnect() override { ready = false; }
  bool IsReady() const override { return ready; }
  std::string RigType() const override { return type; }
  std::optional<int32_t> Freq() const override { return Read(freq); }
  std::optional<int32_t> Mode() const override { return Read(mode); }
  std::optional<int32_t> Vfo() const override { return Read(vfo); }
  // SetFreq and SetMode also change the value that later reads return; SetFreqA and SetFreqB are
  // only recorded.
  bool SetFreq(int32_t hz, std::string* error) override { return Record("freq", hz, error, &freq); }
  bool SetFreqA(int32_t hz, std::string* error) override { return Record("freqA", hz, error, nullptr); }
  bool SetFreqB(int32_t hz, std::string* error) override { return Record("freqB", hz, error, nullptr); }
  bool SetMode(int32_t m, std::string* error) override { return Record("mode", m, error, &mode); }
  // Reports an error text only while disconnected, whatever the last command did.
  std::string LastError() const override { return ready ? "" : "fake rig not connected"; }

  void RaiseParams(int32_t params) {
    if (OnParamsChange) OnParamsChange(params);
  }
  void RaiseFailure(const std::string& e) {
    if (OnFailure) OnFailure(e);
  }

  bool connectable = true;
  bool ready = false;
  bool failCommands = false;
  std::string type = "Fake FT-1000";
  int32_t freq = 14025000;
  int32_t mode = kRigModeCWU;
  int32_t vfo = kVfoAA;
  std::vector<Command> commands;

 private:
  std::optional<int32_t> Read(int32_t v) const {
    // Returns no value while disconnected, whatever the stored field holds.
    if (!ready) return std::nullopt;
    return v;
  }
  bool Record(const char* what, int32_t v, std::string* error, int32_t* target) {
    // A refused command is not recorded and changes no field; the error text is set only when the
    // caller passes a place for it.
    if (!ready || failCommands) {
      if (error) *error = "fake rig refuses";
      return false;
    }
    commands.push_back({what, v});
    if (target) *target = v;
    return true;
  }
};

}  // namespace quorva::test
