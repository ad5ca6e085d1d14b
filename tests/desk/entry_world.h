#pragma once
// The small world an entry model works in, without a window: a contest with
// two multiplier kinds, a country list, a band plan, a log file in a temporary
// directory, a fixed clock and neighbours that record what they are told.
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "contests/contest_state.h"
#include "desk/entry_road.h"
#include "desk/outside_devices.h"
#include "engine/contest_names.h"
#include "engine/cq_ww_contest.h"
#include "engine/ini_file.h"
#include "engine/log_file.h"
#include "engine/scoring_fixture.h"
#include "engine/temp_dir.h"
#include "engine/test_mult_rows.h"
#include "fake_keyer_messages.h"
#include "fake_rig.h"
#include "platform/keyer/keyer_file_writer.h"

namespace quorva::test {


// Answers the questions from a script (No when it runs out) and keeps every text.
class ScriptedDialogs final : public EntryDialogs {
 public:
  void Error(const std::string& text) override { errors.push_back(text); }
  bool Confirm(const std::string& text) override {
    questions.push_back(text);
    if (answers.empty()) return false;
    const bool yes = answers.front();
    answers.pop_front();
    return yes;
  }
  std::deque<bool> answers;
  std::vector<std::string> errors, questions;
};

class RecordingGrid final : public QSOListView {
 public:
  void ShowQSO(const TQSOData& q, int row) override { rows.push_back({q, row}); }
  void LogReloaded() override {}
  bool EditQSORecord(const TQSOData&) override { return false; }
  bool DeleteQSOAt(int) override { return false; }
  std::vector<std::pair<TQSOData, int>> rows;
};

// The other windows: counts what the entry asks of them.
class RecordingDesk final : public DeskWindows {
 public:
  void UpdateMults() override { ++multsUpdated; }
  void SyncMultsBoxes(int, int) override {}
  void RefreshStats() override { ++statsRefreshed; }
  void ApplyLogColors() override { ++colorsApplied; }
  void RenewDXInfo(const std::string&, bool) override {}
  void UpdatePartialCalls(const std::string&, const std::string&, const std::string&) override {}
  void SelectClusterPage(const std::string&) override {}
  void AddSpot(const std::string& line, bool) override { spots.push_back(line); }
  void RequestSpotFreq(int32_t) override {}
  void StartSpotUpdate() override { ++spotUpdates; }
  void RefreshBandMap() override {}
  void RunStateSwitched(bool) override {}
  int multsUpdated = 0, statsRefreshed = 0, colorsApplied = 0, spotUpdates = 0;
  std::vector<std::string> spots;
};

// A team station that records what it sends (connected when the test says so).
class RecordingTeam final : public TeamLink {
 public:
  bool NetworkMode() const override { return connected && !networkModeOff; }
  bool Connected() const override { return connected; }
  bool NetEditQSO(const TQSOData&) override { return true; }
  bool NetDeleteQSO(const TQSOData&) override { return true; }
  int32_t StationID() const override { return 3; }
  std::string PCName() const override { return "PC1"; }
  bool AllowSerialLock() const override { return allowLock; }
  bool LockByMacros() const override { return lockByMacros; }
  bool SerialLocked() const override { return locked; }
  void SetSerialLocked(bool l) override { locked = l; }
  bool TXBusy() const override { return txBusy; }
  bool NetAddQSO(const TQSOData& q) override {
    if (failAdd) return false;
    added.push_back(q);
    locked = false;
    return true;
  }
  void NetLockSerial(uint8_t v) override {
    locks.push_back(v);
    locked = true;
  }
  bool NetRequestSerial() override { return true; }
  bool NetSendFreq(const std::string& t) override {
    freqs.push_back(t);
    return true;
  }
  bool NetSendChat(const std::string&) override { return true; }
  void NetSendTXState(uint8_t state) override { txStates.push_back(state); }

