// National DX contests of Europe, the Middle East and South America.
#include "contests/builtin_tables.h"
#include "contests/catalogue.h"
#include "contests/list_recipes.h"
#include "engine/contest_names.h"

namespace quorva {
namespace {

// Name, Cabrillo name, format, modes, bands, WAE, kinds, tours, serial.
const ContestFields kFields[] = {
    {kDarc10, "DARC-10", 1, "CW SSB", "10m", 1, 1, 0, 0},
    {kHaDxOld, "HADXCW", 1, "CW", "HF6", 1, 1, 0, 0},
    {kHaDx, "HA-DX", 1, "CW SSB", "HF6", 1, 1, 0, 1},
    {kCroatianCw, "Croatian CW Con", 1, "CW", "HF6", 1, 1, 0, 1},
    {kAriDx, "ARI-DX", 1, "CW SSB DIGI", "HF6", 1, 1, 0, 1},
    {kCqmm, "CQMMDX", 1, "CW", "HF5", 1, 2, 0, 0},
    {kKingOfSpainCw, "King of Spain C", 1, "CW", "HF6", 1, 2, 0, 0},
    {kKingOfSpainSsb, "King of Spain C", 1, "SSB", "HF6", 1, 2, 0, 0},
    {kHelvetia, "HELVETIA", 1, "CW SSB", "HF6", 1, 1, 0, 1},
    {kHolyland, "Holyland DX", 1, "CW SSB RTTY", "HF6", 1, 1, 0, 1},
    {kLzDx, "LZDX", 1, "CW SSB", "HF5", 1, 2, 0, 0},
    {kMia, "MIA Contest", 1, "CW SSB", "HF5", 1, 1, 0, 0},
    {kOkOmDx, "OK/OM contest", 1, "CW", "HF6", 1, 1, 0, 1},
    {kPacc, "PACC", 1, "CW SSB", "HF6", 1, 1, 0, 1},
    {kRefCw, "REF-CW", 1, "CW", "HF5", 1, 1, 0, 1},
    {kRefSsb, "REF-SSB", 1, "SSB", "HF5", 1, 1, 0, 1},
    {kRsgb160, "RSGB-160", 5, "CW", "160m", 1, 1, 0, 1},
    {kRsgb2128, "RSGB 21/28 MHz ", 1, "CW SSB", "15m 10m", 1, 1, 0, 0},
    {kSacCw, "SAC-CW", 1, "CW", "HF5", 1, 1, 0, 1},
    {kSacSsb, "SAC-SSB", 1, "SSB", "HF5", 1, 1, 0, 1},
    {kSezioni, "Sezioni contest", 1, "CW SSB RTTY", "HF6", 1, 1, 0, 0},
    {kSpDx, "SPDX", 1, "CW SSB", "HF6", 1, 1, 0, 1},
    {kUbaDxCw, "UBA-CW", 1, "CW", "HF5", 1, 2, 0, 1},
    {kUbaDxSsb, "UBA-SSB", 1, "SSB", "HF5", 1, 2, 0, 1},
    {kUkDxCw, "UKDX", 1, "CW", "HF6", 1, 2, 0, 1},
    {kUkDxSsb, "UKDX", 1, "SSB", "HF6", 1, 2, 0, 1},
    {kUkDxRtty, "UKDX", 1, "RTTY", "HF6", 1, 2, 0, 1},
    {kVenezuela, "Venezuelan Inde", 1, "CW SSB", "HF6", 1, 2, 0, 0},
    {kWag, "WAG", 1, "CW SSB", "HF5", 1, 1, 0, 1},
    {kYoDx, "YODX", 1, "CW SSB", "HF5", 1, 2, 0, 1},
    {kYuDx, "YUDX", 1, "CW SSB", "HF6", 1, 2, 0, 0},
};

// For each entry of the domestic list: OH0 gives nothing, OJ0 itself, every
// other key its ten call areas.
NameList ScandinavianAreas(const TDomesticList& list) {
  NameList out;
  // Entries are visited in file order, so for keys OH, OH0, OJ0 the result is the
  // AreasRecipe("OH", 0, 9) block followed by the single entry OJ0.
  for (const TDomestic& d : list) {
    if (d.Key == "OH0") continue;
    if (d.Key == "OJ0")
      out.push_back(d.Key);
    else
      out += AreasRecipe(d.Key, 0, 9);
  }
  return out;
}

}  // namespace

// Span over the table above; namespace-scope storage keeps it valid for the whole run.
std::span<const ContestFields> NationalDxFields() { return kFields; }

bool SetupDARC10(DefinitionContext& c, const DefinitionArg&) {
  c.Create(kDarc10);
  c.SetMults(1, CountriesRecipe(c.Countries()));
  c.SetMultNames({"DXCC"});
  return true;
}

bool SetupHADXOld(DefinitionContext& c, const DefinitionArg&) {
  c.Create(kHaDxOld);
  // The HACounties table, each entry given the HA· marker, is the only kind; no domestic file is
  // loaded here, unlike in SetupHADX.
  c.SetMults(1, TableRecipe(HACounties, "HA\u00B7"));
  c.SetMultNames({"Hungary provinces and HADXC members"});
  return true;
}

bool SetupHADX(DefinitionContext& c, const DefinitionArg&) {
  TContest& contest = c.Create(kHaDx);
  // HA stations get SerialNo 0, all others 1.
  contest.SerialNo = c.OwnCountryIs({"HA"}) ? 0 : 1;
  // One list: the HUNGARY.DOM keys followed by the entries of ZonesRecipe(1, 160).
  c.SetMults(1, DomesticKeysRecipe(c.LoadDomestic("HUNGARY.DOM")) + ZonesRecipe(1, 160));
  c.SetMultNames({"HA counties+HADXC"});
  return true;
}

bool SetupCroatianCW(DefinitionContext& c, const DefinitionArg&) {
  c.Create(kCroatianCw);
  c.SetMults(1, CountriesRecipe(c.Countries()));
  c.SetMultNames({"DXCC/WAE"});
  return true;
}

bool SetupARIDX(DefinitionContext& c, const DefinitionArg&) {
  TContest& contest = c.Create(kAriDx);
  const bool italian = c.OwnCountryBegins("I");
  contest.SerialNo = italian ? 0 : 1;
  // ITALY.DOM is loaded for every station, Italian or not, before the list is built.
  const TDomesticList& provinces = c.LoadDomestic("ITALY.DOM");
  NameList list = CountriesRecipe(c.Countries(), CountryFilter().WithoutBeginning("I"));
  if (!italian) list += DomesticKeysRecipe(provinces, "I\u00B7");
  c.SetMults(1, list);
  c.SetMultNames({"DXCC and Italy provinces"});
  return true;
}

bool SetupCQMM(DefinitionContext& c, const DefinitionArg&) {
  c.Create(kCqmm);
  c.SetMults(1, CountriesRecipe(c.Countries()));
  c.SetMults(2, {});
  c.SetMultNames({"DXCC", "SA prefixes"});
  return true;
}

bool SetupKingOfSpain(DefinitionContext& c, const DefinitionArg& a) {
  // Only CW picks the CW contest; any other argument gives the SSB one.
  c.Create(a.Is("CW") ? kKingOfSpainCw : kKingOfSpainSsb);
  // Countries beginning with EA are removed from kind 1, while the Spain.DOM keys form kind 2.
  c.SetMults(1, CountriesRecipe(c.Countries(), CountryFilter().WithoutBeginning("EA")));
  c.SetMults(2, DomesticKeysRecipe(c.LoadDomestic("Spain.DOM")));
  c.SetMultNames({"DXCC", "Spain provinces"});
  return true;
}

bool SetupHelvetia(DefinitionContext& c, const DefinitionArg&) {
  TContest& contest = c.Create(kHelvetia);
  const TDomesticList& cantons = c.LoadDomestic("Helvetia.DOM");
  // An HB station gets two kinds, with DXCC first. Any other station gets the cantons as kind 1,
  // and MultCount stays as Create left it.
  if (c.OwnCountryIs({"HB"})) {
    contest.MultCount = 2;
    c.SetMults(1, CountriesRecipe(c.Countries()));
    c.SetMults(2, DomesticKeysRecipe(cantons));
    c.SetMultNames({"DXCC", "HB9 provinces"});
  } else {
    c.SetMults(1, DomesticKeysRecipe(cantons));
    c.SetMultNames({"HB9 provinces"});
  }
  return true;
}

bool SetupHolyland(DefinitionContext& c, const DefinitionArg&) {
  TContest& contest = c.Create(kHolyland);
  const bool israeli = c.OwnCountryIs({"4X"});
  // MultCount follows the station: 2 for a 4X station, 1 otherwise. Kind 2 receives the countries
  // only in the first case and an empty list in the second, and kind 3 is always emptied.
  contest.MultCount = israeli ? 2 : 1;
  c.SetMults(1, DomesticKeysRecipe(c.LoadDomestic("ISRAEL.DOM")));
  c.SetMults(2, israeli ? CountriesRecipe(c.Countries()) : NameList{});
  c.SetMults(3, {});
  if (israeli)
    c.SetMultNames({"Israel areas", "DXCC"});
  else
    c.SetMultNames({"Israel areas"});
  return true;
}

bool SetupLZDX(DefinitionContext& c, const DefinitionArg&) {
  c.Create(kLzDx);
  // Kind 1 holds the ZonesRecipe(1, 75) entries and kind 2 the BULGARIA.DOM keys.
  c.SetMults(1, ZonesRecipe(1, 75));
  c.SetMults(2, DomesticKeysRecipe(c.LoadDomestic("BULGARIA.DOM")));
  c.SetMultNames({"ITU zones", "LZ districts"});
  return true;
}

bool SetupMIA(DefinitionContext& c, const DefinitionArg&) {
  c.Create(kMia);
  // Kinds 2 and 3 are set to empty lists, and only one name is given.
  c.SetMults(1, DomesticKeysRecipe(c.LoadDomestic("mia.DOM")));
  c.SetMults(2, {});
  c.SetMults(3, {});
  c.SetMultNames({"MIA Islands"});
  return true;
}

bool SetupOKOM(DefinitionContext& c, const DefinitionArg&) {
  TContest& contest = c.Create(kOkOmDx);
  // Either OK or OM as own country takes the home branch: serial 0 and an empty kind 1. OK-OM.DOM
  // is loaded only for other stations, whose SerialNo is left untouched.
  if (c.OwnCountryIs({"OK", "OM"})) {
    contest.SerialNo = 0;
    c.SetMults(1, {});
    c.SetMultNames({"World prefixes"});
  } else {
    c.SetMults(1, DomesticKeysRecipe(c.LoadDomestic("OK-OM.DOM")));
    c.SetMultNames({"OK/OM districts"});
  }
  return true;
}

bool SetupPACC(DefinitionContext& c, const DefinitionArg&) {
  TContest& contest = c.Create(kPacc);
  // dutch.DOM is loaded for every station, though only the non-PA branch uses the returned list.
  const TDomesticList& provinces = c.LoadDomestic("dutch.DOM");
  if (c.OwnCountryIs({"PA"})) {
    contest.SerialNo = 0;
    // PA stations get the countries with call-area splits, where UA9 is split by the entries UA9
    // and UA0; kind 2 is then emptied.
    c.SetMults(1, CountriesRecipe(c.Countries(),
                                  CountryFilter().WithAreas({AreaEntries("UA9", {"UA9", "UA0"}), AreaDigits("JA", 0, 9),
                                             AreaDigits("K", 0, 9), AreaDigits("LU", 0, 9), AreaDigits("VE", 0, 9),
                                             AreaDigits("PY", 1, 9), AreaDigits("CE", 1, 9), AreaDigits("VK", 1, 8),
                                             AreaDigits("ZS", 1, 7), AreaDigits("ZL", 1, 6)})));
    c.SetMults(2, {});
    c.SetMultNames({"DXCC+Call areas"});
  } else {
    c.SetMults(1, DomesticKeysRecipe(provinces));
    c.SetMultNames({"PA provinces"});
  }
  return true;
}

bool SetupREF(DefinitionContext& c, const DefinitionArg& a) {
  c.Create(a.Is("CW") ? kRefCw : kRefSsb);
  // One list of three parts in this order: ZonesRecipe(0, 96), the literal entries 99, 2A and 2B,
  // then the FrenchOverseas table.
  c.SetMults(1, ZonesRecipe(0, 96) + LiteralRecipe({"99", "2A", "2B"}) + TableRecipe(FrenchOverseas));
  c.SetMultNames({"French departaments"});
  return true;
}

bool SetupRSGB160(DefinitionContext& c, const DefinitionArg&) {
  c.Create(kRsgb160);
  // All three kinds are set empty, and UK160.DOM is loaded last as the domestic list.
  c.SetMults(1, {});
  c.SetMults(2, {});
  c.SetMults(3, {});
  c.SetMultNames({"Areas"});
  c.LoadDomestic("UK160.DOM");
  return true;
}

bool SetupRSGB2128(DefinitionContext& c, const DefinitionArg&) {
  c.Create(kRsgb2128);
  // Any own country starting with G takes this branch; other stations work the UK.DOM districts.
  if (c.OwnCountryBegins("G")) {
    c.SetMults(1, CountriesRecipe(c.Countries(),
                                  CountryFilter().WithAreas({AreaDigits("K", 0, 9), AreaDigits("VE", 0, 9), AreaDigits("JA", 0, 9),
                                             AreaDigits("ZL", 1, 6), AreaDigits("VK", 1, 8), AreaDigits("ZS", 0, 7)})));
    c.SetMultNames({"DXCC+K,JA,VE,VK,ZL,ZS areas"});
  } else {
    c.SetMults(1, DomesticKeysRecipe(c.LoadDomestic("UK.DOM")));
    c.SetMultNames({"UK districts"});
  }
  return true;
}

bool SetupSAC(DefinitionContext& c, const DefinitionArg& a) {
  c.Create(a.Is("CW") ? kSacCw : kSacSsb);
  const TDomesticList& areas = c.LoadDomestic("SAC.DOM");
  // The branch turns on whether the station's Country is itself a key in SAC.DOM. If so, the
  // station works the DXCC list; otherwise it works the area list built from the same file.
  if (DomesticKeyExists(areas, c.Station().Country)) {
    c.SetMults(1, CountriesRecipe(c.Countries()));
    c.SetMultNames({"DXCC"});
  } else {
    c.SetMults(1, ScandinavianAreas(areas));
    c.SetMultNames({"Scandinavian areas"});
  }
  return true;
}

bool SetupSezioni(DefinitionContext& c, const DefinitionArg&) {
  c.Create(kSezioni);
  // A single kind from the arisec.dom keys; nothing here overrides the serial flag.
  c.SetMults(1, DomesticKeysRecipe(c.LoadDomestic("arisec.dom")));
  c.SetMultNames({"Italy Sezioni"});
  return true;
}

bool SetupSPDX(DefinitionContext& c, const DefinitionArg&) {
  TContest& contest = c.Create(kSpDx);
  // Same split as WAG: a home station gets serial 0 and DXCC, others the SPProvinces table.
  if (c.OwnCountryIs({"SP"})) {
    contest.SerialNo = 0;
    c.SetMults(1, CountriesRecipe(c.Countries()));
    c.SetMultNames({"DXCC"});
  } else {
    c.SetMults(1, TableRecipe(SPProvinces));
    c.SetMultNames({"Polish provinces"});
  }
  return true;
}

bool SetupUBADX(DefinitionContext& c, const DefinitionArg& a) {
  TContest& contest = c.Create(a.Is("CW") ? kUbaDxCw : kUbaDxSsb);
  if (c.OwnCountryIs({"ON"})) {
    // ON stations drop to one kind, while the table row gives two, and work DXCC. Others get the
    // EClist keys and the ON·-marked provinces as kind 1 and two names.
    contest.MultCount = 1;
    c.SetMults(1, CountriesRecipe(c.Countries()));
    c.SetMultNames({"DXCC"});
  } else {
    // Every entry of the file, its last one included.
    c.SetMults(1, DomesticKeysRecipe(c.LoadDomestic("EClist.DOM")) + TableRecipe(ONProvinces, "ON\u00B7"));
    c.SetMultNames({"EC countries and ON provinces", "ON prefixes"});
  }
  // Runs after both branches, so kind 2 always ends up empty.
  c.SetMults(2, {});
  return true;
}

bool SetupUKDX(DefinitionContext& c, const DefinitionArg& a) {
  static constexpr std::string_view kByNumber[] = {kUkDxCw, kUkDxSsb, kUkDxRtty};
  // a.Number is range-checked before it indexes the three-entry array. For example, 1 gives
  // kUkDxSsb, while -1 or 3 falls back to kUkDxCw and passes Unnamed::NamesAndModes instead of
  // Unnamed::None.
  const bool known = a.Number >= 0 && a.Number <= 2;
  TContest& contest = c.Create(known ? kByNumber[a.Number] : kUkDxCw, known ? Unnamed::None : Unnamed::NamesAndModes);
  // Every UK entity (G, GM, GW, GI, GD, GJ, GU) counts as a UK station, as in the rules of this contest.
  contest.SerialNo = c.OwnCountryBegins("G") ? 0 : 1;
  c.SetMults(1, CountriesRecipe(c.Countries()));
  c.SetMults(2, DomesticKeysRecipe(c.LoadDomestic("UK.DOM")));
  c.SetMultNames({"DXCC", "UK areas"});
  return true;
}

bool SetupVenezuela(DefinitionContext& c, const DefinitionArg&) {
  c.Create(kVenezuela);
  c.SetMults(1, CountriesRecipe(c.Countries()));
  // Kind 2 is the AreasRecipe block for YV, digits 0 to 9.
  c.SetMults(2, AreasRecipe("YV", 0, 9));
  c.SetMultNames({"DXCC", "YV areas"});
  return true;
}

bool SetupWAG(DefinitionContext& c, const DefinitionArg&) {
  TContest& contest = c.Create(kWag);
  if (c.OwnCountryIs({"DL"})) {
    contest.SerialNo = 0;
    c.SetMults(1, CountriesRecipe(c.Countries()));
    c.SetMultNames({"DXCC/WAE"});
  } else {
    // Non-DL stations get the LettersRecipe entries from A to Z as the district list.
    c.SetMults(1, LettersRecipe('A', 'Z'));
    c.SetMultNames({"German districts"});
  }
  return true;
}

bool SetupYODX(DefinitionContext& c, const DefinitionArg&) {
  TContest& contest = c.Create(kYoDx);
  // ROMANIA.DOM is loaded and kind 1 set to the countries for every station. Only a non-YO station
  // gets the counties as kind 2, while a YO station gets MultCount 1 and serial 0.
  const TDomesticList& counties = c.LoadDomestic("ROMANIA.DOM");
  c.SetMults(1, CountriesRecipe(c.Countries()));
  if (c.OwnCountryIs({"YO"})) {
    contest.MultCount = 1;
    contest.SerialNo = 0;
    c.SetMultNames({"DXCC"});
  } else {
    c.SetMults(2, DomesticKeysRecipe(counties));
    c.SetMultNames({"DXCC", "YO counties"});
  }
  return true;
}

bool SetupYUDX(DefinitionContext& c, const DefinitionArg&) {
  c.Create(kYuDx);
  c.SetMults(1, ZonesRecipe(1, 75));
  // Kind 2 is given an empty list.
  c.SetMults(2, {});
  c.SetMultNames({"ITU zones"});
  return true;
}

}  // namespace quorva
