#pragma once
// What the entry windows reach beyond the engine: the operator's message
// boxes, the other windows of the program, the team network and the keyer
// macros. Each is a small interface that the window layer fills in; the null
// forms beside them stand for a window or service that is not there, and
// behave as the absent thing does: not connected, not enabled, nothing shown.
#include <cstdint>
#include <string>

#include "engine/log_index.h"
#include "engine/qso_record.h"

namespace quorva {

// Message boxes. Texts arrive translated.
class EntryDialogs {
 public:
  virtual ~EntryDialogs() = default;
  // An error box; the operator can only close it.
  virtual void Error(const std::string& text) = 0;
  // A Yes/No question with the error icon; true for Yes.
  virtual bool Confirm(const std::string& text) = 0;
};

// The log grid: one row per contact of the log.
class LogGrid {
 public:
  virtual ~LogGrid() = default;
  // Writes the contact into row (-1 appends).
  virtual void ShowQSO(const TQSOData& QSO, int row) = 0;
  virtual void ApplyColors() = 0;
};

class NullLogGrid final : public LogGrid {
 public:
  void ShowQSO(const TQSOData&, int) override {}
  void ApplyColors() override {}
};

// The earlier contacts with the call being typed. ShowPrevious fills
// PrevQSOs, which the exchange prediction and the points read.
class PreviousContacts {
 public:
  virtual ~PreviousContacts() = default;
  virtual void ClearList() = 0;
  virtual void ShowPrevious(const std::string& call) = 0;
};

// Without the previous-contact window the earlier contacts are still
// collected: every contact of the log with exactly that call, in log order,
// found through the log's call index.
class LogPreviousContacts final : public PreviousContacts {
 public:
  LogPreviousContacts(const TQSODataArr& log, LogCallIndex& index, TQSODataArr& prev)
      : log_(log), index_(index), prev_(prev) {}
  void ClearList() override {}
  void ShowPrevious(const std::string& call) override {
    prev_.clear();
    index_.Sync(log_);
    for (uint32_t i : index_.Find(call))
      if (i < log_.size() && log_[i].Call == call) prev_.push_back(log_[i]);
  }

 private:
  const TQSODataArr& log_;
  LogCallIndex& index_;
  TQSODataArr& prev_;
};

// The station's side of the team network.
class NetworkLink {
 public:
  virtual ~NetworkLink() = default;
  virtual bool Connected() const = 0;
  virtual int32_t StationID() const = 0;
  virtual std::string PCName() const = 0;
  // "Never lock serial exchange" is off.
  virtual bool AllowSerialLock() const = 0;
  virtual bool LockByMacros() const = 0;
  virtual bool SerialLocked() const = 0;
  virtual void SetSerialLocked(bool locked) = 0;
  // Another station of the team transmits.
  virtual bool TXBusy() const = 0;
  // The senders report their own failures to the operator; false when the
  // message did not go out.
  virtual bool NetAddQSO(const TQSOData& QSO) = 0;
  virtual void NetLockSerial(uint8_t value) = 0;
  virtual bool NetRequestSerial() = 0;
  virtual bool NetSendFreq(const std::string& text) = 0;
  virtual bool NetSendChat(const std::string& text) = 0;
};

// No team network: the station is never connected.
class NullNetworkLink final : public NetworkLink {
 public:
  bool Connected() const override { return false; }
  int32_t StationID() const override { return 0; }
  std::string PCName() const override { return {}; }
  bool AllowSerialLock() const override { return true; }
  bool LockByMacros() const override { return false; }
  bool SerialLocked() const override { return false; }
  void SetSerialLocked(bool) override {}
  bool TXBusy() const override { return false; }
  bool NetAddQSO(const TQSOData&) override { return false; }
  void NetLockSerial(uint8_t) override {}
  bool NetRequestSerial() override { return false; }
  bool NetSendFreq(const std::string&) override { return false; }
  bool NetSendChat(const std::string&) override { return false; }
};

// The other windows and threads of the program that follow the entry.
class DeskWindows {
 public:
  virtual ~DeskWindows() = default;
  // Multipliers window: its list, and its band and mode boxes (the box
  // handler runs when an index changed).
  virtual void UpdateMults() = 0;
  virtual void SyncMultsBoxes(int bandIndex, int modeIndex) = 0;
  // Statistics window.
  virtual void RefreshStats() = 0;
  // Country-information window.
  virtual void RenewDXInfo(const std::string& call, bool useWAE) = 0;
  // Partial-callsign window, only while it is visible.
  virtual void UpdatePartialCalls(const std::string& call, const std::string& band, const std::string& mode) = 0;
  // Cluster window: the page of a band, and a spot line of this station.
  virtual void SelectClusterPage(const std::string& band) = 0;
  virtual void AddSpot(const std::string& line, bool local) = 0;
  // Band-map thread and the spot update after a save.
  virtual void RequestSpotFreq(int32_t hz) = 0;
  virtual void StartSpotUpdate() = 0;
  virtual void RefreshBandMap() = 0;
  // The entry switched RUN/S&P by itself; the main window's command follows.
  virtual void RunStateSwitched(bool spMode) = 0;
};

class NullDeskWindows final : public DeskWindows {
 public:
  void UpdateMults() override {}
  void SyncMultsBoxes(int, int) override {}
  void RefreshStats() override {}
  void RenewDXInfo(const std::string&, bool) override {}
  void UpdatePartialCalls(const std::string&, const std::string&, const std::string&) override {}
  void SelectClusterPage(const std::string&) override {}
  void AddSpot(const std::string&, bool) override {}
  void RequestSpotFreq(int32_t) override {}
  void StartSpotUpdate() override {}
  void RefreshBandMap() override {}
  void RunStateSwitched(bool) override {}
};

// The entry window's own macro player (keyer programs and voice keyer).
class MacroPlayer {
 public:
  virtual ~MacroPlayer() = default;
  virtual bool Available() const = 0;
  virtual void SendMacro(uint16_t n) = 0;
};

// No macro player: automatic sending is not enabled.
class NullMacroPlayer final : public MacroPlayer {
 public:
  bool Available() const override { return false; }
  void SendMacro(uint16_t) override {}
};

}  // namespace quorva
