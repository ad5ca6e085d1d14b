#pragma once
// The spot table: every DX-cluster spot the program knows, in memory only.
// The cluster window, the telnet connections and the other stations fill it
// on the GUI thread; the on-frequency and spot-update workers read it from
// their own threads. Every operation takes the table's own lock and works on
// copies, so a reader never sees a record half changed. Records are named by
// a key that stays valid until the record is deleted. The orders are kept as
// records come and go, so that neither an arriving spot nor a lookup by call
// or frequency sorts the table.
#include <atomic>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/clock.h"

namespace quorva {

// One spot. Texts longer than their field are cut when stored.
struct TSpot {
  std::string dx;       // spotted call, 12
  std::string spoter;   // spotter's call, 12
  int32_t freq = 0;     // Hz
  TDateTime dt = 0;     // spot date (whole days; 0 when unknown)
  TDateTime tm = 0;     // spot time (time of day)
  TDateTime rtm = 0;    // time of day (UTC) of reception; the age rules read it
  std::string mult;     // "*" when the station would be a new multiplier, 1
  std::string comment;  // 30
  std::string band;     // band name of the contest, 10
  std::string mode;     // mode name of the contest, 10
  bool dupe = false;    // already worked
  std::string number;   // predicted exchange, 15
  std::string id;       // identifier of a telnet spot, 10
  bool lock = false;    // kept whatever its age

  bool operator==(const TSpot&) const = default;
};

// Field sizes in characters.
namespace spot_size {
inline constexpr std::size_t dx = 12, spoter = 12, mult = 1, comment = 30, band = 10, mode = 10, number = 15, id = 10;
}

// The own-CQ marker's call.
inline constexpr std::string_view kCQMarkerCall = "<-CQ--";
// Two spots of one call closer than this are one spot.
inline constexpr int32_t kSameSpotHz = 500;
// The largest distance at which a spot counts as on the rig's frequency,
// until the entry window sets it from the spot width of its mode.
inline constexpr int32_t kDefaultOnFreqTolerance = 500;
inline constexpr std::string_view kNewMultMark = "*";

using SpotKey = uint64_t;  // 0 names no record

struct SpotRecord {
  SpotKey Key = 0;
  TSpot Spot;
};

// The orderings; equal keys keep the order in which records were added.
enum class SpotOrder : uint8_t {
  FreqAsc,   // "FREQ_IDX"
  FreqDesc,  // "FREQ_IDX_D"
  Dx,        // "DX_IDX"
  Time,      // "TIME_IDX": the same key as Dx; the table's own order
};

// Filters run under the table's lock: they must not call the table.
using SpotFilter = std::function<bool(const TSpot&)>;

// The spot nearest to a frequency.
struct OnFreqSpot {
  int32_t freq = 0;
  std::string call;
  bool operator==(const OnFreqSpot&) const = default;
};

class SpotTable {
 public:
  SpotTable() = default;
  SpotTable(const SpotTable&) = delete;
  SpotTable& operator=(const SpotTable&) = delete;

  // Stores a new record; returns its key.
  SpotKey Append(TSpot spot);
  // Replaces the whole record; false when the key names none.
  bool Update(SpotKey key, TSpot spot);
  // Changes a record in place (texts are cut again afterwards); false when
  // the key names none. change must not call the table.
  bool Edit(SpotKey key, const std::function<void(TSpot&)>& change);
  bool SetMult(SpotKey key, bool newMult);
  bool SetLock(SpotKey key, bool lock);
  bool Delete(SpotKey key);
  // Deletes the longest expired record (SpotExpired at nowUtc), if any, then
  // appends spot, as one step; it finds that record through an order by
  // reception time, so its cost does not grow with the records still live.
  SpotKey ReplaceExpired(TDateTime nowUtc, int32_t spotLifeSeconds, TSpot spot);
  // Deletes every record that filter accepts; returns how many went.
  std::size_t DeleteWhere(const SpotFilter& filter);
  void Clear();

  std::optional<TSpot> Get(SpotKey key) const;
  std::size_t Size() const;
  // Grows with every change, so that a view can tell whether to show the table again.
  uint64_t Version() const { return version_.load(); }
  // The keys of the records added, changed or deleted after version since,
  // in the order of the changes, as of Version. None when the table no
  // longer remembers that far back (many changes since, or a Clear): the
  // view then reads the whole table again.
  struct Changes {
    uint64_t Version = 0;
    std::vector<SpotKey> Keys;
  };
  std::optional<Changes> ChangedSince(uint64_t since) const;

