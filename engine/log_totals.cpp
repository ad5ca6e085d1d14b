#include "engine/log_totals.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "engine/claimed_score.h"
#include "engine/codepoints.h"
#include "engine/contest_names.h"
#include "engine/numbers.h"
#include "engine/rule_table.h"
#include "engine/rule_text.h"

namespace quorva {
using namespace rules;

namespace {

// What a marking rule works with. A mark of kind k is made only when the
// contact's flag bit k is set and the kind's entry exists.
struct Marker {
  const ScoringContext& c;
  const TQSOData& q;
  const MultResult& r;
  uint16_t bit;

  TMultData* E(int kind) const {
    if ((r.Flags & (1u << (kind - 1))) == 0) return nullptr;
    int32_t i = r.Index[kind - 1];
    TMultArray& list = c.Scoring.Mults(kind);
    if (i < 0 || static_cast<std::size_t>(i) >= list.size()) return nullptr;
    return &list[static_cast<std::size_t>(i)];
  }
  void Or(int kind, std::initializer_list<int> slots, uint16_t v) const {
    if (TMultData* e = E(kind))
      for (int s : slots)
        if (s >= 0 && s < 4) e->Bands[s] |= v;
  }
  void Set(int kind, std::initializer_list<int> slots, uint16_t v) const {
    if (TMultData* e = E(kind))
      for (int s : slots)
        if (s >= 0 && s < 4) e->Bands[s] = v;
  }
  void Copy(int kind, int from, std::initializer_list<int> to) const {
    if (TMultData* e = E(kind))
      for (int s : to) e->Bands[s] = e->Bands[from];
  }
  const std::string& FirstMode() const {
    static const std::string none;
    return c.CurrentContest.Modes.empty() ? none : c.CurrentContest.Modes[0];
  }
  // Slot 0 when the mode is the contest's first, else 1.
  int FirstModeSlot() const { return q.Mode == FirstMode() ? 0 : 1; }
  // Slot 0, 1 or 2 for the contest's first, second or third mode; -1 else.
  int ModeSlot3() const { return ModeSlotOfThree(c.CurrentContest, q.Mode); }
  int ModeIndex() const { return ContestModeIndex(c.CurrentContest, q.Mode); }
  const TStationCFG& own() const { return c.StationCFG; }
};

using MarkFn = void (*)(const Marker& m);
struct MarkRow {
  ContestNames names;
  MarkFn mark;
};

// Every kind whose entry is still to be appended is appended before a row
// marks (whatever the flags), so the rows below only mark.
const std::vector<MarkRow>& MarkRows() {
  static const std::vector<MarkRow> rows = {
      {{kCroatianCw, kEuHfChamp, kHfStars, kKcj, kNauryz, kRusCupCw, kRusCupSsb, kRusCupDigi, kR0Champ, kUralCup,
        kUa4n},
       [](const Marker& m) { m.Or(1, {0, 1}, m.bit); }},
      {{kAllAsianCw, kAllAsianSsb, kOceaniaCw, kOceaniaSsb, kVolgaChamp, kSccRtty, kHaDxOld},
       [](const Marker& m) { m.Or(1, {0}, m.bit); }},
      {{kAnatolianRtty, kAnatolianPsk, kDlDxRtty, kEaRtty, kEpcUkraine, kGacw, kNaqpCw, kNaqpSsb, kNaqpRtty, kSartg,
        kCqWwDxSsb, kCqWwDxCw, kArrl160},
       [](const Marker& m) { m.Or(1, {0}, m.bit); m.Or(2, {0}, m.bit); }},
      {{kArrlDxCw, kArrlDxSsb, kCq160Ssb, kCq160Cw, kJarts, kRefSsb, kRefCw, kSacCw, kSacSsb, kToec, kKarde, kWaeCw,
        kWaeSsb, kWaeRtty},
       [](const Marker& m) { m.Or(1, {0}, m.bit); }},
      {{kAriDx, kUdxc}, [](const Marker& m) { m.Or(1, {0, 1, 2}, m.bit); m.Or(2, {0, 1, 2}, m.bit); }},
      {{kDarcCorona},
       [](const Marker& m) {
         m.Or(1, {0}, m.bit); m.Copy(1, 0, {1, 2});
         m.Or(2, {0}, m.bit); m.Copy(2, 0, {1, 2});
       }},
      {{kCqM, kTembrikCup, kIaruFielddayCw, kIaruFielddaySsb, kUbaFielddayCw, kUbaFielddaySsb, kUkrChampCw,
        kUkrChampSsb, kUkrChampRtty, kUkrCupLp},
       [](const Marker& m) { m.Or(1, {0, 1, 2}, m.bit); }},
      {{kDxpedition, kPellosiMemorial}, [](const Marker& m) { m.Or(1, {0}, m.bit); m.Copy(1, 0, {1, 2}); }},
      {{kBartgSprint},
       [](const Marker& m) { m.Set(1, {0}, kAllBandsMask); m.Set(2, {0}, kAllBandsMask); m.Set(3, {0}, kAllBandsMask); }},
      {{kBlackSeaCup, kIaruHf, kRcc, kUkrRttyChamp, kVhfChampFo}, [](const Marker& m) { m.Or(1, {0, 1}, m.bit); }},
      {{kCqVhf, kHaDx, kOkOmDx, kSouthDistrictCup, kPolarRadist, kArcticCup, kPolarSprint},
       [](const Marker& m) { m.Or(1, {0, 1}, m.bit); }},
      {{kKingOfSpainCw, kKingOfSpainSsb, kHelvetia, kLzDx, kOzChR, kPacc, kRdxc, kRusPsk, kRusRtty, kSpDx, kStPeteCup,
        kUa2Qp, kUa3r, kUa3rSprint, kUkDxCw, kUkDxSsb, kUkDxRtty, kUnDx, kVenezuela, kWag, kYoDx},
       [](const Marker& m) { m.Or(1, {0, 1}, m.bit); m.Or(2, {0, 1}, m.bit); }},
      {{kYuDx}, [](const Marker& m) { m.Or(1, {0, 1}, m.bit); m.Or(2, {0, 1}, m.bit); }},
      {{kEpcRussia, kOkRtty, kQm8flMemorial, kUbaDxSsb, kUbaDxCw},
       [](const Marker& m) { m.Or(1, {0}, m.bit); m.Or(2, {0}, m.bit); }},
      {{kCqmm}, [](const Marker& m) { m.Or(1, {0}, m.bit); m.Set(2, {0}, kAllBandsMask); }},
      {{kCqRjRtty}, [](const Marker& m) { m.Or(1, {0}, m.bit); m.Or(2, {0}, m.bit); m.Or(3, {0}, m.bit); }},
      {{kSpDxRtty}, [](const Marker& m) { m.Or(1, {0}, m.bit); m.Set(2, {0}, kAllBandsMask); m.Or(3, {0}, m.bit); }},
      {{kHolyland},
       [](const Marker& m) {
         m.Or(1, {0, 1}, m.bit); m.Copy(1, 1, {2});
         m.Or(2, {0, 1}, m.bit); m.Copy(2, 1, {2});
       }},
      {{kIota}, [](const Marker& m) { m.Or(1, {m.FirstModeSlot()}, m.bit); }},
      {{kMia, kRsgb160, kRsgb2128, kTaraGridDip}, [](const Marker& m) { m.Or(1, {m.FirstModeSlot()}, m.bit); }},
      {{kRacWinter, kArrl10}, [](const Marker& m) { m.Or(1, {m.ModeIndex() == 0 ? 0 : 1}, m.bit); }},
      {{kArrlRtty}, [](const Marker& m) { m.Set(1, {m.ModeIndex() == 0 ? 0 : 1}, kAllBandsMask); }},
      {{kSezioni}, [](const Marker& m) { m.Or(1, {m.ModeSlot3()}, m.bit); }},
      {{kFloridaQp, kOhioQp},
       [](const Marker& m) {
         int slot = m.ModeSlot3();
         if (slot == 0 || slot == 1) {
           m.Or(1, {slot}, kAllBandsMask);
           m.Or(2, {slot}, kAllBandsMask);
         }
       }},
      {{kGeorgiaQp}, [](const Marker& m) { m.Or(1, {m.FirstModeSlot()}, kAllBandsMask); }},
      {{kMichiganQp},
       [](const Marker& m) { m.Or(1, {m.FirstModeSlot()}, kAllBandsMask); m.Or(2, {m.FirstModeSlot()}, kAllBandsMask); }},
      {{kMinnesotaQp}, [](const Marker& m) { m.Or(1, {0, 1, 2}, kAllBandsMask); m.Or(2, {0, 1, 2}, kAllBandsMask); }},
      {{kKdrWeek}, [](const Marker& m) { m.Or(1, {0, 1, 2}, kAllBandsMask); }},
      {{kRusYouth}, [](const Marker& m) { m.Or(1, {0}, kAllBandsMask); }},
      {{kRda}, [](const Marker& m) { m.Or(1, {0, 1}, kAllBandsMask); m.Or(2, {0, 1}, m.bit); }},
      {{kRusChampCw, kRusChampSsb}, [](const Marker& m) { m.Set(1, {0, 1}, kAllBandsMask); m.Or(2, {0, 1}, m.bit); }},
      {{kPortalContest}, [](const Marker& m) { m.Set(1, {0, 1}, kAllBandsMask); }},
      {{kCqWpxCw, kCqWpxSsb, kWpxRtty}, [](const Marker& m) { m.Set(1, {0}, kAllBandsMask); }},
      {{kWff}, [](const Marker& m) { m.Or(1, {0, 1, 2}, m.own().State.empty() ? kAllBandsMask : m.bit); }},
      {{kQk3vtCup},
       [](const Marker& m) {
         if (OneOf(CallChars34(m.own().Call), {"1A", "1B", "1C", "1D", "1F", "1G", "1H", "1I", "1J", "1L", "1M"})) {
           m.Or(1, {0, 1}, m.bit);
           m.Or(2, {0, 1}, m.bit);
         } else {
           m.Set(1, {0, 1}, kAllBandsMask);
         }
       }},
      {{kJidxHfCw, kJidx, kJidxPhone},
       [](const Marker& m) {
         m.Or(1, {0}, m.bit);
         if (m.own().Country == "JA" || m.own().Country == "JD1/M") m.Or(2, {0}, m.bit);
       }},
      {{kAsiaChamp, kVeviZozidi, kCustomHf, kCustomHfDigi, kCustomVhf, kCustomVhfDigi, kOldNewYear, kQvjn, kR0Open,
        kRusYlOm, kHurnalMemorial, kVhfFieldDay},
       [](const Marker&) {}},
  };
  return rows;
}

const RuleIndex<MarkRow>& MarkIndex() {
  static const RuleIndex<MarkRow> index({std::span<const MarkRow>(MarkRows())});
  return index;
}

std::string ContestNameOrDefault(const TContest& contest) {
  return contest.Name.empty() ? std::string(kArrl160) : contest.Name;
}

std::string ShowTotal(const TContest& contest, int32_t v) {
  if (!PointsInHundredths(contest.Name)) return IntToStr(v);
  std::string text = FormatFixed(v / 100.0, 2);
  return text.size() < 10 ? std::string(10 - text.size(), ' ') + text : text;
}

// Steps 3 and 4 of the commit: the point sums and the multiplier counts.
void AddToTotals(const ScoringContext& c, const TQSOData& q, uint8_t flags) {
  ScoringState& s = c.Scoring;
  if (q.Points != -1) {
    s.TotalPoints += q.Points + q.ExtraPoints + q.BonusPoints;
    s.BasePointsTotal += q.Points;
    s.ExtraPointsTotal += q.ExtraPoints;
    s.BonusPointsTotal += q.BonusPoints;
  }
  auto inc = MultIncrements(c, q, flags);
  for (int k = 0; k < 3; ++k) s.MultCounts[k] += inc[k];
  s.TotalMults = s.MultCounts[0] + s.MultCounts[1] + s.MultCounts[2];
}

void CountInGrid(const ScoringContext& c, const TQSOData& q) {
  ContestStatModel& m = c.Scoring.Stat;
  int32_t row = ContestModeIndex(c.CurrentContest, q.Mode);
  int32_t col = ContestBandIndex(c.CurrentContest, q.Band);
  // Contacts of a band or mode the contest lacks count only in the total.
  if (row >= 0 && row < 3 && col >= 0 && col < 16) ++m.QSOStat[row][col];
  ++m.QSOStatTotal;
}

constexpr std::size_t kMultStringCapacity = 10;

}  // namespace

std::array<int32_t, 3> MultIncrements(const ScoringContext& c, const TQSOData& q, uint8_t flags) {
  std::array<int32_t, 3> inc{};
  for (int k = 0; k < 3; ++k) inc[k] = (flags >> k) & 1;
  const std::string& name = c.CurrentContest.Name;
  if (name == kWaeSsb || name == kWaeCw || name == kWaeRtty) {
    if (q.Band == "80m")
      inc[0] *= 4;
    else if (q.Band == "40m")
      inc[0] *= 3;
    else if (q.Band == "20m" || q.Band == "15m" || q.Band == "10m")
      inc[0] *= 2;
  } else if (name == kR0Champ) {
    inc[0] *= 100;
    const std::string& own = c.StationCFG.State;
    std::string first = Head(q.RcvdExch, 1);
    bool far = (OneOf(own, {"1", "2"}) && OneOf(first, {"6", "7"})) || (OneOf(own, {"6", "7"}) && OneOf(first, {"1", "2"}));
    if (far) inc[0] = static_cast<int32_t>(std::lround(inc[0] * 1.5));
  }
  return inc;
}

void MarkQSOMults(const ScoringContext& c, const TQSOData& QSO, const MultResult& Mults) {
  ScoringState& s = c.Scoring;
  MultResult r = Mults;
  for (int k = 0; k < 3; ++k) {
    if (r.Index[k] != kMultToAppend) continue;
    TMultArray& list = s.Mults(k + 1);
    // The name the rule formed: the stored text may have cut it.
    list.push_back(TMultData{r.Name[k], {}});
    r.Index[k] = static_cast<int32_t>(list.size() - 1);
    s.CurMultIndex(k + 1) = r.Index[k];
  }
  const MarkRow* row = MarkIndex().Find(ContestNameOrDefault(c.CurrentContest));
  if (!row) return;
  Marker m{c, QSO, r, BandBit(ContestBandIndex(c.CurrentContest, QSO.Band))};
  row->mark(m);
}

MultResult FindQSOMults(const ScoringContext& c, const TQSOData& QSO) {
  MultResult r;
  ScoringState& s = c.Scoring;
  const int words = WordCount(QSO.MultString, " ");
  const bool maybeCut = CpLength(QSO.MultString) >= kMultStringCapacity;
  const int kinds = std::clamp(c.CurrentContest.MultCount, 0, 3);
  for (int k = 1; k <= kinds; ++k) {
    std::string word = ExtractWord(k, QSO.MultString, " ");
    // A missing word counts nothing, as at the commit that stored the text.
    if (word.empty() || word == "-") continue;
    TMultArray& list = s.Mults(k);
    const auto& found = s.MultIndex[k - 1].Find(list, word);
    int32_t at = found.empty() ? kNoMult : static_cast<int32_t>(found.back());
    if (at == kNoMult && maybeCut && k == words) {
      // The field's limit cut the last word: take the entry it is the start of.
      for (std::size_t i = list.size(); i-- > 0;)
        if (list[i].Name.starts_with(word)) {
          at = static_cast<int32_t>(i);
          break;
        }
    }
    if (at == kNoMult) {
      list.push_back(TMultData{word, {}});
      at = static_cast<int32_t>(list.size() - 1);
    }
    r.Index[k - 1] = at;
    r.Name[k - 1] = list[static_cast<std::size_t>(at)].Name;
    r.Flags |= static_cast<uint8_t>(1u << (k - 1));
    s.CurMultIndex(k) = at;
  }
  return r;
}

LogIoResult AddQSO(const ScoringContext& c, const TQSOData& QSO, const MultResult& Mults) {
  LogIoResult written = AppendLogRecord(c.LogFileName, QSO);
  if (!written) return written;
  CommitQSOInMemory(c, QSO, Mults);
  WriteStatLabels(c);
  return written;
}

void CommitQSOInMemory(const ScoringContext& c, const TQSOData& QSO, const MultResult& Mults) {
  c.LogQSOs.push_back(QSO);
  c.Scoring.LogIndex.Sync(c.LogQSOs);
  MarkQSOMults(c, QSO, Mults);
  AddToTotals(c, QSO, Mults.Flags);
  CountInGrid(c, QSO);
}

void ResetLogTotals(ScoringState& s) { ResetTotals(s); }

std::vector<std::size_t> RecalcLogTotals(const ScoringContext& c, MultRowFinder rows) {
  ScoringState& s = c.Scoring;
  TQSODataArr& log = c.LogQSOs;
  s.LogIndex.Rebuild(log);
  for (int k = 0; k < 3; ++k) s.MultIndex[k].Rebuild(s.Mults(k + 1));
  const bool derive = rows(c.CurrentContest.Name) != nullptr;
  std::vector<std::size_t> changed;
  // Rows see the contact before as they saw it live: the last counted one.
  std::optional<std::size_t> lastCounted;
  for (std::size_t i = 0; i < log.size(); ++i) {
    MultResult r;
    if (log[i].Points != -1) {
      if (derive) {
        TQSOData q = log[i];
        r = CheckNewMults(c, q, lastCounted ? &log[*lastCounted] : nullptr, rows);
        if (!(q == log[i])) {
          log[i] = std::move(q);
          changed.push_back(i);
        }
      } else {
        r = FindQSOMults(c, log[i]);
      }
    }
    MarkQSOMults(c, log[i], r);
    AddToTotals(c, log[i], r.Flags);
    if (log[i].Points != -1) lastCounted = i;
  }
  UpdateQSOStatGrid(c);
  WriteStatLabels(c);
  return changed;
}

void UpdateQSOStatGrid(const ScoringContext& c) {
  ContestStatModel& m = c.Scoring.Stat;
  m.QSOStat = {};
  m.QSOStatTotal = 0;
  for (const TQSOData& q : c.LogQSOs) CountInGrid(c, q);
}

int32_t CountDistinctCalls(const ScoringContext& c) {
  c.Scoring.LogIndex.Sync(c.LogQSOs);
  return static_cast<int32_t>(c.Scoring.LogIndex.DistinctCalls());
}

void WriteStatLabels(const ScoringContext& c) {
  ScoringState& s = c.Scoring;
  s.Stat.lblPoints = ShowTotal(c.CurrentContest, s.TotalPoints);
  s.Stat.lblMults = IntToStr(s.TotalMults);
  s.Stat.lblTotalQSO = IntToStr(static_cast<long long>(c.LogQSOs.size()));
  s.Stat.lblScore = ShowTotal(c.CurrentContest, CalcScore(c));
  s.Stat.DifCalls = IntToStr(CountDistinctCalls(c));
}

}  // namespace quorva
