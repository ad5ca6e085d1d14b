#pragma once
// What the entry windows reach beyond the engine besides the log windows
// (log_views.h) and the team (team_link.h): the operator's message boxes, the
// other windows of the program and the keyer macros. Each is a small
// interface that the window layer fills in; the null forms beside them stand
// for a window or service that is not there, and behave as the absent thing
// does: not enabled, nothing shown.
#include <cstdint>
#include <functional>
#include <string>
#include <utility>

#include "contests/contest_state.h"
#include "desk/previous_contacts.h"

#include "engine/log_index.h"
#include "engine/qso_record.h"
#include "desk/log_views.h"
#include "desk/team_link.h"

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

// The log grid when there is none.
class NullLogGrid final : public QSOListView {
 public:
  void ShowQSO(const TQSOData&, int) override {}
  void LogReloaded() override {}
  bool EditQSORecord(const TQSOData&) override { return false; }
  bool DeleteQSOAt(int) override { return false; }
};

// Without the previous-contact window the earlier contacts are still
// collected, exactly as the window collects them (previous_contacts.h).
class LogPreviousContacts final : public PrevQSOView {
 public:
  // mode: the entry's mode, for the matrix of a single-mode contest.
  LogPreviousContacts(const TQSODataArr& log, ContestSession& contest, TQSODataArr& prev,
                      std::function<std::string()> mode)
      : log_(log), contest_(contest), prev_(prev), mode_(std::move(mode)) {}
  void ShowPrevious(const std::string& call) override {
    CollectPreviousContacts(log_, contest_.Scoring.LogIndex, call,
                            PreviousContactLayout(contest_.CurrentContest.get(), mode_ ? mode_() : std::string()),
                            prev_);
  }
  void ClearList() override {}

 private:
  const TQSODataArr& log_;
  ContestSession& contest_;
  TQSODataArr& prev_;
  std::function<std::string()> mode_;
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
  // The log grid takes the list colours (after the first contact of a log).
  virtual void ApplyLogColors() = 0;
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
  // Cluster window: the marker spot of the CQ frequency.
  virtual void AddCQSpot() {}
  // This entry window saved a contact and took its next exchange to send;
  // the other entry window takes its own.
  virtual void ContactSaved() {}
};

class NullDeskWindows final : public DeskWindows {
 public:
  void UpdateMults() override {}
  void SyncMultsBoxes(int, int) override {}
  void RefreshStats() override {}
  void ApplyLogColors() override {}
  void RenewDXInfo(const std::string&, bool) override {}
  void UpdatePartialCalls(const std::string&, const std::string&, const std::string&) override {}
  void SelectClusterPage(const std::string&) override {}
  void AddSpot(const std::string&, bool) override {}
  void RequestSpotFreq(int32_t) override {}
  void StartSpotUpdate() override {}
  void RefreshBandMap() override {}
  void RunStateSwitched(bool) override {}
};

// The keyer codes of the speed keys.
inline constexpr uint32_t kKeyerSpeedDown = 120;
inline constexpr uint32_t kKeyerSpeedUp = 121;

// The entry window's own macro player (keyer programs and voice keyer).
class MacroPlayer {
 public:
  virtual ~MacroPlayer() = default;
  virtual bool Available() const = 0;
  virtual void SendMacro(uint16_t n) = 0;
  // A keyer code that is no macro (120 CW speed down, 121 up).
  virtual void SendKeyerCode(uint32_t) {}
};

// No macro player: automatic sending is not enabled.
class NullMacroPlayer final : public MacroPlayer {
 public:
  bool Available() const override { return false; }
  void SendMacro(uint16_t) override {}
};

}  // namespace quorva
