/*
 * Tells whether the current contest forbids a contact with Call because of the countries or
 * continents of the two stations. A table keyed by contest names holds one check per restricted
 * contest, and a name without a row gives kQSOValid. Each check compares the own station's
 * configured Country or Cont with the worked call's country prefix, or passes a list of continents
 * to the dupe rule check.
 */
#include "engine/contest_restriction.h"

#include "engine/contest_names.h"
#include "engine/domestic_list.h"
#include "engine/dupe_rules.h"
#include "engine/rule_table.h"
#include "engine/rule_text.h"

namespace quorva {
using namespace rules;

namespace {

// Holds references only; ContestRestriction builds it as a temporary for one check.
struct Input {
  const ScoringContext& c;
  const std::string& Call;
  std::string Worked() const { return c.Country(Call).Prefix; }
  const TStationCFG& own() const { return c.StationCFG; }
  // kQSOWrongContinent when the call's continent is not one of the words of conts.
  uint8_t Continents(std::string conts) const {
    return CheckDupeRule(c, 3, {Call, "", "", "", "", "", std::move(conts)}) ? kQSOWrongContinent : kQSOValid;
  }
};

using RestrictionFn = uint8_t (*)(const Input& in);
struct RestrictionRow {
  ContestNames names;
  RestrictionFn check;
};

bool OneOfKVe(std::string_view p) { return OneOf(p, {"K", "VE", "KL", "KP4"}); }
bool OkOm(std::string_view p) { return p == "OK" || p == "OM"; }
uint8_t WrongCountryIf(bool wrong) { return wrong ? kQSOWrongCountry : kQSOValid; }

// The kOkOmDx, kSpDx, kRsgb2128 and SAC rows reject a contact when both sides, or neither, are in
// the named country. In kSpDx, own SP with worked SP is wrong, and so is own DL with worked DL,
// while own DL with worked SP passes. kArrl160 and kWag reject only when neither side matches. For
// WAE, a European station must work outside Europe, and any other station must work Europe.
const std::vector<RestrictionRow>& Rows() {
  static const std::vector<RestrictionRow> rows = {
      {{kArrl160},
       [](const Input& in) { return WrongCountryIf(!OneOfKVe(in.own().Country) && !OneOfKVe(in.Worked())); }},
      // Only between the two republics and the rest of the world.
      {{kOkOmDx}, [](const Input& in) { return WrongCountryIf(OkOm(in.own().Country) == OkOm(in.Worked())); }},
      {{kSpDx}, [](const Input& in) { return WrongCountryIf((in.own().Country == "SP") == (in.Worked() == "SP")); }},
      {{kRsgb2128},
       [](const Input& in) { return WrongCountryIf(Starts(in.own().Country, "G") == Starts(in.Worked(), "G")); }},
      // The contest's domestic list holds the Scandinavian areas.
      {{kSacCw, kSacSsb},
       [](const Input& in) {
         const TDomesticList& areas = in.c.DomesticList;
         // The contact is valid only when exactly one side is in the list: own listed with worked
         // unlisted passes, and both listed fails.
         return WrongCountryIf(DomesticKeyExists(areas, in.Worked()) == DomesticKeyExists(areas, in.own().Country));
       }},
      {{kWag}, [](const Input& in) { return WrongCountryIf(in.own().Country != "DL" && in.Worked() != "DL"); }},
      {{kAllAsianCw, kAllAsianSsb},
       [](const Input& in) { return in.own().Cont == "AS" ? kQSOValid : in.Continents("AS"); }},
      {{kOceaniaCw, kOceaniaSsb},
       [](const Input& in) { return in.own().Cont == "OC" ? kQSOValid : in.Continents("OC"); }},
      {{kWaeCw, kWaeSsb}, [](const Input& in) { return in.Continents(in.own().Cont == "EU" ? "AS AF NA SA OC" : "EU"); }},
  };
  return rows;
}

}  // namespace

uint8_t ContestRestriction(const ScoringContext& c, const std::string& Call) {
  // Built once on the first call. The lambdas capture nothing, so they convert to the plain
  // function pointers that the table stores.
  static const RuleIndex<RestrictionRow> index({std::span<const RestrictionRow>(Rows())});
  const std::string& name = c.CurrentContest.Name;
  const RestrictionRow* row = index.Find(name.empty() ? kArrl160 : std::string_view(name));
  return row ? row->check(Input{c, Call}) : kQSOValid;
}

}  // namespace quorva
