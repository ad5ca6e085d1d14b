/*
 * Derives a contact's multipliers under the selected contest. CheckNewMults finds the contest's
 * row in an index built on first use from the rows here and the four family tables. It fills the
 * record's prefix and starts the tour, then lets the row fill a MultForm. Kinds of restricted or
 * repeated contacts are turned off. ApplyMultForm then looks each kind up through ApplyMultKind,
 * sets the flags and indexes, writes MultString and leaves the indexes in the CurMult fields of
 * the scoring state.
 */
#include "engine/mult_rules.h"

#include "engine/codepoints.h"
#include "engine/contest_names.h"
#include "engine/contest_restriction.h"
#include "engine/log_check.h"
#include "engine/mult_tours.h"
#include "engine/record_upkeep.h"

namespace quorva {

int ModeSlotOfTwo(const TContest& contest, const std::string& mode) {
  // The first mode gives slot 0; any other mode, or a contest without modes, gives 1.
  return !contest.Modes.empty() && mode == contest.Modes[0] ? 0 : 1;
}

int ModeSlotOfThree(const TContest& contest, const std::string& mode) {
  for (int i = 0; i < 3 && i < static_cast<int>(contest.Modes.size()); ++i)
    if (mode == contest.Modes[i]) return i;
  // Slot -1 makes ApplyMultKind treat the kind as bringing nothing.
  return -1;
}

const TCountry& MultRuleInput::Country(const TQSOData& q) const {
  // The first call looks the country up; later calls for the same input reuse it.
  if (!country_) country_ = c.Country(q.Call);
  return *country_;
}

namespace {

void NoMultipliers(const MultRuleInput&, TQSOData&, MultForm& out) { out.keepText = true; }

// Contests without multipliers.
const std::vector<MultRow>& OwnRows() {
  static const std::vector<MultRow> rows = {
      {{kAsiaChamp, kMakrothen, kCustomHf, kCustomHfDigi, kCustomVhf, kCustomVhfDigi, kOldNewYear, kQvjn, kR0Open,
        kRusYlOm, kVeviZozidi, kUa2Qp, kHurnalMemorial, kVhfFieldDay},
       NoMultipliers},
  };
  return rows;
}

const RuleIndex<MultRow>& Index() {
  // Function-local statics, so the index is built on the first lookup, once every table can be
  // reached.
  static const RuleIndex<MultRow> index({std::span<const MultRow>(OwnRows()), WorldMultRows(), NationalMultRows(),
                                         NorthAmericanMultRows(), RegionalMultRows()});
  return index;
}

constexpr std::size_t kMultStringCapacity = 10;

}  // namespace

void RefuseRestricted(const ScoringContext& c, const TQSOData& QSO, MultForm& form) {
  if (ContestRestriction(c, QSO.Call) == kQSOValid) return;
  // Only applies is cleared, so each kind's word becomes "-" while its name stays in the form.
  for (KindForm& k : form.kind) k.applies = false;
}

void RefuseRepeat(const ScoringContext& c, const TQSOData& QSO, std::size_t loggedAfter, MultForm& form) {
  if (!LoggedAsRepeat(c, QSO, loggedAfter)) return;
  for (KindForm& k : form.kind) k.applies = false;
}

const MultRow* FindMultRow(std::string_view name) { return Index().Find(name); }
const std::vector<std::string_view>& MultRowDuplicates() { return Index().Duplicates(); }

KindResult ApplyMultKind(const ScoringContext& c, int k, const KindForm& f, uint16_t bit) {
  KindResult r;
  // Only slots 0 to 3 are tested; -1 from ModeSlotOfThree ends here with Index kNoMult and the
  // word "-".
  if (!f.applies || f.slot < 0 || f.slot >= 4) return r;
  ScoringState& s = c.Scoring;
  const TMultArray& list = s.Mults(k + 1);
  const auto& found = s.MultIndex[k].Find(list, f.name);
  for (uint32_t i : found) {
    // The first entry holding the name whose mask in this slot lacks the band's bit is new; if
    // every such entry has it, nothing is new.
    if ((list[i].Bands[f.slot] & bit) == 0) {
      r.Index = static_cast<int32_t>(i);
      r.Name = list[i].Name;
      r.Word = list[i].Name;
      break;
    }
  }
  // An empty name is never a multiplier of its own.
  if (r.Index == kNoMult && found.empty() && f.growing && !f.name.empty()) {
    r.Index = kMultToAppend;
    r.Name = f.name;
    r.Word = f.name;
  }
  return r;
}

MultResult ApplyMultForm(const ScoringContext& c, TQSOData& QSO, const MultForm& form) {
  MultResult r;
  ScoringState& s = c.Scoring;
  // Cleared before the early returns, so a kept or row-written text leaves no stale indexes.
  s.CurMult1Index = s.CurMult2Index = s.CurMult3Index = kNoMult;
  if (form.keepText) return r;
  if (form.text) {
    QSO.MultString = CpCopy(*form.text, 1, kMultStringCapacity);
    return r;
  }
  const uint16_t bit = BandBit(ContestBandIndex(c.CurrentContest, QSO.Band));
  std::string text;
  // At most three kinds are read, whatever the row set.
  const int kinds = std::min(form.kinds, 3);
  for (int k = 0; k < kinds; ++k) {
    KindResult kr = ApplyMultKind(c, k, form.kind[k], bit);
    r.Index[k] = kr.Index;
    r.Name[k] = std::move(kr.Name);
    // Kind 0 sets 1, kind 1 sets 2, kind 2 sets 4: a new second kind alone gives Flags 2.
    if (r.Index[k] != kNoMult) r.Flags |= static_cast<uint8_t>(1u << k);
    // The words are joined by one blank, with "-" for a kind that brings nothing: "DL -".
    if (k > 0) text += ' ';
    text += kr.Word;
  }
  QSO.MultString = CpCopy(text, 1, kMultStringCapacity);
  s.CurMult1Index = r.Index[0];
  s.CurMult2Index = r.Index[1];
  s.CurMult3Index = r.Index[2];
  return r;
}

std::string MultText(const std::vector<std::string>& words) {
  std::string text;
  for (std::size_t k = 0; k < words.size(); ++k) {
    if (k > 0) text += ' ';
    text += words[k];
  }
  return CpCopy(text, 1, kMultStringCapacity);
}

MultResult CheckNewMults(const ScoringContext& c, TQSOData& QSO, const TQSOData* lastLogged, MultRowFinder rows,
                         MultForm* formOut, std::size_t loggedAfter) {
  const MultRow* row = rows(c.CurrentContest.Name);
  if (!row) {
    // No row: the indexes are reset, an empty result is returned, and MultString stays as it was.
    c.Scoring.CurMult1Index = c.Scoring.CurMult2Index = c.Scoring.CurMult3Index = kNoMult;
    return {};
  }
  // The rules read the record's prefix: one without it has it from its call.
  FillRecordPrefix(c, QSO);
  MultRuleInput in{c, lastLogged};
  StartTour(c, TourSlots(in, QSO));
  MultForm form;
  row->rule(in, QSO, form);
  // The refusals come after the row, so they override whatever it formed, and before the lookup,
  // which then sees them.
  RefuseRestricted(c, QSO, form);
  RefuseRepeat(c, QSO, loggedAfter, form);
  MultResult r = ApplyMultForm(c, QSO, form);
  // The form is moved out only after ApplyMultForm has read it.
  if (formOut) *formOut = std::move(form);
  return r;
}

const TQSOData* LastCountedQSO(const TQSODataArr& log) {
  // Counting down with i-- > 0 returns null for an empty log; a record with Points -1 is passed
  // over.
  for (std::size_t i = log.size(); i-- > 0;)
    if (log[i].Points != -1) return &log[i];
  return nullptr;
}

MultResult CheckNewMults(const ScoringContext& c, TQSOData& QSO) {
  return CheckNewMults(c, QSO, LastCountedQSO(c.LogQSOs));
}

}  // namespace quorva
