// North American QSO parties and the Canadian winter contest. A state party
// loads the state's counties; a station inside the state works the US states
// and Canadian provinces, every other station the counties.
#include <algorithm>

#include "contests/builtin_tables.h"
#include "contests/catalogue.h"
#include "contests/list_recipes.h"
#include "engine/codepoints.h"
#include "engine/contest_names.h"
#include "engine/rule_text.h"

namespace quorva {
namespace {

// Name, Cabrillo name, format, modes, bands, WAE, kinds, tours, serial.
const ContestFields kFields[] = {
    {kFloridaQp, "Florida QSO Par", 1, "CW SSB", "40m 20m 15m 10m", 1, 1, 0, 0},
    {kGeorgiaQp, "Georgia QSO Par", 1, "CW SSB", "HF5", 1, 1, 0, 0},
    {kMichiganQp, "Michigan QSO Pa", 1, "CW SSB", "HF5", 1, 1, 0, 0},
    {kMinnesotaQp, "Minnesota QSO P", 1, "CW SSB RTTY", "HF6", 1, 1, 0, 0},
    {kNaqpCw, "NAQP-CW", 1, "CW", "HF6", 1, 2, 0, 0},
    {kNaqpSsb, "NAQP-SSB", 1, "SSB", "HF6", 1, 2, 0, 0},
    {kNaqpRtty, "NAQP-RTTY", 1, "RTTY", "HF5", 1, 2, 0, 0},
    {kOhioQp, "Ohio QSO Party", 1, "CW SSB", "40m 20m 15m 10m", 1, 1, 0, 0},
    {kRacWinter, "RAC Canada Wint", 1, "CW SSB", "160m 80m 40m 20m 15m 10m 6m 2m", 1, 1, 0, 0},
};

// Looks up the station's State among the keys of c.Setup.DomesticList, so the county file must
// already be loaded; each caller here runs LoadDomestic first.
bool InState(DefinitionContext& c) { return IsDomesticKey(c.Setup.DomesticList, c.Station().State); }

// The counties as list 1; inside the state the states and provinces as list 2.
void CountiesThenStates(DefinitionContext& c, bool inState, const NameList& states, std::string_view counties) {
  // Works on the contest from c.Contest(), so callers run Create and LoadDomestic before it. Kind
  // 1 always gets the loaded list's keys.
  TContest& contest = c.Contest();
  c.SetMults(1, DomesticKeysRecipe(c.Setup.DomesticList));
  if (inState) {
    // Only an in-state station gets a second kind holding the states, with the counties name
    // listed first.
    contest.MultCount = 2;
    c.SetMults(2, states);
    c.SetMultNames({counties, "US/Canada states"});
  } else {
    c.SetMultNames({counties});
  }
}

}  // namespace

std::span<const ContestFields> QsoPartyFields() { return kFields; }

bool SetupFloridaQP(DefinitionContext& c, const DefinitionArg&) {
  TContest& contest = c.Create(kFloridaQp);
  const TDomesticList& counties = c.LoadDomestic("florida.cty");
  // Florida does not use CountiesThenStates. In state, kind 1 holds states and provinces (without
  // DC and six province codes, plus NW and MAR) and kind 2 the countries other than K, VE, KH6 and
  // KL; outside the state, only the county keys are used.
  if (InState(c)) {
    contest.MultCount = 2;
    c.SetMults(1, TableRecipe(USStates, {}, {"DC"}) + TableRecipe(VEProvinces, {}, {"NT", "LB", "PEI", "NU", "NB", "NS"}) +
                      LiteralRecipe({"NW", "MAR"}));
    c.SetMults(2, CountriesRecipe(c.Countries(), CountryFilter().Without({"K", "VE", "KH6", "KL"})));
    c.SetMultNames({"US/Canada states", "DXCC"});
  } else {
    c.SetMults(1, DomesticKeysRecipe(counties));
    c.SetMultNames({"Florida counties"});
  }
  return true;
}

bool SetupGeorgiaQP(DefinitionContext& c, const DefinitionArg&) {
  c.Create(kGeorgiaQp);
  const TDomesticList& counties = c.LoadDomestic("georgia.cty");
  // An in-state Georgia station gets the states as its one kind, with MultCount unchanged and no
  // DXCC list.
  if (InState(c)) {
    c.SetMults(1, TableRecipe(USStates, {}, {"DC"}) + TableRecipe(VEProvinces, {}, {"NT", "LB", "YT"}) +
                      LiteralRecipe({"NW"}));
    c.SetMultNames({"US/Canada states"});
  } else {
    c.SetMults(1, DomesticKeysRecipe(counties));
    c.SetMultNames({"Georgia counties"});
  }
  return true;
}

bool SetupMichiganQP(DefinitionContext& c, const DefinitionArg&) {
  c.Create(kMichiganQp);
  c.LoadDomestic("michigan.cty");
  NameList provinces = TableRecipe(VEProvinces);
  // Every NT entry of the provinces is renamed NWT before the list is passed on.
  std::replace(provinces.begin(), provinces.end(), std::string("NT"), std::string("NWT"));
  CountiesThenStates(c, InState(c), TableRecipe(USStates, {}, {"DC", "MI"}) + provinces, "Michigan counties");
  return true;
}

bool SetupMinnesotaQP(DefinitionContext& c, const DefinitionArg&) {
  c.Create(kMinnesotaQp);
  c.LoadDomestic("minnesota.cty");
  // Minnesota alone looks up rules::TrailingLetters of the State rather than the raw State, and it
  // also needs the Country to be exactly K.
  const bool inState =
      IsDomesticKey(c.Setup.DomesticList, rules::TrailingLetters(c.Station().State)) && c.Station().Country == "K";
  CountiesThenStates(c, inState, TableRecipe(USStates, {}, {"MN"}) + TableRecipe(VEProvinces), "Minnesota counties");
  return true;
}

bool SetupNAQP(DefinitionContext& c, const DefinitionArg& a) {
  // known is false for any argument other than CW, SSB or RTTY. Such an argument still creates the
  // CW contest but passes Unnamed::NamesModesAndBands.
  const bool known = a.Is("CW") || a.Is("SSB") || a.Is("RTTY");
  c.Create(a.Is("RTTY") ? kNaqpRtty : a.Is("SSB") ? kNaqpSsb : kNaqpCw,
           known ? Unnamed::None : Unnamed::NamesModesAndBands);
  // One list: the states without DC marked K·, the provinces without NF marked VE·, then only
  // North American countries with K, VE, KL and KH6 removed.
  c.SetMults(1, TableRecipe(USStates, "K\u00B7", {"DC"}) + TableRecipe(VEProvinces, "VE\u00B7", {"NF"}) +
                    CountriesRecipe(c.Countries(),
                                    CountryFilter().Without({"K", "VE", "KL", "KH6"}).Of(ContinentChoice::OnlyNA)));
  // The second kind never brings a multiplier in this contest; an empty list
  // keeps the previous contest's entries out of its panel.
  c.SetMults(2, {});
  c.SetMultNames({"K states/VE prov/NA countries", "(none)"});
  return true;
}

bool SetupOhioQP(DefinitionContext& c, const DefinitionArg&) {
  c.Create(kOhioQp);
  c.LoadDomestic("ohio.cty");
  // Ohio leaves only its own state out of the states list, as Minnesota does, while Michigan also
  // leaves out DC.
  CountiesThenStates(c, InState(c), TableRecipe(USStates, {}, {"OH"}) + TableRecipe(VEProvinces), "Ohio counties");
  return true;
}

bool SetupRACWinter(DefinitionContext& c, const DefinitionArg&) {
  c.Create(kRacWinter);
  // Only VEProvinces2 without LB; no domestic file is loaded.
  c.SetMults(1, TableRecipe(VEProvinces2, {}, {"LB"}));
  c.SetMultNames({"VE provinces"});
  return true;
}

}  // namespace quorva