  bool connected = false, locked = false, allowLock = true, failAdd = false, txBusy = false, lockByMacros = false;
  // Connected with network mode switched off: SO2R mode leaves an open connection open.
  bool networkModeOff = false;
  std::vector<uint8_t> txStates;
  std::vector<TQSOData> added;
  std::vector<uint8_t> locks;
  std::vector<std::string> freqs;
};

inline TBandPlan TestBandPlan() {
  return {{"160m", 1800000, 2000000, 1800000, 1840000, 1838000, 1800000},
          {"80m", 3500000, 3800000, 3500000, 3600000, 3580000, 3500000},
          {"40m", 7000000, 7200000, 7000000, 7040000, 7035000, 7000000},
          {"20m", 14000000, 14350000, 14000000, 14100000, 14070000, 14000000},
          {"15m", 21000000, 21450000, 21000000, 21150000, 21070000, 21000000},
          {"10m", 28000000, 29700000, 28000000, 28300000, 28070000, 28000000}};
}

class RecordingVoiceKeyer final : public VoiceKeyer {
 public:
  bool Available() const override { return true; }
  bool Connect(std::string*) override { return true; }
  void Disconnect() override {}
  bool Play(int32_t n, int32_t, int32_t, std::string*) override {
    played.push_back(n);
    return false;  // a failing voice keyer changes nothing
  }
  std::vector<int32_t> played;
};

class RecordingCharBuffer final : public KeyerCharBuffer {
 public:
  bool Available() const override { return true; }
  void ExchangeInit(int32_t) override {}
  void PutSymToTxBuffer(uint8_t ch) override { text += static_cast<char>(ch); }
  void AbortSending() override { ++aborts; }
  void ChangeSpeed(bool faster) override { speed += faster ? 1 : -1; }
  void PlayMessage(int n) override { messages.push_back(n); }
  std::string text;
  std::vector<int> messages;  // stored messages keyed
  int aborts = 0;
  int speed = 0;  // steps up less steps down
};

class EntryWorld {
 public:
  EntryWorld() : ini(dir.File("quorva.ini")), keyer(dir.Path()) {
    auto contest = CqWwContest();
    session.CurrentContest = contest;
    LoadPrefixListFromText(session.Countries, CountryFixtureText());
    session.Scoring.Mults1 = {{"K", {}}, {"DL", {}}, {"JA", {}}, {"VE", {}}};
    session.Scoring.Mults2 = {{"05", {}}, {"14", {}}, {"25", {}}};
    session.StationCFG.Call = "DL1ABC";
    session.StationCFG.Country = "DL";
    session.StationCFG.Cont = "EU";
    session.StationCFG.CQ = "14";
    session.StationCFG.ITU = "28";
    session.StationCFG.Lat = "51.0";
    session.StationCFG.Long = "-10.0";
    bandPlan.BandPlan = TestBandPlan();
    bandPlan.MaxBandFreq = 29700000;
    options = DefaultOptions();
    clock.Set(EncodeDateTime(2024, 11, 30, 12, 34, 56));
  }

  // A contact already in the log (memory and file agree).
  void Logged(const std::string& call, const std::string& band, const std::string& mode, const std::string& rcvd) {
    TQSOData q;
    q.QSOId = "0_" + std::to_string(log.size());
    q.Call = call;
    q.Band = band;
    q.Mode = mode;
    q.RcvdExch = rcvd;
    q.QSOTime = "10:00";
    log.push_back(q);
    ASSERT_TRUE(AppendLogRecord(logFile, q));
  }
  // A contact another station of the team logged on 20m CW, with the serial
  // it sent: the team's last serial.
  void LoggedByTheTeam(const std::string& sent) {
    TQSOData q;
    q.QSOId = "2_1";
    q.Call = "DL2AA";
    q.Band = "20m";
    q.Mode = "CW";
    q.SentExch = sent;
    q.RcvdExch = "007";
    q.QSOTime = "10:00";
    log.push_back(q);
    ASSERT_TRUE(AppendLogRecord(logFile, q));
  }
  std::string LogBytes() const { return dir.Read("test.qdk"); }

  // The neighbours every entry has in this world; each entry adds its own.
  EntryPorts Ports() {
    EntryPorts p;
    p.Dialogs = &dialogs;
    p.Grid = &grid;
    p.Windows = &desk;
    p.Team = team.get();
    p.KeyerFile = &keyer;
    p.UtcClock = &clock;
    return p;
  }
  EntryEnvironment Environment() {
    return EntryEnvironment{session, log, prev, deleted, logFile, bandPlan, options, autoSend, switches};
  }
  static EntryRules Rules() { return EntryRules{GuessExchange, GetCallMults, TestMultRows}; }
  TempDir dir;
  IniFile ini;
  ContestSession session;
  TQSODataArr log, prev, deleted;
  std::string logFile = dir.File("test.qdk");
  BandPlanState bandPlan;
  ProgramOptions options;
  AutoSendSettings autoSend;
  EntrySwitches switches;
  FixedClock clock;
  ScriptedDialogs dialogs;
  RecordingGrid grid;
  RecordingDesk desk;
  std::unique_ptr<RecordingTeam> team = std::make_unique<RecordingTeam>();
  FakeRig rig;
  KeyerFileWriter keyer;
  MacroPlayer* macros = nullptr;  // none: automatic sending stays off
  std::function<KeyerCharBuffer*()> txBuffer;
};

}  // namespace quorva::test
