#include "net/spot_table.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "engine/codepoints.h"
#include "engine/numbers.h"

namespace quorva {
namespace {

void Cut(std::string& s, std::size_t size) {
  if (s.size() > size) s = CpCopy(s, 1, static_cast<long long>(size));
}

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

}  // namespace

SpotKey SpotTable::Append(TSpot spot) {
  CutFields(spot);
  std::lock_guard lock(mutex_);
  const SpotKey key = nextKey_++;
  spots_.emplace(key, std::move(spot));
  Changed();
  return key;
}

bool SpotTable::Update(SpotKey key, TSpot spot) {
  CutFields(spot);
  std::lock_guard lock(mutex_);
  auto it = spots_.find(key);
  if (it == spots_.end()) return false;
  it->second = std::move(spot);
  Changed();
  return true;
}

bool SpotTable::Edit(SpotKey key, const std::function<void(TSpot&)>& change) {
  std::lock_guard lock(mutex_);
  auto it = spots_.find(key);
  if (it == spots_.end()) return false;
  change(it->second);
  CutFields(it->second);
  Changed();
  return true;
}

bool SpotTable::SetMult(SpotKey key, bool newMult) {
  return Edit(key, [newMult](TSpot& s) { s.mult = newMult ? std::string(kNewMultMark) : std::string(); });
}

bool SpotTable::SetDupe(SpotKey key, bool dupe) {
  return Edit(key, [dupe](TSpot& s) { s.dupe = dupe; });
}

bool SpotTable::SetLock(SpotKey key, bool lock) {
  return Edit(key, [lock](TSpot& s) { s.lock = lock; });
}

bool SpotTable::Delete(SpotKey key) {
  std::lock_guard lock(mutex_);
  if (spots_.erase(key) == 0) return false;
  Changed();
  return true;
}

SpotKey SpotTable::ReplaceFirst(SpotOrder order, const SpotFilter& filter, TSpot spot) {
  CutFields(spot);
  std::lock_guard lock(mutex_);
  for (const Row& r : Ordered(order))
    if (!filter || filter(*r.spot)) {
      spots_.erase(r.key);
      break;
    }
  const SpotKey key = nextKey_++;
  spots_.emplace(key, std::move(spot));
  Changed();
  return key;
}

void SpotTable::Clear() {
  std::lock_guard lock(mutex_);
  spots_.clear();
  Changed();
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

std::vector<SpotTable::Row> SpotTable::Ordered(SpotOrder order) const {
  std::vector<Row> rows;
  rows.reserve(spots_.size());
  for (const auto& [key, spot] : spots_) rows.push_back({key, &spot});
  // Stable sorts: records with equal keys stay in the order they were added.
  switch (order) {
    case SpotOrder::FreqAsc:
      std::stable_sort(rows.begin(), rows.end(), [](const Row& a, const Row& b) { return a.spot->freq < b.spot->freq; });
      break;
    case SpotOrder::FreqDesc:
      std::stable_sort(rows.begin(), rows.end(), [](const Row& a, const Row& b) { return a.spot->freq > b.spot->freq; });
      break;
    case SpotOrder::Dx:
    case SpotOrder::Time:
      std::stable_sort(rows.begin(), rows.end(), [](const Row& a, const Row& b) { return a.spot->dx < b.spot->dx; });
      break;
  }
  return rows;
}

std::vector<SpotRecord> SpotTable::List(SpotOrder order, const SpotFilter& filter) const {
  std::lock_guard lock(mutex_);
  std::vector<SpotRecord> out;
  for (const Row& r : Ordered(order))
    if (!filter || filter(*r.spot)) out.push_back({r.key, *r.spot});
  return out;
}

std::optional<SpotRecord> SpotTable::FindFirst(SpotOrder order, const SpotFilter& filter) const {
  std::lock_guard lock(mutex_);
  for (const Row& r : Ordered(order))
    if (!filter || filter(*r.spot)) return SpotRecord{r.key, *r.spot};
  return std::nullopt;
}

std::optional<SpotRecord> SpotTable::FindCall(std::string_view call) const {
  return FindFirst(SpotOrder::Dx, [call](const TSpot& s) { return s.dx == call; });
}

std::optional<SpotRecord> SpotTable::FindId(std::string_view id) const {
  return FindFirst(SpotOrder::Time, [id](const TSpot& s) { return s.id == id; });
}

std::optional<SpotRecord> SpotTable::Neighbour(SpotOrder order, SpotKey key, bool forward,
                                               const SpotFilter& filter) const {
  std::lock_guard lock(mutex_);
  std::vector<Row> rows = Ordered(order);
  if (filter) std::erase_if(rows, [&filter](const Row& r) { return !filter(*r.spot); });
  auto it = std::find_if(rows.begin(), rows.end(), [key](const Row& r) { return r.key == key; });
  if (it == rows.end()) return std::nullopt;
  if (forward) {
    if (++it == rows.end()) return std::nullopt;
  } else {
    if (it == rows.begin()) return std::nullopt;
    --it;
  }
  return SpotRecord{it->key, *it->spot};
}

std::string SpotTable::FindSpotId(std::string_view call, int32_t freq) const {
  const std::string dx = Trim(call);
  const std::optional<SpotRecord> r = FindFirst(
      SpotOrder::Time, [&dx, freq](const TSpot& s) { return s.dx == dx && Distance(s.freq, freq) < kSameSpotHz; });
  return r ? r->Spot.id : std::string();
}

std::optional<OnFreqSpot> SpotTable::NearestOnFreq(int32_t reqFreq, int32_t tolerance, const SpotFilter& usable) const {
  std::lock_guard lock(mutex_);
  // Above: the lowest at or above the request; below: the highest under it.
  // The first added wins among equal frequencies, as the ordered search finds it.
  const TSpot* above = nullptr;
  const TSpot* below = nullptr;
  for (const auto& [key, s] : spots_) {
    if (usable && !usable(s)) continue;
    if (s.freq >= reqFreq) {
      if (!above || s.freq < above->freq) above = &s;
    } else if (!below || s.freq > below->freq) {
      below = &s;
    }
  }
  const int64_t a = above ? above->freq : 0;
  const int64_t b = below ? below->freq : 0;
  const int64_t dA = Distance(a, reqFreq);
  const int64_t dB = Distance(reqFreq, b);
  const TSpot* taken = nullptr;
  if (dA < dB) {
    if (dA <= tolerance) taken = above;
  } else if (dB <= tolerance) {
    taken = below;
  }
  if (!taken || taken->freq <= 0) return std::nullopt;
  return OnFreqSpot{taken->freq, taken->dx};
}

std::string OnFreqText(const OnFreqSpot& spot) {
  std::string khz = FormatFixed(spot.freq / 1000.0, 1);
  if (khz.size() < 8) khz.insert(0, 8 - khz.size(), ' ');
  return Trim(khz + " - " + spot.call);
}

namespace {
int64_t SpotAgeMs(const TSpot& spot, TDateTime nowUtc) {
  const TDateTime now = spot.dt != 0 ? nowUtc : nowUtc - std::floor(nowUtc);
  const TDateTime received = spot.dt != 0 ? std::floor(spot.dt) + (spot.rtm - std::floor(spot.rtm)) : spot.rtm;
  return DateTimeToUnixMs(now) - DateTimeToUnixMs(received);
}
}  // namespace

int64_t SpotAgeSeconds(const TSpot& spot, TDateTime nowUtc) {
  const int64_t ms = SpotAgeMs(spot, nowUtc);
  return ms >= 0 ? ms / 1000 : -((-ms) / 1000);
}

bool SpotExpired(const TSpot& spot, TDateTime nowUtc, int32_t spotLifeSeconds) {
  if (spot.lock || spot.dx == kCQMarkerCall) return false;
  return SpotAgeMs(spot, nowUtc) > int64_t{spotLifeSeconds} * 1000;
}

}  // namespace quorva
