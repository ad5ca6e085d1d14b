/*
 * Keeps spot records under keys that only grow, with ordered indexes by frequency, by call and,
 * for spots that can expire, by reception time on two clocks; one mutex guards it all. Every
 * change goes through Insert and Erase, which keep the indexes and a bounded change journal in
 * step, and each mutator that changed something calls Changed. Views ask ChangedSince for the keys
 * touched after their version, or read everything when the journal no longer reaches back. Age and
 * expiry compare the reception time with now on the spot's own clock.
 */
#include "net/spot_table.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "engine/codepoints.h"
#include "engine/numbers.h"

namespace quorva {
namespace {

// How many changes the table remembers for its views; a view further behind
// reads the whole table.
constexpr std::size_t kJournalSize = 4096;

// Keeps the first size units through CpCopy, which counts from 1; fields within size are left as
// they are.
void Cut(std::string& s, std::size_t size) {
  if (s.size() > size) s = CpCopy(s, 1, static_cast<long long>(size));
}

// Append, Edit and ReplaceExpired pass records through this before storing, so no stored field
// exceeds its spot_size limit.
void CutFields(TSpot& s) {
  Cut(s.dx, spot_size::dx);
  Cut(s.spoter, spot_size::spoter);
  Cut(s.mult, spot_size::mult);
  Cut(s.comment, spot_size::comment);
  Cut(s.band, spot_size::band);
  Cut(s.mode, spot_size::mode);
  Cut(s.number, spot_size::number);
  Cut(s.id, spot_size::id);
}

int64_t Distance(int64_t a, int64_t b) { return a > b ? a - b : b - a; }

// A locked spot and the own-CQ marker never expire.
bool CanExpire(const TSpot& s) { return !s.lock && s.dx != kCQMarkerCall; }

// Which clock a spot's age is counted on: 0 date and time, 1 time of day only.
std::size_t AgeClock(const TSpot& s) { return s.dt != 0 ? 0 : 1; }

// The moment of reception on the spot's clock; the age is now on that clock less this.
int64_t ReceivedMs(const TSpot& spot) {
  // With a date, the day comes from dt and the time of day from rtm's fraction: dt 45000.9 with
  // rtm 0.25 gives 45000.25. Without a date, rtm counts alone.
  const TDateTime received = spot.dt != 0 ? std::floor(spot.dt) + (spot.rtm - std::floor(spot.rtm)) : spot.rtm;
  return DateTimeToUnixMs(received);
}

int64_t NowMs(std::size_t clock, TDateTime nowUtc) {
  // On the time-of-day clock only the fraction of now is used, so an undated spot is measured
  // against today's time of day.
  return DateTimeToUnixMs(clock == 0 ? nowUtc : nowUtc - std::floor(nowUtc));
}

}  // namespace

void SpotTable::IndexReceived(SpotKey key, const TSpot& spot) {
  // Spots that cannot expire stay out of this index, so ReplaceExpired never picks them.
  if (CanExpire(spot)) byReceived_[AgeClock(spot)].emplace(ReceivedMs(spot), key);
}

void SpotTable::UnindexReceived(SpotKey key, const TSpot& spot) {
  // Needs the record's contents as they were indexed, since the entry is keyed by that reception
  // time.
  if (CanExpire(spot)) byReceived_[AgeClock(spot)].erase({ReceivedMs(spot), key});
}

void SpotTable::Touched(SpotKey key) {
  // The stamp is one above the current version. Past 4096 entries the oldest drops and forgotten_
  // keeps its stamp, so ChangedSince refuses views from before it.
  journal_.emplace_back(version_.load() + 1, key);
  if (journal_.size() > kJournalSize) {
    forgotten_ = journal_.front().first;
    journal_.pop_front();
  }
}

void SpotTable::Insert(SpotKey key, TSpot spot) {
  Touched(key);
  byFreq_.emplace(spot.freq, key);
  byDx_.emplace(spot.dx, key);
  IndexReceived(key, spot);
  spots_.emplace(key, std::move(spot));
}

void SpotTable::Erase(Spots::const_iterator it) {
  Touched(it->first);
  byFreq_.erase({it->second.freq, it->first});
  byDx_.erase({it->second.dx, it->first});
  UnindexReceived(it->first, it->second);
  spots_.erase(it);
}

SpotKey SpotTable::Append(TSpot spot) {
  CutFields(spot);
  std::lock_guard lock(mutex_);
  // Keys only grow, so among the spots of one call or frequency the lowest key is the first added.
  const SpotKey key = nextKey_++;
  Insert(key, std::move(spot));
  Changed();
  return key;
}

bool SpotTable::Update(SpotKey key, TSpot spot) {
  return Edit(key, [&spot](TSpot& s) { s = std::move(spot); });
}

bool SpotTable::Edit(SpotKey key, const std::function<void(TSpot&)>& change) {
  std::lock_guard lock(mutex_);
  auto it = spots_.find(key);
  if (it == spots_.end()) return false;
  // The change works on a copy, so the index entries can still be found by the old fields.
  TSpot spot = it->second;
  change(spot);
  CutFields(spot);
  if (spot.freq != it->second.freq || spot.dx != it->second.dx) {
    // The record keeps its key, so its place among equal keys stays too.
    Erase(it);
    Insert(key, std::move(spot));
  } else {
    Touched(key);
    // With the same frequency and call, only the reception entry may have moved, so it alone is
    // replaced in place.
    UnindexReceived(key, it->second);
    IndexReceived(key, spot);
    it->second = std::move(spot);
  }
  Changed();
  return true;
}

bool SpotTable::SetMult(SpotKey key, bool newMult) {
  return Edit(key, [newMult](TSpot& s) { s.mult = newMult ? std::string(kNewMultMark) : std::string(); });
}

bool SpotTable::SetLock(SpotKey key, bool lock) {
  return Edit(key, [lock](TSpot& s) { s.lock = lock; });
}

bool SpotTable::Delete(SpotKey key) {
  std::lock_guard lock(mutex_);
  auto it = spots_.find(key);
  if (it == spots_.end()) return false;
  Erase(it);
  Changed();
  return true;
}

SpotKey SpotTable::ReplaceExpired(TDateTime nowUtc, int32_t spotLifeSeconds, TSpot spot) {
  CutFields(spot);
  std::lock_guard lock(mutex_);
  // The first record of each clock's order is the oldest on that clock; of
  // the two, the older one goes when it has expired.
  Spots::const_iterator oldest = spots_.end();
  int64_t oldestAge = 0;
  for (std::size_t clock = 0; clock < 2; ++clock) {
    if (byReceived_[clock].empty()) continue;
    const auto& [received, key] = *byReceived_[clock].begin();
    // Each clock's age is taken against its own now, so the two candidates can be compared: 400 s
    // on one clock beats 350 s on the other.
    const int64_t age = NowMs(clock, nowUtc) - received;
    if (oldest == spots_.end() || age > oldestAge) {
      oldest = spots_.find(key);
      oldestAge = age;
    }
  }
  // At most one record goes per call, and only once it has outlived the spot life; otherwise the
  // table grows by one.
  if (oldest != spots_.end() && SpotExpired(oldest->second, nowUtc, spotLifeSeconds)) Erase(oldest);
  const SpotKey key = nextKey_++;
  Insert(key, std::move(spot));
  Changed();
  return key;
}

std::size_t SpotTable::DeleteWhere(const SpotFilter& filter) {
  std::lock_guard lock(mutex_);
  std::size_t gone = 0;
  for (auto it = spots_.begin(); it != spots_.end();) {
    auto next = std::next(it);
    if (filter(it->second)) {
      Erase(it);
      ++gone;
    }
    it = next;
  }
  if (gone) Changed();
  return gone;
}

void SpotTable::Clear() {
  std::lock_guard lock(mutex_);
  spots_.clear();
  byFreq_.clear();
  byDx_.clear();
  for (auto& order : byReceived_) order.clear();
  journal_.clear();
  Changed();
  // Set to the current version, so ChangedSince refuses every older version and such views read
  // the whole table.
  forgotten_ = version_.load();
}

std::optional<SpotTable::Changes> SpotTable::ChangedSince(uint64_t since) const {
  std::lock_guard lock(mutex_);
  Changes out;
  out.Version = version_.load();
  // A version newer than the table's, or older than what the journal holds, gives nothing.
  if (since < forgotten_ || since > out.Version) return std::nullopt;
  // The journal is in stamp order, so a binary search finds the first change after since; a key
  // may appear several times.
  const auto from = std::partition_point(journal_.begin(), journal_.end(),
                                         [since](const auto& change) { return change.first <= since; });
  for (auto it = from; it != journal_.end(); ++it) out.Keys.push_back(it->second);
  return out;
}

std::optional<TSpot> SpotTable::Get(SpotKey key) const {
  std::lock_guard lock(mutex_);
  auto it = spots_.find(key);
  if (it == spots_.end()) return std::nullopt;
  return it->second;
}

std::size_t SpotTable::Size() const {
  std::lock_guard lock(mutex_);
  return spots_.size();
}

SpotTable::Spots::const_iterator SpotTable::Walk(SpotOrder order,
                                                 const std::function<bool(const Spots::value_type&)>& visit) const {
  // Walk and FindNear expect the caller to hold the mutex; every index entry has its record, so
  // find always succeeds.
  const auto at = [this](SpotKey key) { return spots_.find(key); };
  switch (order) {
    case SpotOrder::FreqAsc:
      for (const auto& [freq, key] : byFreq_)
        if (auto it = at(key); visit(*it)) return it;
      break;
    case SpotOrder::FreqDesc:
      // Frequencies from the top, records of one frequency in the order they came.
      for (auto group = byFreq_.end(); group != byFreq_.begin();) {
        const int32_t freq = std::prev(group)->first;
        // Key 0 as the lower bound reaches the first record of this frequency: spots at 14025000
        // with keys 3 and 7 come out as 3, 7, before those at 14010000.
        const auto from = byFreq_.lower_bound({freq, 0});
        for (auto r = from; r != group; ++r)
          if (auto it = at(r->second); visit(*it)) return it;
        group = from;
      }
      break;
    case SpotOrder::Dx:
    case SpotOrder::Time:
      for (const auto& [dx, key] : byDx_)
        if (auto it = at(key); visit(*it)) return it;
      break;
  }
  return spots_.end();
}

SpotTable::Spots::const_iterator SpotTable::FindNear(std::string_view call, int32_t hz) const {
  // Goes through the call's records in key order and returns the first that lies strictly less
  // than kSameSpotHz away.
  for (auto r = byDx_.lower_bound({std::string(call), 0}); r != byDx_.end() && r->first == call; ++r) {
    auto it = spots_.find(r->second);
    if (Distance(it->second.freq, hz) < kSameSpotHz) return it;
  }
  return spots_.end();
}

std::vector<SpotRecord> SpotTable::List(SpotOrder order, const SpotFilter& filter) const {
  std::lock_guard lock(mutex_);
  std::vector<SpotRecord> out;
  out.reserve(spots_.size());
  Walk(order, [&](const Spots::value_type& r) {
    if (!filter || filter(r.second)) out.push_back({r.first, r.second});
    return false;
  });
  return out;
}

std::optional<SpotRecord> SpotTable::FindFirst(SpotOrder order, const SpotFilter& filter) const {
  std::lock_guard lock(mutex_);
  auto it = Walk(order, [&filter](const Spots::value_type& r) { return !filter || filter(r.second); });
  if (it == spots_.end()) return std::nullopt;
  return SpotRecord{it->first, it->second};
}

std::optional<SpotRecord> SpotTable::FindCall(std::string_view call) const {
  std::lock_guard lock(mutex_);
  auto r = byDx_.lower_bound({std::string(call), 0});
  if (r == byDx_.end() || r->first != call) return std::nullopt;
  return SpotRecord{r->second, spots_.at(r->second)};
}

std::optional<SpotRecord> SpotTable::FindCallNear(std::string_view call, int32_t hz) const {
  std::lock_guard lock(mutex_);
  auto it = FindNear(call, hz);
  if (it == spots_.end()) return std::nullopt;
  return SpotRecord{it->first, it->second};
}

std::optional<SpotRecord> SpotTable::Neighbour(SpotOrder order, SpotKey key, bool forward,
                                               const SpotFilter& filter) const {
  std::lock_guard lock(mutex_);
  if (spots_.find(key) == spots_.end()) return std::nullopt;
  // Walks the order once: the accepted record before key, or the first after it.
  Spots::const_iterator before = spots_.end(), after = spots_.end();
  bool seen = false, keyAccepted = false;
  Walk(order, [&](const Spots::value_type& r) {
    if (r.first == key) {
      seen = true;
      keyAccepted = !filter || filter(r.second);
      // A key that fails the filter ends the walk with no answer; going backwards, the walk ends
      // at key, with before already holding its neighbour.
      return !keyAccepted || !forward;
    }
    if (filter && !filter(r.second)) return false;
    if (!seen) {
      before = spots_.find(r.first);
      return false;
    }
    after = spots_.find(r.first);
    return true;
  });
  if (!keyAccepted) return std::nullopt;
  const Spots::const_iterator it = forward ? after : before;
  if (it == spots_.end()) return std::nullopt;
  return SpotRecord{it->first, it->second};
}

std::string SpotTable::FindSpotId(std::string_view call, int32_t freq) const {
  // The call is trimmed first; when no spot lies near the frequency, the id is empty.
  const std::string dx = Trim(call);
  const std::optional<SpotRecord> r = FindCallNear(dx, freq);
  return r ? r->Spot.id : std::string();
}

std::optional<OnFreqSpot> SpotTable::NearestOnFreq(int32_t reqFreq, int32_t tolerance, const SpotFilter& usable) const {
  std::lock_guard lock(mutex_);
  // Above: the lowest at or above the request; below: the highest under it.
  // The first added wins among equal frequencies, as the ordered search finds it.
  const TSpot* above = nullptr;
  const TSpot* below = nullptr;
  const auto ok = [&](const auto& entry) -> const TSpot* {
    const TSpot& spot = spots_.at(entry.second);
    return !usable || usable(spot) ? &spot : nullptr;
  };
  const auto up = byFreq_.lower_bound({reqFreq, 0});
  // Upwards, the first usable entry is the lowest frequency and, among equal frequencies, the
  // lowest key.
  for (auto it = up; it != byFreq_.end() && !above; ++it) above = ok(*it);
  // Downwards the highest usable frequency comes first; among its spots the
  // first added is the last one met.
  for (auto it = std::make_reverse_iterator(up); it != byFreq_.rend(); ++it) {
    if (below && it->first != below->freq) break;
    if (const TSpot* spot = ok(*it)) below = spot;
  }
  const int64_t a = above ? above->freq : 0;
  const int64_t b = below ? below->freq : 0;
  const int64_t dA = Distance(a, reqFreq);
  const int64_t dB = Distance(reqFreq, b);
  const TSpot* taken = nullptr;
  // On equal distance the lower spot wins: a request of 14010000 with spots at 14009700 and
  // 14010300 takes 14009700 when the tolerance is at least 300.
  if (dA < dB) {
    if (dA <= tolerance) taken = above;
  } else if (dB <= tolerance) {
    taken = below;
  }
  // A missing side counts as frequency 0 and is refused here, as is any spot at or below 0 Hz.
  if (!taken || taken->freq <= 0) return std::nullopt;
  return OnFreqSpot{taken->freq, taken->dx};
}

std::string OnFreqText(const OnFreqSpot& spot) {
  // FormatFixed gives kilohertz with one decimal, so 14025500 Hz shows as 14025.5 before the call.
  std::string khz = FormatFixed(spot.freq / 1000.0, 1);
  if (khz.size() < 8) khz.insert(0, 8 - khz.size(), ' ');
  return Trim(khz + " - " + spot.call);
}

namespace {
int64_t SpotAgeMs(const TSpot& spot, TDateTime nowUtc) { return NowMs(AgeClock(spot), nowUtc) - ReceivedMs(spot); }
}  // namespace

int64_t SpotAgeSeconds(const TSpot& spot, TDateTime nowUtc) {
  const int64_t ms = SpotAgeMs(spot, nowUtc);
  // Whole seconds, truncated towards zero: 1500 ms gives 1, and -1500 ms gives -1.
  return ms >= 0 ? ms / 1000 : -((-ms) / 1000);
}

bool SpotExpired(const TSpot& spot, TDateTime nowUtc, int32_t spotLifeSeconds) {
  const std::optional<SpotReception> r = ExpiringReception(spot);
  // Locked spots and the own-CQ marker have no expiring reception, so they never expire.
  return r && ReceptionExpired(*r, nowUtc, spotLifeSeconds);
}

std::optional<SpotReception> ExpiringReception(const TSpot& spot) {
  if (!CanExpire(spot)) return std::nullopt;
  return SpotReception{AgeClock(spot), ReceivedMs(spot)};
}

bool ReceptionExpired(const SpotReception& r, TDateTime nowUtc, int32_t spotLifeSeconds) {
  // Expiry needs an age strictly above the life: with a life of 300 s, an age of exactly 300000 ms
  // has not expired.
  return NowMs(r.Clock, nowUtc) - r.Ms > int64_t{spotLifeSeconds} * 1000;
}

}  // namespace quorva
