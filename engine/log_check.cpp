#include "engine/log_check.h"

#include <algorithm>
#include <initializer_list>

#include "engine/codepoints.h"
#include "engine/contest_names.h"
#include "engine/dupe_rules.h"
#include "engine/numbers.h"
#include "engine/rule_table.h"
#include "engine/rule_text.h"

namespace quorva {
using namespace rules;

namespace {

std::string Two(int v) { return Pad(IntToStr(v), 2); }
std::string HhNn(int h, int n) { return Two(h) + ":" + Two(n); }

struct CheckInput {
  const ScoringContext& c;
  const std::string& Call;
  const std::string& Band;
  const std::string& Mode;
  int Hour, Minute;
  std::size_t before;  // records of the log the repeat rules look at

  const TStationCFG& own() const { return c.StationCFG; }
  bool Rule(uint8_t code, std::initializer_list<std::string_view> params) const {
    // A partial list asks a rule of every call it shows: the parameter texts
    // keep their room between calls instead of being allocated each time.
    thread_local std::vector<std::string> p;
    p.resize(params.size());
    std::size_t k = 0;
    for (std::string_view v : params) {
      if (p[k] != v) p[k].assign(v);  // the band and mode stay the same over a list
      ++k;
    }
    return CheckDupeRule(c, code, p, before) != 0;
  }
  // Rule 0 on call and band; rule 7 on call, band and mode.
  uint8_t SameBand() const { return Rule(0, {Call, Band}) ? kQSODupe : kQSOValid; }
  uint8_t SameBandMode() const { return Rule(7, {Call, Band, Mode}) ? kQSODupe : kQSOValid; }
  // A repeat of call, band and mode inside the window (rule 6; rule 5 ignores the mode).
  uint8_t InTour(const std::string& start, const std::string& end, uint8_t rule = 6) const {
    return Rule(rule, {Call, Band, Mode, HhNn(Hour, Minute), start, end}) ? kQSODupe : kQSOValid;
  }
  // Tours of len minutes inside the contact's own clock hour.
  uint8_t InMinuteTour(int len, uint8_t rule = 6) const {
    int a = Minute / len * len;
    return InTour(HhNn(Hour, a), HhNn(Hour, a + len - 1), rule);
  }
  // Tour "from" when the hour is up to `upTo`, else tour "later".
  uint8_t InHourTours(int upTo, int s1, int e1, int s2, int e2) const {
    return Hour <= upTo ? InTour(HhNn(s1, 0), HhNn(e1, 59)) : InTour(HhNn(s2, 0), HhNn(e2, 59));
  }
};

using CheckFn = uint8_t (*)(const CheckInput& in);
struct CheckRow {
  ContestNames names;
  CheckFn check;
};

const std::vector<CheckRow>& Rows() {
  static const std::vector<CheckRow> rows = {
      // Rule 0: same call on the same band.
      {{kCroatianCw, kArrlDxCw, kArrlDxSsb, kAnatolianRtty, kAnatolianPsk, kBartgSprint, kCqmm, kCq160Ssb, kCq160Cw,
        kCqRjRtty, kCqVhf, kDlDxRtty, kKingOfSpainCw, kKingOfSpainSsb, kEaRtty, kGacw, kHelvetia, kIaruFielddayCw,
        kIaruFielddaySsb, kJarts, kKcj, kMakrothen, kPellosiMemorial, kNaqpCw, kNaqpSsb, kNaqpRtty, kOkRtty, kPacc,
        kQvjn, kRefSsb, kRefCw, kVolgaChamp, kRusPsk, kRusRtty, kSartg, kSccRtty, kSpDxRtty, kVeviZozidi, kToec,
        kUbaDxSsb, kUbaDxCw, kUbaFielddayCw, kUbaFielddaySsb, kVhfFieldDay, kVenezuela, kKarde, kWaeRtty, kCqWpxCw,
        kCqWpxSsb, kWpxRtty, kCqWwDxSsb, kCqWwDxCw, kArrlRtty, kJidxHfCw, kJidx, kJidxPhone, kHaDxOld},
       [](const CheckInput& in) { return in.SameBand(); }},
      // Rule 7: same call, band and mode.
      {{kAriDx, kBlackSeaCup, kDarcCorona, kCqM, kEpcUkraine, kEpcRussia, kEuHfChamp, kTembrikCup, kHaDx, kHfStars,
        kHolyland, kIaruHf, kIota, kLzDx, kMia, kNauryz, kOldNewYear, kOzChR, kPolarRadist, kArcticCup, kPolarSprint,
        kFloridaQp, kGeorgiaQp, kMichiganQp, kMinnesotaQp, kOhioQp, kRacWinter, kRcc, kRda, kRsgb160,
        kSouthDistrictCup, kRdxc, kPortalContest, kRusYlOm, kSezioni, kTaraGridDip, kStPeteCup, kQk3vtCup, kUa2Qp,
        kUa3r, kUa3rSprint, kUdxc, kUkDxCw, kUkDxSsb, kUkDxRtty, kUnDx, kUralCup, kWff, kYoDx, kYuDx},
       [](const CheckInput& in) { return in.SameBandMode(); }},
      // Contests that accept only some countries or continents: a repeat on
      // the band wins over the continent's code, never over the country's.
      {{kArrl160, kSacCw, kSacSsb},
       [](const CheckInput& in) {
         if (uint8_t r = ContestRestriction(in.c, in.Call)) return r;
         return in.SameBand();
       }},
      {{kOkOmDx, kSpDx, kRsgb2128, kWag},
       [](const CheckInput& in) {
         if (uint8_t r = ContestRestriction(in.c, in.Call)) return r;
         return in.SameBandMode();
       }},
      {{kAllAsianCw, kAllAsianSsb, kOceaniaCw, kOceaniaSsb, kWaeCw, kWaeSsb},
       [](const CheckInput& in) { return in.SameBand() == kQSODupe ? kQSODupe : ContestRestriction(in.c, in.Call); }},
      {{kKdrWeek},
       [](const CheckInput& in) {
         auto club = [](std::string_view call) {
           return OneOf(call, {"R10KDR", "EM10KDR", "DQ10KDR", "LY10KDR", "UP10KDR"});
         };
         if (club(in.Call) || club(in.own().Call)) return in.SameBandMode();
         return in.Rule(8, {in.Call, in.Band, in.Mode}) ? kQSODupe : kQSOValid;
       }},
      {{kArrl10},
       [](const CheckInput& in) {
         bool repeat = in.Rule(0, {in.Call, in.Band, in.Mode}) && in.Rule(1, {in.Call, in.Band, in.Mode});
         return repeat ? kQSODupe : kQSOValid;
       }},
      // Tours.
      {{kAsiaChamp}, [](const CheckInput& in) { return in.InHourTours(15, 13, 15, 16, 18); }},
      {{kRusChampCw, kRusChampSsb}, [](const CheckInput& in) { return in.InHourTours(16, 5, 8, 17, 20); }},
      {{kRusCupCw, kRusCupSsb, kRusCupDigi}, [](const CheckInput& in) { return in.InHourTours(14, 6, 9, 15, 18); }},
      {{kUkrChampCw, kUkrChampSsb}, [](const CheckInput& in) { return in.InHourTours(21, 20, 21, 22, 23); }},
      {{kUkrCupLp}, [](const CheckInput& in) { return in.InHourTours(15, 14, 15, 16, 17); }},
      {{kUkrRttyChamp},
       [](const CheckInput& in) {
         int h = in.Hour;
         if (h >= 22) return in.InTour("22:00", "23:59");
         if (h <= 1) return in.InTour("00:00", "01:59");
         if (h >= 8 && h <= 11) return in.InTour("08:00", "11:59");
         return in.InTour("12:00", "21:59");
       }},
      {{kR0Champ, kR0Open, kRusYouth, kUkrChampRtty}, [](const CheckInput& in) { return in.InMinuteTour(60); }},
      {{kRusChampCupCw, kRusChampCupSsb}, [](const CheckInput& in) { return in.InMinuteTour(60, 5); }},
      {{kQm8flMemorial}, [](const CheckInput& in) { return in.InMinuteTour(30); }},
      {{kHurnalMemorial}, [](const CheckInput& in) { return in.InMinuteTour(20); }},
      {{kUa4n}, [](const CheckInput& in) { return in.InMinuteTour(15); }},
      // Two-hour tours from midnight; a repeat counts per band within a tour.
      {{kVhfChampFo},
       [](const CheckInput& in) {
         int a = in.Hour / 2 * 2;
         return in.InTour(HhNn(a, 0), HhNn(a + 1, 59), 5);
       }},
      {{kCustomHf, kCustomHfDigi, kCustomVhf, kCustomVhfDigi},
       [](const CheckInput& in) {
         static constexpr int kTourMinutes[] = {0, 60, 30, 20, 15, 10, 5};
         int32_t t = in.c.CurrentContest.TourLength;
         // A length the dialog does not offer means no tours.
         if (t <= 0 || t > 6) return in.SameBandMode();
         return in.InMinuteTour(kTourMinutes[t]);
       }},
  };
  return rows;
}

}  // namespace

namespace {

// The first eight bytes of a text as a number that orders as the bytes do
// (shorter texts padded with zero bytes); equal heads leave the order to the
// whole texts.
uint64_t Head(std::string_view s) {
  uint64_t h = 0;
  for (std::size_t i = 0; i < 8; ++i) h = h << 8 | (i < s.size() ? static_cast<unsigned char>(s[i]) : 0u);
  return h;
}

// The contest's check; null: every contact is valid.
const CheckRow* CheckOf(const ScoringContext& c) {
  static const RuleIndex<CheckRow> index({std::span<const CheckRow>(Rows())});
  const std::string& name = c.CurrentContest.Name;
  return index.Find(name.empty() ? kArrl160 : std::string_view(name));
}

uint8_t Check(const CheckInput& in) {
  const CheckRow* row = CheckOf(in.c);
  return row ? row->check(in) : kQSOValid;
}

}  // namespace

uint8_t CheckQSO(const ScoringContext& c, const std::string& Call, const std::string& Band, const std::string& Mode,
                 TDateTime Time) {
  DateTimeParts t = DecodeDateTime(Time);
  return Check(CheckInput{c, Call, Band, Mode, t.Hour, t.Minute, c.LogBefore});
}

uint8_t CheckLoggedQSO(const ScoringContext& c, const TQSOData& q, std::size_t before) {
  // The time of day as the record holds it ("hh:nn"); an unreadable one is midnight.
  const auto hour = StrToIntStrict(Trim(CpCopy(q.QSOTime, 1, 2)));
  const auto minute = StrToIntStrict(Trim(CpCopy(q.QSOTime, 4, 2)));
  const bool read = hour && minute && *hour >= 0 && *hour <= 23 && *minute >= 0 && *minute <= 59;
  return Check(CheckInput{c, q.Call, q.Band, q.Mode, read ? *hour : 0, read ? *minute : 0, before});
}

bool LoggedAsRepeat(const ScoringContext& c, const TQSOData& q, std::size_t before) {
  return CheckLoggedQSO(c, q, before) == kQSODupe;
}

std::string DefaultRST(std::string_view Mode) {
  if (OneOf(Mode, {"CW", "RTTY", "DIGI", "PSK", "PSK31", "QPSK", "BPSK"})) return "599";
  if (OneOf(Mode, {"SSB", "FM"})) return "59";
  return {};
}

std::vector<std::string> PartialDupeList(const ScoringContext& c, std::string_view Fragment, const std::string& Band,
                                         const std::string& Mode, std::vector<std::string>& DupeList, TDateTime Now) {
  LogCallIndex& index = c.Scoring.LogIndex;
  index.Sync(c.LogQSOs);
  // A common pair of letters finds hundreds of calls on every keystroke,
  // each with its records far apart in memory: the lines every call needs
  // are asked for before any is read, so that the waits overlap.
  struct Hit {
    std::string_view folded;  // the call itself unless folding changes it
    uint32_t first;           // the call's first record
    bool fold;                // folding changes the call
    const std::string* call;
    const std::vector<uint32_t>* records;
  };
  std::vector<Hit> hits;
  std::size_t toFold = 0;
  index.ForEachEntryContaining(Fragment, [&](const std::string& call, const std::vector<uint32_t>& records) {
    __builtin_prefetch(&records);
    const bool fold = !IsCallCaseFolded(call);
    hits.push_back(Hit{call, 0, fold, &call, &records});
    toFold += fold;
  });
  // Sorted by the folded call; of calls equal but for case the first logged is
  // kept. The sort moves small keys whose heads, the folded call's first
  // eight bytes, decide most comparisons.
  struct Key {
    uint64_t head;
    uint32_t hit;
  };
  std::vector<Key> order(hits.size());
  // Room for the folded texts is made once, so that views of them stay valid.
  std::vector<std::string> folds;
  folds.reserve(toFold);
  for (std::size_t i = 0; i < hits.size(); ++i) {
    Hit& h = hits[i];
    __builtin_prefetch(h.records->data());
    if (h.fold) h.folded = folds.emplace_back(FoldCallCase(*h.call));
    order[i] = Key{Head(h.folded), static_cast<uint32_t>(i)};
  }
  const TQSODataArr& log = c.LogQSOs;
  for (Hit& h : hits) {
    h.first = h.records->front();
    if (h.first < log.size()) {
      const TQSOData& q = log[h.first];
      __builtin_prefetch(&q.Call);
      __builtin_prefetch(&q.Band);
      __builtin_prefetch(&q.Points);
    }
  }
  std::sort(order.begin(), order.end(), [&](const Key& a, const Key& b) {
    if (a.head != b.head) return a.head < b.head;
    const Hit &x = hits[a.hit], &y = hits[b.hit];
    if (int d = x.folded.compare(y.folded)) return d < 0;
    return x.first < y.first;
  });
  const auto sameFolded = [&](const Key& a, const Key& b) {
    return a.head == b.head && hits[a.hit].folded == hits[b.hit].folded;
  };
  order.erase(std::unique(order.begin(), order.end(), sameFolded), order.end());
  std::vector<std::string> calls;
  calls.reserve(order.size());
  for (const Key& k : order) calls.push_back(*hits[k.hit].call);
  const CheckRow* row = CheckOf(c);
  if (!row) return calls;
  const DateTimeParts t = DecodeDateTime(Now);
  for (const Key& k : order) {
    const Hit& h = hits[k.hit];
    const std::string& call = *h.call;
    // The check finds the call's records again: they are at hand.
    const LogCallIndex::KnownCall known(index, call, *h.records);
    if (row->check(CheckInput{c, call, Band, Mode, t.Hour, t.Minute, static_cast<std::size_t>(-1)}) != kQSOValid)
      DupeList.push_back(call);
  }
  return calls;
}

}  // namespace quorva
