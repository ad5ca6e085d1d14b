/*
 * Keeps a contest's score in memory: the point sums, the weighted multiplier counts, the
 * band-by-mode grid, and the band marks on the entries of the three multiplier lists. A new
 * contact is appended to the file by AddQSO and then committed in memory (index, marks, totals,
 * grid). A full rebuild runs through LogTotalsRecount, which re-derives each record in log order
 * and collects the records it rewrote. An edit goes through UpdateTotalsForEdit, which removes the
 * old record and re-derives only the multiplier groups it left or joined. Which slots and band
 * bits a contact marks comes from a table of per-contest rows.
 */
#include "engine/log_totals.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <optional>
#include <set>

#include "engine/claimed_score.h"
#include "engine/codepoints.h"
#include "engine/log_recount.h"
#include "engine/contest_names.h"
#include "engine/mult_tours.h"
#include "engine/qso_points.h"
#include "engine/record_upkeep.h"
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

  // Gives kind (1..3)'s entry for this contact, or null when the contact's flag bit for that kind
  // is clear or its index lies outside the list.
  TMultData* E(int kind) const {
    if ((r.Flags & (1u << (kind - 1))) == 0) return nullptr;
    int32_t i = r.Index[kind - 1];
    TMultArray& list = c.Scoring.Mults(kind);
    if (i < 0 || static_cast<std::size_t>(i) >= list.size()) return nullptr;
    return &list[static_cast<std::size_t>(i)];
  }
  // Slots outside 0..3 are skipped, so a rule that passes -1 from ModeSlot3 for a mode the contest
  // lacks marks nothing.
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
  // A contest without modes compares against an empty string, so only a contact with an empty mode
  // gets slot 0.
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
  // m.bit is the contact's own band bit, while kAllBandsMask marks every band at once, so such an
  // entry counts once whatever the band. The slots are the entry's four band masks, and some rows
  // choose the slot by mode. The contests of the last row are found by MarkIndex but mark nothing.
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
         // Only the contest's first two modes mark; a third or unknown mode leaves both entries
         // untouched.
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
         // When CallChars34 of the own call is one of the listed codes, both kinds get the band
         // bit in slots 0 and 1; otherwise kind 1 gets every band.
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
         // Kind 2 is marked only when the own station's country is JA or JD1/M.
         if (m.own().Country == "JA" || m.own().Country == "JD1/M") m.Or(2, {0}, m.bit);
       }},
      {{kAsiaChamp, kVeviZozidi, kCustomHf, kCustomHfDigi, kCustomVhf, kCustomVhfDigi, kOldNewYear, kQvjn, kR0Open,
        kRusYlOm, kHurnalMemorial, kVhfFieldDay},
       [](const Marker&) {}},
  };
  return rows;
}

// Built once from MarkRows. Find gives null for a contest that is in no row.
const RuleIndex<MarkRow>& MarkIndex() {
  static const RuleIndex<MarkRow> index({std::span<const MarkRow>(MarkRows())});
  return index;
}

// A contest without a name is marked by the row that holds kArrl160.
std::string ContestNameOrDefault(const TContest& contest) {
  return contest.Name.empty() ? std::string(kArrl160) : contest.Name;
}

// Hundredths are shown with two decimals, right-aligned to ten characters, so 12345 becomes "
// 123.45". Other contests show the plain integer.
std::string ShowTotal(const TContest& contest, int64_t v) {
  if (!PointsInHundredths(contest.Name)) return IntToStr(v);
  std::string text = FormatFixed(v / 100.0, 2);
  return text.size() < 10 ? std::string(10 - text.size(), ' ') + text : text;
}

