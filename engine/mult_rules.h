#pragma once
// The multipliers a finished contact brings: for each multiplier kind of the
// contest a row forms the name the contact counts under; the common steps
// below look it up in the kind's list, decide whether it is new on the
// contact's band (in the row's mask slot), and compose the multiplier text.
// The result carries what the commit needs to mark the lists.
#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "engine/rule_table.h"
#include "engine/scoring_context.h"

namespace quorva {

// What the derivation leaves for the commit: the new-multiplier flags (1, 2, 4
// for kinds 1, 2, 3) and, per kind, the entry that is new (kNoMult: none;
// kMultToAppend: the name is new and the commit appends it under Name).
struct MultResult {
  uint8_t Flags = 0;
  std::array<int32_t, 3> Index{kNoMult, kNoMult, kNoMult};
  std::array<std::string, 3> Name;

  int32_t CurMult1Index() const { return Index[0]; }
  int32_t CurMult2Index() const { return Index[1]; }
  int32_t CurMult3Index() const { return Index[2]; }
  bool operator==(const MultResult&) const = default;
};

// How a row forms one kind for one contact.
struct KindForm {
  bool applies = false;  // false: the kind brings nothing ("-")
  std::string name;
  int slot = 0;          // mask slot that is tested
  bool growing = false;  // a name that no entry holds is new (the row's growing conditions hold)
};

// What a row gives for one contact.
struct MultForm {
  int kinds = 0;  // kinds of the row for this own station: words in the text
  std::array<KindForm, 3> kind;
  // The row stopped early and writes this text itself; nothing is counted.
  // kinds still tells GetCallMults how many blank entries to show.
  std::optional<std::string> text;
  // The contest has no multipliers: nothing is counted and MultString stays.
  bool keepText = false;
};

// Mask slot policies.
int ModeSlotOfTwo(const TContest& contest, const std::string& mode);
// 0, 1 or 2 for the contest's first three modes; -1 for any other mode.
int ModeSlotOfThree(const TContest& contest, const std::string& mode);

// What a row reads besides the contact.
struct MultRuleInput {
  MultRuleInput(const ScoringContext& context, const TQSOData* last) : c(context), lastLogged(last) {}

  const ScoringContext& c;
  // The last counted contact logged before this one (one deleted by a team
  // station is passed over, as a rescoring drops it), if any.
  const TQSOData* lastLogged;

  // The country of the contact's call (looked up once).
  const TCountry& Country(const TQSOData& q) const;

 private:
  mutable std::optional<TCountry> country_;
};

// A row may change the contact (one contest rewrites an exchange) and the
// lists (tour rules clear masks).
using MultRuleFn = void (*)(const MultRuleInput& in, TQSOData& QSO, MultForm& out);

struct MultRow {
  ContestNames names;
  MultRuleFn rule;
};

// The rule tables of the contest families, each in its own file.
std::span<const MultRow> WorldMultRows();
std::span<const MultRow> NationalMultRows();
std::span<const MultRow> NorthAmericanMultRows();
std::span<const MultRow> RegionalMultRows();

// The row of a contest; null when no table names it.
const MultRow* FindMultRow(std::string_view name);
// Where the derivation takes its rows from (FindMultRow unless a caller brings its own).
using MultRowFinder = const MultRow* (*)(std::string_view name);
const std::vector<std::string_view>& MultRowDuplicates();

// The last record of the log that a team station has not deleted; null when none.
const TQSOData* LastCountedQSO(const TQSODataArr& log);

// Where the contact stands in the log: it was logged after this many records
// (kAfterWholeLog: after all of them, as a contact being committed).
inline constexpr std::size_t kAfterWholeLog = static_cast<std::size_t>(-1);

// Derives the contact's multipliers under the selected contest: writes
// MultString and returns the flags and entries. lastLogged is the last counted
// contact logged before it (LastCountedQSO of the log when committing live).
MultResult CheckNewMults(const ScoringContext& c, TQSOData& QSO);
// formOut, when given, receives what the row formed. loggedAfter: the records
// of the log that came before the contact, for its log check.
MultResult CheckNewMults(const ScoringContext& c, TQSOData& QSO, const TQSOData* lastLogged,
                         MultRowFinder rows = FindMultRow, MultForm* formOut = nullptr,
                         std::size_t loggedAfter = kAfterWholeLog);

// A contact that the contest does not accept from this own station (wrong
// country or continent) brings no multiplier: every kind of the form is
// turned off, so its words are dashes.
void RefuseRestricted(const ScoringContext& c, const TQSOData& QSO, MultForm& form);
// Nor does a contact that the log check marks as a repeat of one of the first
// loggedAfter records: a committee drops it with whatever it would bring.
void RefuseRepeat(const ScoringContext& c, const TQSOData& QSO, std::size_t loggedAfter, MultForm& form);

// The common steps after a row formed the names: search, growing lists,
// flags, text. Also leaves the indexes in CurMult1Index .. CurMult3Index.
MultResult ApplyMultForm(const ScoringContext& c, TQSOData& QSO, const MultForm& form);

// One kind (0..2) of a formed contact against its list: the entry it is new
// on (kMultToAppend for a name to be added), none when it brings nothing.
struct KindResult {
  int32_t Index = kNoMult;
  std::string Name;
  std::string Word = "-";  // its word in the multiplier text
};
KindResult ApplyMultKind(const ScoringContext& c, int k, const KindForm& f, uint16_t bit);
// The multiplier text of the words, cut to the field.
std::string MultText(const std::vector<std::string>& words);

}  // namespace quorva