  // The records in order, those that filter accepts (all without one).
  std::vector<SpotRecord> List(SpotOrder order, const SpotFilter& filter = {}) const;
  std::optional<SpotRecord> FindFirst(SpotOrder order, const SpotFilter& filter) const;
  // The first record of exactly this call in the call order.
  std::optional<SpotRecord> FindCall(std::string_view call) const;
  // The first record of exactly this call lying less than 500 Hz from hz, in
  // the call order.
  std::optional<SpotRecord> FindCallNear(std::string_view call, int32_t hz) const;
  // The first record in order after (forward) or before the one of key, among
  // those filter accepts; none at either end or when key is not among them.
  std::optional<SpotRecord> Neighbour(SpotOrder order, SpotKey key, bool forward, const SpotFilter& filter = {}) const;

  // The id of the first spot of call (blanks at its ends removed) lying less
  // than 500 Hz from freq; empty when none.
  std::string FindSpotId(std::string_view call, int32_t freq) const;
  // The spot nearest to reqFreq: the lowest at or above it against the
  // highest below it; the nearer one is taken when it lies within tolerance,
  // an equal distance goes to the one below. A spot at 0 Hz is never taken,
  // nor one that usable (when given) rejects.
  std::optional<OnFreqSpot> NearestOnFreq(int32_t reqFreq, int32_t tolerance, const SpotFilter& usable = {}) const;

 private:
  using Spots = std::map<SpotKey, TSpot>;
  // Calls the visit with the records in order until it returns true; the
  // record it stopped at (end when none). Lock held.
  Spots::const_iterator Walk(SpotOrder order, const std::function<bool(const Spots::value_type&)>& visit) const;
  // The first record of call within 500 Hz of hz in the call order. Lock held.
  Spots::const_iterator FindNear(std::string_view call, int32_t hz) const;
  void Insert(SpotKey key, TSpot spot);   // lock held
  void Erase(Spots::const_iterator it);  // lock held
  // Adds or removes a record in the order by reception time. Lock held.
  void IndexReceived(SpotKey key, const TSpot& spot);
  void UnindexReceived(SpotKey key, const TSpot& spot);
  // The record of key was added, changed or deleted by the change under way;
  // Changed closes the change. Lock held.
  void Touched(SpotKey key);
  void Changed() { ++version_; }

  mutable std::mutex mutex_;
  Spots spots_;  // key order is the order of addition
  // The orders as indexes; ties go by key, that is by the order of addition.
  std::set<std::pair<int32_t, SpotKey>> byFreq_;
  std::set<std::pair<std::string, SpotKey>> byDx_;
  // Records that can expire by their reception time in milliseconds: [0]
  // those with a date, [1] those with a time of day only, whose ages are
  // counted on different clocks.
  std::set<std::pair<int64_t, SpotKey>> byReceived_[2];
  SpotKey nextKey_ = 1;
  std::atomic<uint64_t> version_{0};
  // The latest changes as (version they made, key), oldest first; versions
  // up to forgotten_ are no longer all in it.
  std::deque<std::pair<uint64_t, SpotKey>> journal_;
  uint64_t forgotten_ = 0;
};

// "%8.1f - %s" of the spot's kilohertz and call, blanks at the ends removed:
// "14000.0 - DL1ABC".
std::string OnFreqText(const OnFreqSpot& spot);

// Seconds since the spot was received. With a date, date and time of
// reception count; without one (0), times of day only, as a spot received
// before midnight then counts as received today.
int64_t SpotAgeSeconds(const TSpot& spot, TDateTime nowUtc);
// Older than the spot life; a locked spot and the own-CQ marker never expire.
bool SpotExpired(const TSpot& spot, TDateTime nowUtc, int32_t spotLifeSeconds);

// The moment a spot's age counts from: on clock 0 the date and time of
// reception, on clock 1 (a spot without a date) its time of day. The spots of
// one clock in the order of Ms are in the order of age, oldest first, at any
// time, so the expired ones lead.
struct SpotReception {
  std::size_t Clock = 0;
  int64_t Ms = 0;
};
// None for a spot that never expires.
std::optional<SpotReception> ExpiringReception(const TSpot& spot);
// SpotExpired of a spot received at r.
bool ReceptionExpired(const SpotReception& r, TDateTime nowUtc, int32_t spotLifeSeconds);

}  // namespace quorva