// Steps 3 and 4 of the commit: the point sums and the multiplier counts.
void AddToTotals(const ScoringContext& c, const TQSOData& q, uint8_t flags) {
  // A record whose Points is -1 adds no points, but its flags still go to MultIncrements.
  // TotalMults is summed anew from the three counts each time.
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

// Passing n = -1 takes a contact back out. The grid holds 3 modes by 16 bands.
void CountInGrid(const ScoringContext& c, const TQSOData& q, int32_t n = 1) {
  ContestStatModel& m = c.Scoring.Stat;
  int32_t row = ContestModeIndex(c.CurrentContest, q.Mode);
  int32_t col = ContestBandIndex(c.CurrentContest, q.Band);
  // Contacts of a band or mode the contest lacks count only in the total.
  if (row >= 0 && row < 3 && col >= 0 && col < 16) m.QSOStat[row][col] += n;
  m.QSOStatTotal += n;
}

// Marks of kind (0..2) never reach beyond the contact's own band, whatever
// its band and mode: tried on a scratch entry.
bool MarksStayOnBand(const ScoringContext& c, int kind) {
  // Runs the contest's row on a scratch state, with every flag set, for each mode and band. The
  // answer is false at the first band where the tested kind's entry holds a bit other than that
  // band's own, so a row using kAllBandsMask fails at once. A contest with no row, or with no
  // bands, answers true.
  const MarkRow* row = MarkIndex().Find(ContestNameOrDefault(c.CurrentContest));
  if (!row) return true;
  ScoringState scratch;
  // r.Index below points every kind at position 0, so each scratch list needs that entry.
  for (int k = 1; k <= 3; ++k) scratch.Mults(k).push_back(TMultData{"", {}});
  // The probe shares everything but the scoring state, so the real lists are never marked.
  const ScoringContext probe{c.CurrentContest, scratch,      c.LogQSOs,  c.Countries, c.AltCountries,
                             c.DomesticList,   c.StationCFG, c.PrevQSOs, c.LogFileName};
  MultResult r;
  r.Flags = 0b111;
  r.Index = {0, 0, 0};
  std::vector<std::string> modes = c.CurrentContest.Modes;
  // A contest without modes is tried once, with an empty mode.
  if (modes.empty()) modes.emplace_back();
  for (const std::string& mode : modes)
    for (const std::string& band : c.CurrentContest.Bands) {
      ClearMultBands(scratch);
      TQSOData q;
      q.Mode = mode;
      q.Band = band;
      const uint16_t bit = BandBit(ContestBandIndex(c.CurrentContest, band));
      const Marker m{probe, q, r, bit};
      row->mark(m);
      for (uint16_t v : scratch.Mults(kind + 1)[0].Bands)
        if (v & ~bit) return false;
    }
  return true;
}

// A stored MultString of this many code points may have been cut short; FindQSOMults then matches
// its last word as a prefix.
constexpr std::size_t kMultStringCapacity = 10;

// What the groups keep of a derived contact. The words of the kinds come
// from mults: the rebuild's own flags.
GroupedContact Grouped(const ScoringContext& c, const TQSOData& q, const MultForm& form, const MultResult& mults,
                       bool counted) {
  // Only a counted contact whose form neither keeps its text nor gives one gets kinds. Kinds are
  // clamped to 0..3, a kind applies only with a slot in 0..3, and an unflagged kind carries the
  // word "-", which FindQSOMults reads as no multiplier.
  GroupedContact g;
  g.counted = counted;
  g.bit = BandBit(ContestBandIndex(c.CurrentContest, q.Band));
  if (!counted || form.keepText || form.text) return g;
  g.kinds = std::clamp(form.kinds, 0, 3);
  for (int k = 0; k < g.kinds; ++k) {
    const KindForm& f = form.kind[static_cast<std::size_t>(k)];
    GroupedKind& gk = g.kind[static_cast<std::size_t>(k)];
    gk.applies = f.applies && f.slot >= 0 && f.slot < 4;
    gk.name = f.name;
    gk.slot = f.slot;
    gk.growing = f.growing;
    gk.flagged = (mults.Flags >> k) & 1;
    gk.word = gk.flagged ? mults.Name[static_cast<std::size_t>(k)] : "-";
  }
  return g;
}

bool Groupable(const ScoringContext& c, MultRowFinder rows) {
  return rows(c.CurrentContest.Name) != nullptr && !ContestHasTours(c.CurrentContest.Name);
}

// Inverse of AddToTotals. The flags must be the ones the record was added with, or the counts
// drift.
void TakeFromTotals(const ScoringContext& c, const TQSOData& q, uint8_t flags) {
  ScoringState& s = c.Scoring;
  if (q.Points != -1) {
    s.TotalPoints -= q.Points + q.ExtraPoints + q.BonusPoints;
    s.BasePointsTotal -= q.Points;
    s.ExtraPointsTotal -= q.ExtraPoints;
    s.BonusPointsTotal -= q.BonusPoints;
  }
  auto inc = MultIncrements(c, q, flags);
  for (int k = 0; k < 3; ++k) s.MultCounts[k] -= inc[k];
  s.TotalMults = s.MultCounts[0] + s.MultCounts[1] + s.MultCounts[2];
}

}  // namespace

