#pragma once
// The station's link to its radio team as the windows use it. quorvadesk runs
// with TeamClient; NoTeamLink is a station without a team: never in network
// mode, never connected, so every window takes its "not connected" road.
#include <cstdint>
#include <string>

#include "engine/qso_record.h"

namespace quorva {

class TeamLink {
 public:
  virtual ~TeamLink() = default;
  // The main window's "Network mode" item is checked.
  virtual bool NetworkMode() const = 0;
  // The station is connected to the team server.
  virtual bool Connected() const = 0;
  // The sent exchange may wait for the server's serial: network mode is on,
  // or a connection stayed open without it (SO2R mode leaves it open).
  bool MayAwaitServerSerial() const { return NetworkMode() || Connected(); }
  // Senders; false when the message could not be sent (a sender shows its
  // own message box where it has one).
  virtual bool NetEditQSO(const TQSOData& QSO) = 0;
  virtual bool NetDeleteQSO(const TQSOData& QSO) = 0;

  // What the entry windows use besides. The defaults are those of a station
  // without a team: ID 0, serials never locked, nothing sent.
  virtual int32_t StationID() const { return 0; }
  virtual std::string PCName() const { return {}; }
  // "Never lock serial exchange" is off.
  virtual bool AllowSerialLock() const { return true; }
  virtual bool LockByMacros() const { return false; }
  virtual bool SerialLocked() const { return false; }
  virtual void SetSerialLocked(bool) {}
  // Another station of the team transmits.
  virtual bool TXBusy() const { return false; }
  virtual bool NetAddQSO(const TQSOData&) { return false; }
  virtual void NetLockSerial(uint8_t) {}
  // Waits, for a moment at most, for the server to tell the serial handed
  // out for the last K while the contact it was taken for is still to be
  // sent or logged: the sent exchange then shows the number handed out.
  virtual void AwaitSerial() {}
  virtual bool NetRequestSerial() { return false; }
  virtual bool NetSendFreq(const std::string&) { return false; }
  virtual bool NetSendChat(const std::string&) { return false; }
  // A keyer program starts (0) or stops (1) transmitting.
  virtual void NetSendTXState(uint8_t) {}
  // A cluster spot line and a SH/DX reply line for the other stations.
  virtual bool NetSendSpot(const std::string&) { return false; }
  virtual bool NetSendShDXSpot(const std::string&) { return false; }
};

class NoTeamLink final : public TeamLink {
 public:
  bool NetworkMode() const override { return false; }
  bool Connected() const override { return false; }
  bool NetEditQSO(const TQSOData&) override { return false; }
  bool NetDeleteQSO(const TQSOData&) override { return false; }
};

}  // namespace quorva
