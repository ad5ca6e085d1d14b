#include "net/cluster_spots.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "engine/contest.h"
#include "net/cluster_lines.h"

namespace quorva {

// Marks the table as being changed for the length of a routine.
class ClusterSpots::Busy {
 public:
  Busy(ClusterSpots& s, const char* busyText) : s_(s) {
    // Only a routine interrupted on this thread (by a message box) can have
    // left it set; the operator is told and the work goes on.
    if (s_.busy_) s_.host_.ShowError(busyText);
    s_.busy_ = true;
  }
  ~Busy() { s_.busy_ = false; }
  Busy(const Busy&) = delete;
  Busy& operator=(const Busy&) = delete;

 private:
  ClusterSpots& s_;
};

namespace {

TDateTime TimeOfDay(TDateTime t) { return t - std::floor(t); }

TSpot SpotOf(const ClusterSpotLine& line) {
  TSpot s;
  s.dx = line.Call;
  s.spoter = line.Spotter;
  s.freq = line.FreqHz;
  s.tm = line.SpotTime;
  s.comment = line.Comment;
  return s;
}

}  // namespace

bool ClusterSpots::BandInEntryList(const std::string& band) const {
  for (const std::string& b : host_.EntryBands())
    if (b == band) return true;
  return false;
}

void ClusterSpots::Mark(TSpot& s) {
  s.band = host_.BandOf(s.freq);
  s.mode = host_.ModeOf(s.freq);
  s.mult = host_.IsSpotNewMult(s.dx, s.band, s.mode) ? std::string(kNewMultMark) : std::string();
}

std::optional<SpotRecord> ClusterSpots::IsDupe(const std::string& call, int32_t hz) const {
  // Every record of the call counts: a station spotted on two bands would
  // otherwise pile up rows at the frequency not found first.
  return table_.FindCallNear(call, hz);
}

std::size_t ClusterSpots::DeleteExpired(int32_t spotLifeSeconds) {
  // Without a spot life every unlocked spot would count as expired.
  if (spotLifeSeconds <= 0) return 0;
  const TDateTime now = UtcClock().NowUtc();
  return table_.DeleteWhere([&](const TSpot& s) { return SpotExpired(s, now, spotLifeSeconds); });
}

std::optional<SpotKey> ClusterSpots::AddSpot(const std::string& line, bool resend) {
  const std::string call = DxDeCall(line);
  // The team hears of the spot whatever becomes of it here.
  if (resend && host_.TeamConnected() && call != kCQMarkerCall) host_.NetSendSpot(line);

  const std::optional<ClusterSpotLine> parsed = ParseDxDeLine(line);
  if (!parsed) return std::nullopt;  // nothing is replaced by a line that cannot be stored
  TSpot s = SpotOf(*parsed);
  const TDateTime now = UtcClock().NowUtc();
  s.rtm = TimeOfDay(now);
  s.dt = std::floor(now);
  Mark(s);
  // A spot that is not stored takes no known spot and no marker away with it.
  if (s.dx.empty() || !BandInEntryList(s.band)) return std::nullopt;

  Busy busy(*this, "Трындец 3!");
  if (std::optional<SpotRecord> known = IsDupe(s.dx, s.freq)) {
    s.lock = known->Spot.lock;
    table_.Delete(known->Key);
  }
  if (s.dx == kCQMarkerCall)
    if (std::optional<SpotRecord> marker = table_.FindCall(kCQMarkerCall)) table_.Delete(marker->Key);
  s.number = host_.PredictExchange(s.dx);
  const SpotKey key = table_.Append(s);
  host_.ReadRig();
  if (host_.UseBandMaster())
    host_.BandMapAddSpot(s.dx, BandMapFreqHz(parsed->FreqText), BandMapSpotter(line));
  return key;
}

std::optional<SpotKey> ClusterSpots::AddShDX(const std::string& line, bool resend) {
  if (resend && host_.TeamConnected()) host_.NetSendShDXSpot(line);

  const std::optional<ClusterSpotLine> parsed = ParseShDxLine(line);
  if (!parsed) return std::nullopt;
  Busy busy(*this, "Трындец 2!");
  if (IsDupe(parsed->Call, parsed->FreqHz)) return std::nullopt;  // the known spot stays as it is
  TSpot s = SpotOf(*parsed);
  s.rtm = parsed->SpotTime;
  s.dt = parsed->SpotDate;
  Mark(s);
  if (s.dx.empty() || !BandInEntryList(s.band)) return std::nullopt;
  s.number = host_.PredictExchange(s.dx);
  const SpotKey key = table_.Append(s);
  if (host_.UseBandMaster()) host_.BandMapAddSpot(s.dx, s.freq, s.spoter);
  return key;
}

int ClusterSpots::UpdateMultStatus() {
  Busy busy(*this, "Трындец 4!");
  int changed = 0;
  for (const SpotRecord& r : table_.List(SpotOrder::Time, [](const TSpot& s) { return s.mult == kNewMultMark; })) {
    if (!host_.IsSpotNewMult(r.Spot.dx, r.Spot.band, r.Spot.mode) && table_.SetMult(r.Key, false)) ++changed;
  }
  return changed;
}

std::optional<SpotKey> ClusterSpots::TelnetAddSpot(const std::string& line, bool resend, int32_t spotLifeSeconds) {
  if (resend && host_.TeamConnected()) host_.NetSendSpot(line);

  const std::optional<ClusterSpotLine> parsed = ParseDxDeLine(line);
  if (!parsed) return std::nullopt;
  const TDateTime now = UtcClock().NowUtc();
  TSpot s = SpotOf(*parsed);
  s.rtm = TimeOfDay(now);
  s.dt = std::floor(now);
  Mark(s);

  // The known spot is found by its record rather than by its identifier:
  // spots from the team or the entry windows carry none, and two telnet
  // spots of one millisecond share one.
  const std::optional<SpotRecord> known = table_.FindCallNear(s.dx, s.freq);
  if (known) {
    table_.Edit(known->Key, [&](TSpot& t) {
      t.freq = s.freq;
      t.rtm = s.rtm;
      t.tm = s.tm;
      t.dt = s.dt;
      t.mult = s.mult;
    });
    return known->Key;
  }
  s.id = TelnetSpotId(now);
  return table_.ReplaceExpired(now, spotLifeSeconds, s);
}

bool SpotShown(const TSpot& s, TDateTime nowUtc, const ClusterFilter& f, const TBandPlan& plan,
               ClusterSpotHost& host) {
  if (s.dx == kCQMarkerCall) return true;
  if (SpotExpired(s, nowUtc, f.SpotLifeTime)) return false;
  if (f.HideDupes && host.CheckQSO(s.dx, s.band, s.mode, s.rtm) != 0) return false;
  if (!f.Page.empty() && BandOfFreq(plan, s.freq) != f.Page) return false;
  return true;
}

SpotLook CellLook(const TSpot& s, SpotColumn column, TDateTime nowUtc, const SpotAges& ages, ClusterSpotHost& host) {
  SpotLook look;
  if (column == SpotColumn::Call && s.dx == kCQMarkerCall) {
    look.Bold = true;
    look.Slot = 2;
    return look;
  }
  if (column == SpotColumn::Freq) return look;
  look.Bold = s.mult == kNewMultMark;
  look.Underline = s.lock;
  if (column != SpotColumn::Call) return look;
  bool inList = false;
  for (const std::string& b : host.EntryBands()) inList |= b == s.band;
  if (host.CheckQSO(s.dx, s.band, s.mode, TimeOfDay(nowUtc)) != 0 || !inList) {
    look.Slot = 0;
    look.StrikeOut = true;
    return look;
  }
  const int64_t age = SpotAgeSeconds(s, nowUtc);
  look.Slot = ages.Hot >= age ? 2 : ages.New >= age ? 3 : ages.Spot >= age ? 4 : 5;
  return look;
}

SpotTarget TakeSpotTarget(const TBandPlan& plan, const TContest& contest, int32_t hz) {
  SpotTarget t;
  t.Band = BandOfFreq(plan, hz);
  // The entry windows select the band by the contest's name for it.
  if (std::string named = ContestBandOf(contest.Bands, t.Band); !named.empty()) t.Band = std::move(named);
  if (contest.Modes.size() >= 2) t.Mode = ModeOfFreq(plan, contest, hz);
  return t;
}

std::string TelnetSpotId(TDateTime nowUtc) {
  const DateTimeParts p = DecodeDateTime(nowUtc);
  char id[16];
  std::snprintf(id, sizeof id, "%02d%02d%02d%03d", p.Hour % 100, p.Minute % 100, p.Second % 100,
                p.MilliSecond % 1000);
  return id;
}

}  // namespace quorva
