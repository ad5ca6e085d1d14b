/*
 * Forms, for a call not yet logged, the multiplier entries it would count for. GetCallMults runs
 * the contest's derivation row, if there is one, and then the contest's row from Differences,
 * whose adjust function changes the MultForm the derivation built. Restricted names and repeats
 * are then refused, and each kind that applies is looked up in its multiplier list through that
 * list's name index. For contests in RecordPrefixRows, QSO.DXPrefix holds the country prefix only
 * while the derivation rule runs.
 */
#include "engine/call_mults.h"

#include <algorithm>
#include <array>
#include <string_view>
#include <utility>

#include "engine/contest_names.h"
#include "engine/domestic_list.h"
#include "engine/mult_forms.h"
#include "engine/mult_tours.h"
#include "engine/text_utils.h"

namespace quorva {
namespace {

using namespace std::string_view_literals;
using namespace rules;
using namespace mults;

// Names added for a growing list are cut to their first 10 characters (CpCopy from position 1) in
// GetCallMults.
constexpr std::size_t kMultNameCapacity = 10;

// Rows that count the prefix stored with a logged contact: a call being
// entered has none yet, so the prefix of its country stands in.
const std::vector<std::string_view>& RecordPrefixRows() {
  // Built once on first use; GetCallMults searches it linearly with std::find on every call.
  static const std::vector<std::string_view> names = {
      kCqWwDxCw, kCqWwDxSsb, kGacw, kCqRjRtty, kJidx, kJidxHfCw, kJidxPhone, kArrlDxCw, kArrlDxSsb,
      kCq160Cw,  kCq160Ssb,  kArrl10, kArrlRtty, kNaqpCw, kNaqpSsb, kNaqpRtty};
  return names;
}

// --- Where a name is formed otherwise than in the derivation ----------------------

// The entry window's exchange is not normalised yet: zones are padded here.
void PadZone(Input, const TQSOData&, MultForm& f) { f.kind[1].name = Pad(f.kind[1].name, 2); }
// An own station in JA or JD1/M gets the second kind's name padded to 2. Elsewhere the first
// kind's name is replaced by the received exchange padded to 2, whatever the derivation put there.
void PadJidx(Input in, const TQSOData& q, MultForm& f) {
  if (Own(in).Country == "JA" || Own(in).Country == "JD1/M")
    f.kind[1].name = Pad(f.kind[1].name, 2);
  else
    f.kind[0].name = Pad(q.RcvdExch, 2);
}
// Blank means empty after Trim, so a name of only spaces also counts for nothing;
// NothingForEmptyName below tests emptiness without trimming.
void NothingForBlankName(Input, const TQSOData&, MultForm& f) {
  if (Trim(f.kind[0].name).empty()) f.kind[0].applies = false;
}
void NothingForEmptyName(Input, const TQSOData&, MultForm& f) {
  if (f.kind[0].name.empty()) f.kind[0].applies = false;
}
// Drops an empty name as NothingForEmptyName does, and marks the first list growing, so an unknown
// name gets an entry of its own with no marks.
void NothingForEmptyNameGrowing(Input in, const TQSOData& q, MultForm& f) {
  NothingForEmptyName(in, q, f);
  f.kind[0].growing = true;
}
void NothingForEmptyExchange(Input, const TQSOData& q, MultForm& f) {
  if (q.RcvdExch.empty()) f.kind[0].applies = false;
}
void FixedList(Input, const TQSOData&, MultForm& f) { f.kind[0].growing = false; }
void ThreeElements(Input, const TQSOData&, MultForm& f) { f.kinds = 3; }
// The form shrinks to a single kind only when neither the own station nor the contact is in ON; if
// either side is in ON, the kinds the derivation set are kept.
void UbaOneOutsideBelgium(Input in, const TQSOData& q, MultForm& f) {
  if (Own(in).Country != "ON" && CountryPrefix(in, q) != "ON") f.kinds = 1;
}
void HelvetiaLettersOfEveryCall(Input in, const TQSOData& q, MultForm& f) {
  if (Own(in).Country == "HB") f.kind[1] = Fixed(ExtractLetters(q.RcvdExch));
}
void PaccLetters(Input in, const TQSOData& q, MultForm& f) {
  if (Own(in).Country != "PA") f.kind[0] = Fixed(ExtractLetters(q.RcvdExch));
}
void SpExchangeOfEveryCall(Input in, const TQSOData& q, MultForm& f) {
  if (Own(in).Country != "SP") f.kind[0] = Fixed(q.RcvdExch);
}
void WagLetterOfEveryCall(Input in, const TQSOData& q, MultForm& f) {
  if (Own(in).Country != "DL") f.kind[0] = Fixed(FirstLetterElseLast(q.RcvdExch));
}
// Inside the state the counties come first, then the states and provinces.
void MinnesotaInside(Input in, const TQSOData& q, MultForm& f) {
  // Acts only for an own station in K whose State, by its trailing letters, is a county key of the
  // contest's domestic list; otherwise the derivation's form stands. The first kind is the county,
  // when the contact is in K and its exchange letters are a county key; the second kind is the
  // same letters for contacts in K, VE, KH6 or KL.
  const TDomesticList& counties = in.c.DomesticList;
  if (Own(in).Country != "K" || !IsDomesticKey(counties, TrailingLetters(Own(in).State))) return;
  const std::string& p = CountryPrefix(in, q);
  std::string name = TrailingLetters(q.RcvdExch);
  const bool county = p == "K" && IsDomesticKey(counties, name);
  Kinds(f, {FixedIf(county, name), FixedIf(p == "K" || p == "VE" || p == "KH6" || p == "KL", name)});
}
// Only for an empty call: there is at least one kind, and its first name is the received exchange
// as typed.
void RdaEmptyCall(Input, const TQSOData& q, MultForm& f) {
  if (!q.Call.empty()) return;
  f.kinds = std::max(f.kinds, 1);
  f.kind[0] = Fixed(q.RcvdExch);
}
void Ua3rSprintR1(Input in, const TQSOData& q, MultForm& f) {
  if (Starts(CountryPrefix(in, q), "R1")) Kinds(f, {Fixed(DistrictNameOfCall(in, q.Call))});
}
void Ua4nEveryCall(Input, const TQSOData& q, MultForm& f) { Kinds(f, {Fixed(Head(q.RcvdExch, 2))}); }
// No derivation row: its contacts count nothing, but the country is shown.
void Darc10Country(Input in, const TQSOData& q, MultForm& f) { Kinds(f, {Fixed(CountryPrefix(in, q))}); }

using Adjust = void (*)(Input in, const TQSOData& QSO, MultForm& form);
struct CallMultsRow {
  ContestNames names;
  Adjust adjust;
};

// Rows are keyed by contest name, and Find returns the current contest's row or null. A contest
// with no derivation row, such as kDarc10, still gets a form through its row here.
const RuleIndex<CallMultsRow>& Differences() {
  static const std::vector<CallMultsRow> rows = {
      {{kCqWwDxCw, kCqWwDxSsb, kGacw}, PadZone},
      {{kJidx, kJidxHfCw, kJidxPhone}, PadJidx},
      {{kBlackSeaCup, kIaruHf, kNauryz, kRcc}, NothingForBlankName},
      {{kIota}, NothingForEmptyName},
      {{kRsgb160}, NothingForEmptyNameGrowing},
      {{kSezioni, kMia}, NothingForEmptyExchange},
      {{kUkrRttyChamp}, FixedList},
      {{kDlDxRtty}, ThreeElements},
      {{kUbaDxCw, kUbaDxSsb}, UbaOneOutsideBelgium},
      {{kHelvetia}, HelvetiaLettersOfEveryCall},
      {{kPacc}, PaccLetters},
      {{kSpDx}, SpExchangeOfEveryCall},
      {{kWag}, WagLetterOfEveryCall},
      {{kMinnesotaQp}, MinnesotaInside},
      {{kRda}, RdaEmptyCall},
      {{kUa3rSprint}, Ua3rSprintR1},
      {{kUa4n}, Ua4nEveryCall},
      {{kDarc10}, Darc10Country},
  };
  static const RuleIndex<CallMultsRow> index({std::span<const CallMultsRow>(rows)});
  return index;
}

}  // namespace

void GetCallMults(const ScoringContext& c, TQSOData& QSO, TMultArray& Mults, MultRowFinder rows) {
  Mults.clear();
  const std::string& name = c.CurrentContest.Name;
  const MultRow* row = rows(name);
  const CallMultsRow* difference = Differences().Find(name);
  // With neither row, Mults stays empty, which callers read as a contest without multipliers.
  if (!row && !difference) return;

  MultRuleInput in{c, LastCountedQSO(c.LogQSOs)};
  MultForm form;
  if (row) {
    const auto& prefixRows = RecordPrefixRows();
    const bool prefixFromCall = std::find(prefixRows.begin(), prefixRows.end(), name) != prefixRows.end();
    std::string stored;
    // std::exchange keeps the logged prefix and puts the country prefix in its place. The logged
    // prefix is put back after the rule, so the caller gets QSO.DXPrefix as it was.
    if (prefixFromCall) stored = std::exchange(QSO.DXPrefix, CountryPrefix(in, QSO));
    row->rule(in, QSO, form);
    if (prefixFromCall) QSO.DXPrefix = std::move(stored);
  }
  if (difference) difference->adjust(in, QSO, form);
  // This return comes before the resize, so Mults stays empty.
  if (form.keepText) return;
  // What the contest does not accept shows blank, and so does a repeat.
  RefuseRestricted(c, QSO, form);
  RefuseRepeat(c, QSO, kAfterWholeLog, form);

  // A kinds value outside 0..3 is clamped: a negative count gives no entries, more than three
  // gives three. New elements are default entries, which show as unknown.
  Mults.resize(static_cast<std::size_t>(std::clamp(form.kinds, 0, 3)));
  // With text set, the entries stay blank and no list lookup runs.
  if (form.text) return;
  // A contact that begins a tour would find these marks cleared.
  const uint8_t tour = TourSlots(in, QSO);
  ScoringState& s = c.Scoring;
  for (std::size_t k = 0; k < Mults.size(); ++k) {
    const KindForm& f = form.kind[k];
    if (!f.applies) continue;
    const TMultArray& list = s.Mults(static_cast<int>(k) + 1);
    // Kind k looks in list k+1 through its own name index, and only the first match is copied,
    // with all its band marks.
    const auto& found = s.MultIndex[k].Find(list, f.name);
    if (!found.empty())
      Mults[k] = list[found.front()];
    else if (f.growing)
      Mults[k].Name = CpCopy(f.name, 1, kMultNameCapacity);
    if (k == 0)
      for (int slot = 0; slot < 4; ++slot)
        if (tour & (1u << slot)) Mults[k].Bands[slot] = 0;
  }
}

}  // namespace quorva
