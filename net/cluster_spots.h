#pragma once
// How cluster lines become spot records, and how the cluster list judges a
// record: whether it is shown, in which colour slot and style, and where the
// rig goes when it is taken. "DX de" lines come from the telnet connection,
// the other stations and the program itself; SH/DX reply lines from the
// telnet connection and the other stations. No widget here: the program
// supplies the team, the entry window's lists and the scoring through
// ClusterSpotHost, tests supply a fake.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/band_mode.h"
#include "engine/clock.h"
#include "net/spot_table.h"

namespace quorva {

class ClusterSpotHost {
 public:
  virtual ~ClusterSpotHost() = default;
  // The station is connected to its team server.
  virtual bool TeamConnected() const = 0;
  // Team senders; they tell the operator themselves when a send failed.
  virtual void NetSendSpot(const std::string& line) = 0;
  virtual void NetSendShDXSpot(const std::string& line) = 0;
  // Band and mode of a frequency by the band plan and the contest's modes.
  virtual std::string BandOf(int32_t hz) const = 0;
  virtual std::string ModeOf(int32_t hz) const = 0;
  // The band list of the entry window in use (of the current radio in
  // two-radio operation).
  virtual std::vector<std::string> EntryBands() const = 0;
  // Working the call now on band and mode would bring a new multiplier.
  virtual bool IsSpotNewMult(const std::string& call, const std::string& band, const std::string& mode) = 0;
  // The exchange the call is expected to send.
  virtual std::string PredictExchange(const std::string& call) = 0;
  // The log check: 0 when the call may be logged on band and mode at time.
  virtual uint8_t CheckQSO(const std::string& call, const std::string& band, const std::string& mode,
                           TDateTime time) = 0;
  // The number of contacts in the log: when it changes, the log check of
  // every spot may have changed.
  virtual std::size_t LogSize() const { return 0; }
  // A modal error box.
  virtual void ShowError(const std::string& text) = 0;
  // "Use BandMaster" is checked; a spot for the band-map program (its
  // failures are its own).
  virtual bool UseBandMaster() const { return false; }
  virtual void BandMapAddSpot(const std::string& /*call*/, int32_t /*hz*/, const std::string& /*spotter*/) {}
  // A spot was stored: the main window reads band and mode from the rig again.
  virtual void ReadRig() {}
};

// Spot entry on the table through the cluster window's routines and the
// telnet frames' own simpler one. All on the user-interface thread.
class ClusterSpots {
 public:
  ClusterSpots(SpotTable& table, ClusterSpotHost& host) : table_(table), host_(host) {}

  SpotTable& Table() { return table_; }

  // A "DX de" line. Resend: it came from this station, so the team hears of
  // it (the own-CQ marker never). A known spot of the call within 500 Hz is
  // replaced and passes its lock on; a new marker replaces the old one. The
  // key of the stored record; none when the line cannot be read, its call is
  // empty or its band is not in the entry window's list.
  std::optional<SpotKey> AddSpot(const std::string& line, bool resend);
  // A SH/DX reply line; a spot already known within 500 Hz is left as it is.
  std::optional<SpotKey> AddShDX(const std::string& line, bool resend);
  // The first record of the call that lies less than 500 Hz from hz.
  std::optional<SpotRecord> IsDupe(const std::string& call, int32_t hz) const;
  // Deletes the spots older than the spot life, whoever sent them (locked
  // spots and the own-CQ marker stay); returns how many went.
  std::size_t DeleteExpired(int32_t spotLifeSeconds);
  // Clears the new-multiplier mark of every spot that would bring none now;
  // returns how many changed.
  int UpdateMultStatus();

  // The telnet frames' entry of a "DX de" line: the team hears of every line
  // when resend is set; a spot of the call known within 500 Hz is brought up
  // to date, a new one takes the place of the first expired unlocked record.
  // No band-list test, no predicted exchange, no band map.
  std::optional<SpotKey> TelnetAddSpot(const std::string& line, bool resend, int32_t spotLifeSeconds);

  // Set while a routine changes the table; found set, the routine says so
  // and goes on.
  bool SpotTableBusy() const { return busy_; }

 private:
  class Busy;
  bool BandInEntryList(const std::string& band) const;
  void Mark(TSpot& s);

  SpotTable& table_;
  ClusterSpotHost& host_;
  bool busy_ = false;
};

// What decides which spots the list shows.
struct ClusterFilter {
  int32_t SpotLifeTime = 300;  // seconds
  bool HideDupes = false;
  std::string Page;            // band name of the active tab; empty for "  All  "
  bool operator==(const ClusterFilter&) const = default;
};
bool SpotShown(const TSpot& s, TDateTime nowUtc, const ClusterFilter& f, const TBandPlan& plan,
               ClusterSpotHost& host);

// How a cell of the list is drawn. Slot: the entry of the colour settings,
// -1 for the list's normal colour.
struct SpotLook {
  int Slot = -1;
  bool Bold = false;
  bool Underline = false;
  bool StrikeOut = false;
  bool operator==(const SpotLook&) const = default;
};
struct SpotAges {
  int32_t Hot = 60, New = 60, Spot = 240;  // seconds
};
enum class SpotColumn { Freq, Mult, Call };
SpotLook CellLook(const TSpot& s, SpotColumn column, TDateTime nowUtc, const SpotAges& ages, ClusterSpotHost& host);

// Where the rig goes for a spot: the band of the first band-plan row holding
// the frequency, and its mode (empty in a contest with fewer than two modes).
struct SpotTarget {
  std::string Band;
  std::string Mode;
};
SpotTarget TakeSpotTarget(const TBandPlan& plan, const TContest& contest, int32_t hz);

// The identifier of a telnet spot: the UTC time as "hhnnsszzz".
std::string TelnetSpotId(TDateTime nowUtc);

}  // namespace quorva