// Gives one per flagged kind, then weights kind 1 for some contests. In the WAE contests it counts
// 4 on 80m, 3 on 40m, 2 on 20m, 15m and 10m, and 1 elsewhere. In kR0Champ it counts 100, or
// lround(150) = 150 when the own State is 1 or 2 and the received exchange starts with 6 or 7, or
// the reverse.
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

// Kinds left as kMultToAppend get their entry now, and the result is pointed at it so that the
// row's E finds it. This happens even when the contest has no marking row.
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

// For contests without a derivation row, the multipliers are read back from the stored text: word
// k names kind k's entry, the last entry of that name wins, and an unknown name is appended with
// no marks. Suppose a 10-code-point text has a second and last word, ABCDEFG, that no entry holds.
// The latest entry whose name starts with ABCDEFG is taken.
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
  // The file comes first, and a failed append leaves memory untouched. A write refused because the
  // file changed keeps ok true, so the contact is still committed in memory.
  LogIoResult written = AppendLogRecord(c.LogFileName, QSO);
  if (!written) return written;
  CommitQSOInMemory(c, QSO, Mults);
  WriteStatLabels(c);
  return written;
}

void CommitQSOInMemory(const ScoringContext& c, const TQSOData& QSO, const MultResult& Mults) {
  // The index Sync just after push_back takes in only the new record. MarkQSOMults then appends
  // any pending entries before AddToTotals counts the flags.
  c.LogQSOs.push_back(QSO);
  c.Scoring.LogIndex.Sync(c.LogQSOs);
  MarkQSOMults(c, QSO, Mults);
  AddToTotals(c, QSO, Mults.Flags);
  CountInGrid(c, QSO);
}

void ResetLogTotals(ScoringState& s) { ResetTotals(s); }

LogTotalsRecount::LogTotalsRecount(const ScoringContext& c, MultRowFinder rows, bool indexCurrent)
    : c_(c), rows_(rows), derive_(rows(c.CurrentContest.Name) != nullptr) {
  ScoringState& s = c.Scoring;
  if (indexCurrent)
    s.LogIndex.Sync(c.LogQSOs);
  else
    s.LogIndex.Rebuild(c.LogQSOs);
  for (int k = 0; k < 3; ++k) s.MultIndex[k].Rebuild(s.Mults(k + 1));
  grouped_ = Groupable(c, rows);
  if (grouped_) {
    bool bandLocal[3];
    for (int k = 0; k < 3; ++k) bandLocal[k] = MarksStayOnBand(c, k);
    s.MultGroups.Start(c.CurrentContest.Name, c.StationCFG.Call, bandLocal);
  } else {
    s.MultGroups.Clear();
  }
}

// Handles records from next_ on, at most n per call, and answers false while any remain, so the
// caller's event loop runs between calls. Derivation works on a copy and stores it only when it
// differs. An uncounted record gets an empty result, which adds nothing to the totals.
bool LogTotalsRecount::Step(std::size_t n) {
  TQSODataArr& log = c_.LogQSOs;
  ScoringState& s = c_.Scoring;
  // Rows see the contact before as they saw it live: the last counted one.
  for (; next_ < log.size() && n > 0; ++next_, --n) {
    const std::size_t i = next_;
    MultResult r;
    // The prefix first: the points and the multipliers are derived from it.
    const bool prefixed = FillRecordPrefix(c_, log[i]);
    // A record whose prefix or points were repaired enters changed_ once, below, and not at the
    // derivation step.
    const bool repaired = RepairDamagedPoints(c_, log[i]) || prefixed;
    if (log[i].Points != -1) {
      if (derive_) {
        TQSOData q = log[i];
        MultForm form;
        // lastCounted_ moves only on counted records, so the row sees the previous counted contact
        // and skips any uncounted one in between.
        r = CheckNewMults(c_, q, lastCounted_ ? &log[*lastCounted_] : nullptr, rows_, &form, i);
        if (!(q == log[i])) {
          log[i] = std::move(q);
          if (!repaired) changed_.push_back(i);
        }
        if (grouped_) s.MultGroups.Set(i, Grouped(c_, log[i], form, r, true));
      } else {
        r = FindQSOMults(c_, log[i]);
      }
    }
    if (repaired) changed_.push_back(i);
    if (grouped_ && log[i].Points == -1) s.MultGroups.Set(i, Grouped(c_, log[i], {}, {}, false));
    MarkQSOMults(c_, log[i], r);
    AddToTotals(c_, log[i], r.Flags);
    if (log[i].Points != -1) lastCounted_ = i;
  }
  // The grid is rebuilt over the whole log, and the labels are written, only after the last record
  // is in.
  if (next_ < log.size()) return false;
  UpdateQSOStatGrid(c_);
  WriteStatLabels(c_);
  return true;
}

