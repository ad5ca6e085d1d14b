// World-wide DX contests.
#include "contests/builtin_tables.h"
#include "contests/catalogue.h"
#include "contests/list_recipes.h"
#include "engine/contest_names.h"

namespace quorva {
namespace {

// Name, Cabrillo name, format, modes, bands, WAE, kinds, tours, serial.
const ContestFields kFields[] = {
    {kCqWwDxCw, "CQ-WW-CW", 1, "CW", "HF6", 1, 2, -1, 0},
    {kCqWwDxSsb, "CQ-WW-SSB", 1, "SSB", "HF6", 1, 2, -1, 0},
    {kCqWpxSsb, "CQ-WPX-SSB", 1, "SSB", "HF6", 1, 1, 0, 1},
    {kCqWpxCw, "CQ-WPX-CW", 1, "CW", "HF6", 1, 1, 0, 1},
    {kCq160Cw, "CQ-160-CW", 1, "CW", "160m", 1, 1, 0, 0},
    {kCq160Ssb, "CQ-160-SSB", 1, "SSB", "160m", 1, 1, 0, 0},
    {kArrlDxCw, "ARRL-DX-CW", 1, "CW", "HF6", 1, 1, 0, 0},
    {kArrlDxSsb, "ARRL-DX-SSB", 1, "SSB", "HF6", 1, 1, 0, 0},
    {kArrl10, "ARRL-10", 1, "CW SSB", "10m", 1, 1, 0, 1},
    {kArrl160, "ARRL-160", 1, "CW", "160m", 1, 1, 0, 0},
    {kIaruHf, "IARU-HF", 1, "CW SSB", "HF6", 1, 1, 0, 0},
    {kAllAsianSsb, "AA-SSB", 1, "SSB", "HF6", 1, 1, 0, 0},
    {kAllAsianCw, "AA-CW", 1, "CW", "HF6", 1, 1, 0, 0},
    {kOceaniaSsb, "OCDX-SSB", 1, "SSB", "HF6", 1, 1, 0, 1},
    {kOceaniaCw, "OCDX-CW", 1, "CW", "HF6", 1, 1, 0, 1},
    {kJidx, "JIDX_LFCW;", 1, "CW", "HF6", 1, 1, 0, 0},
    {kJidxHfCw, "JIDX_HFCW", 1, "CW", "20m 15m 10m", 1, 1, 0, 0},
    {kJidxPhone, "JIDX_SSB", 1, "SSB", "HF6", 1, 1, 0, 0},
    {kKcj, "KCJ Contest", 1, "CW", "HF6", 1, 1, 0, 0},
    {kIota, "RSGB-IOTA", 5, "CW SSB", "HF6", 1, 1, 0, 1},
    {kWaeSsb, "WAE-SSB", 1, "SSB", "HF5", 1, 1, 0, 1},
    {kWaeCw, "WAE-CW", 1, "CW", "HF5", 1, 1, 0, 1},
    {kEuHfChamp, "European HF Cha", 1, "CW SSB", "HF6", 1, 1, 0, 0},
    {kGacw, "GACW", 1, "CW", "HF6", 1, 2, 0, 0},
    {kPellosiMemorial, "Pellosi Memoria", 1, "CW", "HF6", 1, 1, 0, 0},
    {kVeviZozidi, "Vevi Zozidi Top", 1, "CW", "160m", 1, 0, 0, 0},
    {kHfStars, "HF Stars", 1, "CW SSB", "HF5", 1, 1, 0, 0},
    {kOldNewYear, "RADIO-ONY", 1, "CW SSB", "HF5", 1, 0, 0, 0},
    {kToec, "TOEC WW Grid Co", 1, "CW", "HF6", 1, 1, 0, 0},
};

// Both callers pass a province table: SetupCQ160 and SetupARRL10 use VEProvinces2, and SetupARRLDX
// uses VEProvinces. The US states go to TableRecipe with "K·", the provinces with "VE·", and the
// two lists are joined. SetMults later cuts each resulting name to 10 code points.
NameList KAndVeStates(std::span<const std::string_view> provinces) {
  return TableRecipe(USStates, "K\u00B7") + TableRecipe(provinces, "VE\u00B7");
}

}  // namespace

// Returns a span over the static table; both lookups in the definition code read it first of all
// the families.
std::span<const ContestFields> WorldDxFields() { return kFields; }

bool SetupCQWW(DefinitionContext& c, const DefinitionArg& a) {
  // Only "CW" picks the CW entry; any other argument picks SSB. Kind 1 holds the countries and
  // kind 2 the CQ zones 1 to 40, matching the table's 2 kinds.
  c.Create(a.Is("CW") ? kCqWwDxCw : kCqWwDxSsb);
  c.SetMults(1, CountriesRecipe(c.Countries()));
  c.SetMults(2, ZonesRecipe(1, 40));
  c.SetMultNames({"DXCC", "CQ zones"});
  return true;
}

bool SetupWPX(DefinitionContext& c, const DefinitionArg& a) {
  // Here SSB is the mode tested, so unknown arguments pick CW. Kind 1 starts empty.
  c.Create(a.Is("SSB") ? kCqWpxSsb : kCqWpxCw);
  c.SetMults(1, {});
  c.SetMultNames({"Word prefixes"});
  return true;
}

bool SetupCQ160(DefinitionContext& c, const DefinitionArg& a) {
  c.Create(a.Is("CW") ? kCq160Cw : kCq160Ssb);
  // One kind holds the countries except K and VE, followed by the tagged states and provinces. K
  // and VE therefore count by state instead of as countries.
  c.SetMults(1, CountriesRecipe(c.Countries(), CountryFilter().Without({"K", "VE"})) + KAndVeStates(VEProvinces2));
  c.SetMultNames({"DXCC and K/VE states"});
  return true;
}

bool SetupARRLDX(DefinitionContext& c, const DefinitionArg& a) {
  c.Create(a.Is("CW") ? kArrlDxCw : kArrlDxSsb);
  // The match is exact. A station in K or VE works the other countries, and everyone else works
  // the K and VE states and provinces. The caption is the same in both cases.
  if (c.OwnCountryIs({"K", "VE"}))
    c.SetMults(1, CountriesRecipe(c.Countries(), CountryFilter().Without({"K", "VE"})));
  else
    c.SetMults(1, KAndVeStates(VEProvinces));
  c.SetMultNames({"ARRL sections"});
  return true;
}

bool SetupARRL10(DefinitionContext& c, const DefinitionArg&) {
  TContest& contest = c.Create(kArrl10);
  // The same five prefixes decide SerialNo 0 and are taken out of the country list, where the K,
  // VE and XE states stand in for them.
  contest.SerialNo = c.OwnCountryIs({"K", "KL", "KH6", "VE", "XE"}) ? 0 : 1;
  c.SetMults(1, CountriesRecipe(c.Countries(), CountryFilter().Without({"K", "KL", "KH6", "VE", "XE"})) +
                    KAndVeStates(VEProvinces2) + TableRecipe(XEStates, "XE\u00B7"));
  c.SetMultNames({"DXCC and K/VE/XE states"});
  return true;
}

bool SetupARRL160(DefinitionContext& c, const DefinitionArg& a) {
  // Only "CW" names the contest; any other argument leaves the name, Cabrillo name and modes
  // unset.
  TContest& contest = c.Create(kArrl160, a.Is("CW") ? Unnamed::None : Unnamed::NamesAndModes);
  // Four countries count as North American here. They get two kinds, sections plus countries, and
  // other stations get one, as in the table.
  const bool northAmerican = c.OwnCountryIs({"K", "VE", "KL", "KP4"});
  contest.MultCount = northAmerican ? 2 : 1;
  c.SetMults(1, DomesticKeysRecipe(c.LoadDomestic("ARRLSECT.DOM")));
  if (northAmerican) {
    c.SetMults(2, CountriesRecipe(c.Countries()));
    c.SetMultNames({"ARRL sections", "DXCC"});
  } else {
    c.SetMultNames({"ARRL sections"});
  }
  return true;
}

bool SetupIARUHF(DefinitionContext& c, const DefinitionArg&) {
  c.Create(kIaruHf);
  // One kind holds zones 1 to 75 followed by the keys of IARU_HF.DOM.
  c.SetMults(1, ZonesRecipe(1, 75) + DomesticKeysRecipe(c.LoadDomestic("IARU_HF.DOM")));
  c.SetMultNames({"ITU zones and HQ stations"});
  return true;
}

bool SetupAllAsian(DefinitionContext& c, const DefinitionArg& a) {
  c.Create(a.Is("SSB") ? kAllAsianSsb : kAllAsianCw);
  // The continent must be exactly "AS". Asian stations work countries; all others start with an
  // empty kind 1 that the caption calls Asian prefixes.
  if (c.Station().Cont == "AS") {
    c.SetMults(1, CountriesRecipe(c.Countries()));
    c.SetMultNames({"DXCC"});
  } else {
    c.SetMults(1, {});
    c.SetMultNames({"Asian prefixes"});
  }
  return true;
}

bool SetupOceania(DefinitionContext& c, const DefinitionArg& a) {
  c.Create(a.Is("SSB") ? kOceaniaSsb : kOceaniaCw);
  c.SetMults(1, {});
  c.SetMultNames({"Prefixes"});
  return true;
}

bool SetupJIDX(DefinitionContext& c, const DefinitionArg& a) {
  // The argument is the selection name itself.
  const bool known = a.Is(kJidx) || a.Is(kJidxHfCw) || a.Is(kJidxPhone);
  // A known name goes straight to Create as the contest name. Anything else builds kJidx with
  // Unnamed::NamesModesAndBands, so the name, Cabrillo name, modes and bands all stay unset.
  TContest& contest = c.Create(known ? a.Text : kJidx, known ? Unnamed::None : Unnamed::NamesModesAndBands);
  const bool japanese = c.OwnCountryIs({"JA", "JD1/M"});
  // Stations of JA or "JD1/M" get countries and CQ zones 1 to 40 in two kinds. Others get one kind
  // of 50 entries from ZonesRecipe.
  contest.MultCount = japanese ? 2 : 1;
  if (japanese) {
    c.SetMults(1, CountriesRecipe(c.Countries()));
    c.SetMults(2, ZonesRecipe(1, 40));
    c.SetMultNames({"DXCC", "CQ zones"});
  } else {
    c.SetMults(1, ZonesRecipe(1, 50));
    c.SetMultNames({"Japan prefectures"});
  }
  return true;
}

bool SetupKCJ(DefinitionContext& c, const DefinitionArg&) {
  c.Create(kKcj);
  // The reference names the context's domestic list, which both branches use.
  const TDomesticList& prefectures = c.LoadDomestic("KCJ.DOM");
  // One kind for a Japanese station too: continents and prefectures share the list.
  if (c.OwnCountryIs({"JA"})) {
    // The Continents table comes first, then the prefecture keys; the two captions describe this
    // one list.
    c.SetMults(1, TableRecipe(Continents) + DomesticKeysRecipe(prefectures));
    c.SetMultNames({"Japan prefectures/districts", "Continents"});
  } else {
    c.SetMults(1, DomesticKeysRecipe(prefectures));
    c.SetMultNames({"Japan prefectures/districts"});
  }
  return true;
}

bool SetupIOTA(DefinitionContext& c, const DefinitionArg&) {
  c.Create(kIota);
  // Three kinds are cleared to empty lists, although the table gives this contest 1 kind.
  c.SetMults(1, {});
  c.SetMults(2, {});
  c.SetMults(3, {});
  c.SetMultNames({"Islands"});
  return true;
}

bool SetupWAE(DefinitionContext& c, const DefinitionArg& a) {
  TContest& contest = c.Create(a.Is("SSB") ? kWaeSsb : kWaeCw);
  const bool european = c.Station().Cont == "EU";
  if (european) {
    // European stations work the non-European countries. K, VE and JA are split into areas 0 to 9,
    // ZL into 1 to 6, VK into 1 to 8, ZS into 0 to 7 and PY into 1 to 9, and UA9 is split into the
    // entries UA9 and UA0.
    c.SetMults(1, CountriesRecipe(c.Countries(),
                                  CountryFilter().Of(ContinentChoice::NotEU).WithAreas({AreaDigits("K", 0, 9), AreaDigits("VE", 0, 9), AreaDigits("JA", 0, 9),
                                             AreaDigits("ZL", 1, 6), AreaDigits("VK", 1, 8), AreaDigits("ZS", 0, 7),
                                             AreaDigits("PY", 1, 9), AreaEntries("UA9", {"UA9", "UA0"})})));
    c.SetMultNames({"DXCC+K/VE/VK/ZL/ZS/JA/PY/UA9 call areas"});
  } else {
    // Non-European stations work only the European countries.
    c.SetMults(1, CountriesRecipe(c.Countries(), CountryFilter().Of(ContinentChoice::OnlyEU)));
    c.SetMultNames({"WAE list"});
  }
  // QTCs go one way; the European side receives them.
  c.Qtc = QtcRequest{false, european};
  // SerialNo is set to 1 whatever the table holds, and the points caption switches to the QSO plus
  // QTC one.
  contest.SerialNo = 1;
  c.Setup.PointsCaption = std::string(kQsoQtcPointsCaption);
  return true;
}

bool SetupEUHFChamp(DefinitionContext& c, const DefinitionArg&) {
  c.Create(kEuHfChamp);
  // Holds entries 0 to 99, 100 in all.
  c.SetMults(1, ZonesRecipe(0, 99));
  c.SetMultNames({"First license year"});
  return true;
}

bool SetupGACW(DefinitionContext& c, const DefinitionArg&) {
  c.Create(kGacw);
  // The rename is made on the setup's own main country list, so it stays for as long as that list
  // is loaded. Every entry with the prefix VP8 gets the new name.
  for (TCountry& country : c.Setup.Countries.Countries)
    if (country.Prefix == "VP8") country.Name = "Islas Malvinas (Falkland Island)";
  // The index is rebuilt after the rename and before CountriesRecipe reads the list.
  RebuildCountryIndex(c.Setup.Countries);
  c.SetMults(1, CountriesRecipe(c.Countries()));
  c.SetMults(2, ZonesRecipe(1, 40));
  c.SetMultNames({"DXCC", "CQ zones"});
  return true;
}

bool SetupPellosiMemorial(DefinitionContext& c, const DefinitionArg&) {
  c.Create(kPellosiMemorial);
  c.SetMults(1, CountriesRecipe(c.Countries()));
  c.SetMultNames({"DXCC"});
  return true;
}

bool SetupVeviZozidi(DefinitionContext& c, const DefinitionArg&) {
  // Only Create runs: no multiplier list is set, matching the table's 0 kinds.
  c.Create(kVeviZozidi);
  return true;
}

bool SetupHFStars(DefinitionContext& c, const DefinitionArg&) {
  c.Create(kHfStars);
  c.SetMults(1, CountriesRecipe(c.Countries()));
  c.SetMultNames({"DXCC list"});
  return true;
}

bool SetupOldNewYear(DefinitionContext& c, const DefinitionArg&) {
  c.Create(kOldNewYear);
  // Kind 1 starts empty.
  c.SetMults(1, {});
  c.SetMultNames({"Age+Age in air"});
  return true;
}

bool SetupTOEC(DefinitionContext& c, const DefinitionArg&) {
  c.Create(kToec);
  // Both letters run from A to R, so 18 by 18 gives 324 fields, AA to RR.
  c.SetMults(1, FieldsRecipe('A', 'R', 'A', 'R'));
  c.SetMultNames({"Grid Fields"});
  return true;
}

}  // namespace quorva
