#pragma once
// The station's link to its radio team as the windows use it. Until the team
// network exists the program runs with NoTeamLink: never in network mode,
// never connected, so every window takes its "not connected" road.
#include "engine/qso_record.h"

namespace quorva {

class TeamLink {
 public:
  virtual ~TeamLink() = default;
  // The main window's "Network mode" item is checked.
  virtual bool NetworkMode() const = 0;
  // The station is connected to the team server.
  virtual bool Connected() const = 0;
  // Senders; false when the message could not be sent (a sender shows its
  // own message box where it has one).
  virtual bool NetEditQSO(const TQSOData& QSO) = 0;
  virtual bool NetDeleteQSO(const TQSOData& QSO) = 0;
};

class NoTeamLink final : public TeamLink {
 public:
  bool NetworkMode() const override { return false; }
  bool Connected() const override { return false; }
  bool NetEditQSO(const TQSOData&) override { return false; }
  bool NetDeleteQSO(const TQSOData&) override { return false; }
};

}  // namespace quorva