std::vector<std::size_t> RecalcLogTotals(const ScoringContext& c, MultRowFinder rows) {
  // All in one step, with the same preconditions as LogTotalsRecount.
  LogTotalsRecount recount(c, rows);
  recount.Step(c.LogQSOs.size());
  return recount.Changed();
}

// Records the last committed contact in the groups, so that a later edit can re-derive it. In the
// cases below the groups are cleared instead.
void NoteCommittedMults(const ScoringContext& c, const MultForm& form, const MultResult& mults) {
  MultGroupIndex& groups = c.Scoring.MultGroups;
  const std::size_t at = c.LogQSOs.size() - 1;
  // A deleted contact committed with its multipliers is not what a rebuild makes of it.
  if (c.LogQSOs.empty() || c.LogQSOs[at].Points == -1 ||
      !groups.Covers(at, c.CurrentContest.Name, c.StationCFG.Call)) {
    groups.Clear();
    return;
  }
  groups.Set(at, Grouped(c, c.LogQSOs[at], form, mults, true));
}

namespace {

// One record of the log (it held old) taken out of the totals and counted
// again; the records it changes keep what they held before in originals.
void UpdateOneForEdit(const ScoringContext& c, std::size_t at, const TQSOData& old,
                      std::map<std::size_t, TQSOData>& originals, MultRowFinder rows) {
  ScoringState& s = c.Scoring;
  TQSODataArr& log = c.LogQSOs;
  MultGroupIndex& groups = s.MultGroups;
  // Points no contest gives are scored again; the record counts as changed.
  originals.try_emplace(at, log[at]);
  FillRecordPrefix(c, log[at]);
  RepairDamagedPoints(c, log[at]);
  const TQSOData stored = log[at];
  // It is the group entry's flags, not old's text, that say what the old record added to
  // MultCounts.
  const GroupedContact before = groups.At(at);

  // The old record leaves the totals and the grid.
  uint8_t oldFlags = 0;
  for (int k = 0; k < 3; ++k)
    if (before.kind[static_cast<std::size_t>(k)].flagged) oldFlags |= static_cast<uint8_t>(1u << k);
  TakeFromTotals(c, old, oldFlags);
  CountInGrid(c, old, -1);

  // The new one is formed as the rebuild forms it (a row may rewrite it);
  // whether it is new on anything is left to its groups below.
  const bool counted = log[at].Points != -1;
  GroupedContact now;
  if (counted) {
    TQSOData q = log[at];
    MultForm form;
    CheckNewMults(c, q, nullptr, rows, &form, at);
    if (form.keepText) q.MultString = stored.MultString;
    log[at] = std::move(q);
    now = Grouped(c, log[at], form, {}, true);
  } else {
    now = Grouped(c, log[at], {}, {}, false);
  }
  groups.Set(at, now);
  // Added with no flags: its multiplier count is settled by flag() in the group walk below.
  AddToTotals(c, log[at], 0);
  CountInGrid(c, log[at]);

  // Groups of both the old and the new form are redone, because a changed band or name moves the
  // contact from one group to another.
  std::set<MultGroupIndex::Key> keys;
  for (const GroupedContact* g : {&before, static_cast<const GroupedContact*>(&now)})
    if (g->counted)
      for (int k = 0; k < g->kinds; ++k)
        if (g->kind[static_cast<std::size_t>(k)].applies) keys.insert(groups.KeyOf(k, *g));

  std::set<std::size_t> touched;
  if (now.kinds > 0) touched.insert(at);
  for (const MultGroupIndex::Key& key : keys) {
    const int k = std::get<0>(key);
    const std::size_t kk = static_cast<std::size_t>(k);
    const std::string& name = std::get<1>(key);
    const MultGroupIndex::Group& group = groups.Members(key);
    TMultArray& list = s.Mults(k + 1);
    // The group's entries lose their marks: only its members made them.
    {
      // The positions are copied, because marking in derive can append to the list and rebuild its
      // index.
      const std::vector<uint32_t> entries = s.MultIndex[kk].Find(list, name);
      for (uint32_t e : entries)
        for (uint16_t& v : list[e].Bands)
          v = groups.BandLocal(k) ? static_cast<uint16_t>(v & ~std::get<2>(key)) : uint16_t{0};
    }
    // Re-applies kind k for member j from its stored form and band. It marks the entry it lands
    // on, keeps the word for the MultString, and answers whether the member brings the multiplier.
    const auto derive = [&](uint32_t j) {
      GroupedContact& g = groups.Mutable(j);
      GroupedKind& gk = g.kind[kk];
      KindResult found = ApplyMultKind(c, k, KindForm{gk.applies, gk.name, gk.slot, gk.growing}, g.bit);
      MultResult r;
      if (found.Index != kNoMult) {
        r.Flags = static_cast<uint8_t>(1u << k);
        r.Index[kk] = found.Index;
        r.Name[kk] = found.Name;
      }
      MarkQSOMults(c, log[j], r);
      gk.word = found.Word;
      return r.Flags != 0;
    };
    // No member can be new any more: every entry of the name holds every
    // bit in every slot the members read.
    const auto saturated = [&] {
      if (group.bandless) return false;
      const std::vector<uint32_t>& entries = s.MultIndex[kk].Find(list, name);
      // A name no entry holds is new only where it may be added.
      if (entries.empty()) return !group.growing || name.empty();
      for (uint32_t e : entries)
        for (int slot = 0; slot < 4; ++slot)
          if ((group.slotMask >> slot & 1) && (list[e].Bands[static_cast<std::size_t>(slot)] & group.bits) != group.bits)
            return false;
      return true;
    };
    // Only a change of flag moves MultCounts, by the weighted increment; a WAE 80m member that
    // stops being new takes 4 off kind 1.
    const auto flag = [&](uint32_t j, bool now) {
      GroupedKind& gk = groups.Mutable(j).kind[kk];
      if (gk.flagged == now) return;
      gk.flagged = now;
      if (!now) gk.word = "-";
      s.MultCounts[kk] += (now ? 1 : -1) * MultIncrements(c, log[j], 1u << k)[kk];
      groups.SetFlag(key, j, now);
    };
    // The members before the edited contact come out as they did; of them
    // only those that brought the multiplier marked anything.
    const auto flaggedFrom = [&](uint32_t j) {
      return std::lower_bound(group.flagged.begin(), group.flagged.end(), j);
    };
    const std::vector<uint32_t> earlier(group.flagged.begin(), flaggedFrom(static_cast<uint32_t>(at)));
    for (uint32_t j : earlier) derive(j);
    // From the edited contact on, each is derived again until none can be
    // new; those after that point that were new are not any more.
    std::optional<uint32_t> stop;
    // Flags change below, members do not: positions into them hold.
    for (auto it = std::lower_bound(group.members.begin(), group.members.end(), static_cast<uint32_t>(at));
         it != group.members.end(); ++it) {
      // Past saturation no member can be new, so the walk stops rather than deriving the rest of
      // the group.
      if (saturated()) {
        stop = *it;
        break;
      }
      flag(*it, derive(*it));
      touched.insert(*it);
    }
    if (stop) {
      // Members from the stop on that were flagged lose both the flag and its increment.
      const std::vector<uint32_t> later(flaggedFrom(*stop), group.flagged.end());
      for (uint32_t j : later) {
        flag(j, false);
        touched.insert(j);
      }
    }
  }
  s.TotalMults = s.MultCounts[0] + s.MultCounts[1] + s.MultCounts[2];

  // Each touched record's MultString is rebuilt from its kinds' words. An unchanged text is
  // skipped, so originals only gains real changes.
  for (std::size_t j : touched) {
    const GroupedContact& g = groups.At(j);
    std::vector<std::string> words;
    for (int k = 0; k < g.kinds; ++k) words.push_back(g.kind[static_cast<std::size_t>(k)].word);
    std::string text = MultText(words);
    if (text == log[j].MultString) continue;
    originals.try_emplace(j, log[j]);
    log[j].MultString = std::move(text);
  }
}

// The later counted records with the old or the new call of an edited
// record: whether the log check calls them repeats can follow the edit.
std::vector<std::size_t> LaterRepeatCandidates(const ScoringContext& c, std::size_t at, const TQSOData& old) {
  // Gives nothing when call, band, mode, time and counted state are all unchanged, since no later
  // repeat can then move. Otherwise it gives the later counted records with either call, each
  // index hit checked against the log, sorted and without duplicates, because the old and new call
  // may be equal.
  std::vector<std::size_t> later;
  const TQSOData& now = c.LogQSOs[at];
  if (now.Call == old.Call && now.Band == old.Band && now.Mode == old.Mode && now.QSOTime == old.QSOTime &&
      (now.Points == -1) == (old.Points == -1))
    return later;
  LogCallIndex& index = c.Scoring.LogIndex;
  index.Sync(c.LogQSOs);
  for (const std::string* call : {&old.Call, &now.Call})
    for (uint32_t j : index.Find(*call))
      if (j > at && j < c.LogQSOs.size() && c.LogQSOs[j].Call == *call && c.LogQSOs[j].Points != -1)
        later.push_back(j);
  std::sort(later.begin(), later.end());
  later.erase(std::unique(later.begin(), later.end()), later.end());
  return later;
}

}  // namespace

// Answers false, changing nothing, when at is outside the log, the contest cannot be grouped, or
// the groups do not cover the whole log. The candidates come from the record as edited, before its
// re-derivation. changed receives, in position order, each record that now differs from its state
// before this call.
bool UpdateTotalsForEdit(const ScoringContext& c, std::size_t at, const TQSOData& old,
                         std::vector<std::size_t>& changed, MultRowFinder rows) {
  TQSODataArr& log = c.LogQSOs;
  if (at >= log.size() || !Groupable(c, rows) ||
      !c.Scoring.MultGroups.Covers(log.size(), c.CurrentContest.Name, c.StationCFG.Call))
    return false;
  const std::vector<std::size_t> later = LaterRepeatCandidates(c, at, old);
  std::map<std::size_t, TQSOData> originals;
  UpdateOneForEdit(c, at, old, originals, rows);
  // A contact that becomes or stops being a repeat brings its multipliers
  // anew: each is counted again as if it had been edited too.
  for (std::size_t j : later) {
    const TQSOData same = log[j];
    UpdateOneForEdit(c, j, same, originals, rows);
  }
  for (const auto& [j, was] : originals)
    if (!(log[j] == was)) changed.push_back(j);
  WriteStatLabels(c);
  return true;
}

// Counts every record, counted or not; contacts outside the contest's bands or modes reach only
// the total.
void UpdateQSOStatGrid(const ScoringContext& c) {
  ContestStatModel& m = c.Scoring.Stat;
  m.QSOStat = {};
  m.QSOStatTotal = 0;
  for (const TQSOData& q : c.LogQSOs) CountInGrid(c, q);
}

// Counts calls with letter case folded, and includes uncounted records.
int32_t CountDistinctCalls(const ScoringContext& c) {
  c.Scoring.LogIndex.Sync(c.LogQSOs);
  return static_cast<int32_t>(c.Scoring.LogIndex.DistinctCalls());
}

// A folded call counts once when at least one of its records is counted, so an uncounted "dl1abc"
// and a counted "DL1ABC" make one.
int32_t CountDistinctCountedCalls(const ScoringContext& c) {
  LogCallIndex& index = c.Scoring.LogIndex;
  index.Sync(c.LogQSOs);
  std::set<std::string> folded;
  index.ForEachCall([&](const std::string& call) {
    for (uint32_t i : index.Find(call))
      if (i < c.LogQSOs.size() && c.LogQSOs[i].Call == call && c.LogQSOs[i].Points != -1) {
        folded.insert(FoldCallCase(call));
        return;
      }
  });
  return static_cast<int32_t>(folded.size());
}

void WriteStatLabels(const ScoringContext& c) {
  ScoringState& s = c.Scoring;
  s.Stat.lblPoints = ShowTotal(c.CurrentContest, s.TotalPoints);
  s.Stat.lblMults = IntToStr(s.TotalMults);
  s.Stat.lblTotalQSO = IntToStr(static_cast<long long>(c.LogQSOs.size()));
  s.Stat.lblScore = ShowTotal(c.CurrentContest, CalcScore(c));
  s.Stat.DifCalls = IntToStr(ShownDistinctCalls(c));
}

}  // namespace quorva
