// Russian championships and cups, and the contests that use the Russian
// country lists. The selection loads "P-150-C.DAT" or "cty_rus.dat" as the
// main list before some of them.
#include "contests/builtin_tables.h"
#include "contests/catalogue.h"
#include "contests/list_recipes.h"
#include "contests/points_files.h"
#include "engine/contest_names.h"

namespace quorva {
namespace {

// Name, Cabrillo name, format, modes, bands, WAE, kinds, tours, serial.
const ContestFields kFields[] = {
    {kRusChampCupCw, "", 1, "CW", "HF6", 1, 0, 0, 0},
    {kRusChampCupSsb, "", 1, "SSB", "HF6", 1, 0, 0, 0},
    {kRusChampCw, "RF-CHAMP-CW", 7, "CW", "HF6", 1, 2, 0, 1},
    {kRusChampSsb, "RF-CHAMP-SSB", 7, "SSB", "HF6", 1, 2, 0, 1},
    {kRusCupCw, "RF-CUP-CW", 6, "CW", "HF6", 1, 1, 0, 1},
    {kRusCupSsb, "RF-CUP-SSB", 6, "SSB", "HF6", 1, 1, 0, 1},
    {kRusCupDigi, "RF-CUP-DIGI", 6, "RTTY PSK63", "HF5", 1, 1, 0, 1},
    {kR0Champ, "R0-CHAMP", 7, "SSB", "160m 80m 40m", 1, 1, 0, 1},
    {kR0Open, "R0-CHAMP", 1, "CW", "160m 80m 40m", 1, 0, 0, 1},
    {kAsiaChamp, "AS-CHAMP", 1, "CW SSB", "160m 80m 40m", 1, 0, 0, 1},
    {kOzChR, "OZCHR", 1, "CW SSB", "40m 20m 15m 10m", 1, 2, 0, 0},
    {kCqM, "CQ-M", 1, "CW SSB SSTV", "HF6 SAT", 1, 1, 0, 1},
    {kTembrikCup, "TC", 1, "CW", "HF6 SAT", 1, 1, 0, 1},
    {kRdxc, "RDXC", 1, "CW SSB", "HF6", 1, 2, -1, 1},
    {kRda, "RDA contest", 1, "CW SSB", "HF6", 1, 1, 0, 1},
    {kSouthDistrictCup, "UFO", 6, "CW SSB", "160m 80m 40m 20m", 1, 1, 0, 1},
    {kUralCup, "URAL CUP", 1, "CW SSB", "160m 80m 40m 20m", 1, 1, 0, 1},
    {kRusYouth, "Первенство Росс", 1, "CW SSB", "80m 40m 20m", 1, 1, 0, 1},
    {kQvjn, "QVJN", 1, "CW", "HF5", 1, 0, 0, 1},
};

// Fields IL to RR, then AL to AR: 77 entries.
NameList RussianGridFields() { return FieldsRecipe('I', 'R', 'L', 'R') + FieldsRecipe('A', 'A', 'L', 'R'); }

}  // namespace

// The span covers the static table; FindContestFields searches it after the digital family.
std::span<const ContestFields> RussianFields() { return kFields; }

bool SetupRusChampCup(DefinitionContext& c, const DefinitionArg& a) {
  // "CW" picks the CW entry of the cup and anything else the SSB one. The table gives both entries
  // no Cabrillo name and 0 kinds, and no list is set.
  c.Create(a.Is("CW") ? kRusChampCupCw : kRusChampCupSsb);
  return true;
}

bool SetupRusChamp(DefinitionContext& c, const DefinitionArg& a) {
  // The points file comes first: without it there is no contest.
  if (!LoadSectionPoints(kRusChampPointsFile, c.Setup.Scoring, c.Error)) return false;
  // This line is reached only when the points file loaded; a failure returned false before Create
  // and left Setup.CurrentContest as it was. Any argument but CW or SSB builds the CW entry with
  // Unnamed::NamesAndModes.
  const bool known = a.Is("CW") || a.Is("SSB");
  c.Create(a.Is("SSB") ? kRusChampSsb : kRusChampCw, known ? Unnamed::None : Unnamed::NamesAndModes);
  c.SetMults(1, CountriesRecipe(c.Countries()));
  // Kind 2 holds the seven entries of NumbersRecipe, 1 to 7.
  c.SetMults(2, NumbersRecipe(1, 7));
  c.SetMultNames({"Russian Oblast", "Russian sections"});
  return true;
}

bool SetupRusCup(DefinitionContext& c, const DefinitionArg& a) {
  const bool known = a.Is("CW") || a.Is("SSB") || a.Is("RTTY");
  // RTTY picks the digital entry, whose table modes are RTTY and PSK63 on HF5. SSB picks the SSB
  // entry. CW and unknown arguments pick the CW entry, and the unknown ones leave it unnamed.
  c.Create(a.Is("RTTY") ? kRusCupDigi : a.Is("SSB") ? kRusCupSsb : kRusCupCw,
           known ? Unnamed::None : Unnamed::NamesAndModes);
  // Gives 77 grid fields, IL to RR and then AL to AR.
  c.SetMults(1, RussianGridFields());
  c.SetMultNames({"Grid squares"});
  return true;
}

bool SetupR0Champ(DefinitionContext& c, const DefinitionArg&) {
  // As in SetupRusChamp, a points file that fails to load ends the setup with false before any
  // contest is created.
  if (!LoadSectionPoints(kR0ChampPointsFile, c.Setup.Scoring, c.Error)) return false;
  c.Create(kR0Champ);
  c.SetMults(1, NumbersRecipe(1, 7));
  c.SetMultNames({"Russian sections"});
  return true;
}

bool SetupR0Open(DefinitionContext& c, const DefinitionArg&) {
  c.Create(kR0Open);
  // Kind 1 is cleared and no caption is written; the table gives this contest 0 kinds.
  c.SetMults(1, {});
  return true;
}

bool SetupAsiaChamp(DefinitionContext& c, const DefinitionArg&) {
  c.Create(kAsiaChamp);
  c.SetMults(1, {});
  return true;
}

bool SetupOZChR(DefinitionContext& c, const DefinitionArg&) {
  c.Create(kOzChR);
  // Countries with the prefix UA9 are left out of kind 1. Kind 2 adds ITU zones 1 to 75, although
  // only one caption is written.
  c.SetMults(1, CountriesRecipe(c.Countries(), CountryFilter().Without({"UA9"})));
  c.SetMults(2, ZonesRecipe(1, 75));
  c.SetMultNames({"P-150-C list/ITU zones"});
  return true;
}

bool SetupCQM(DefinitionContext& c, const DefinitionArg&) {
  c.Create(kCqM);
  c.SetMults(1, CountriesRecipe(c.Countries(), CountryFilter().Without({"UA9"})));
  c.SetMultNames({"P-150-C list"});
  return true;
}

bool SetupTembrikCup(DefinitionContext& c, const DefinitionArg&) {
  c.Create(kTembrikCup);
  c.SetMults(1, ZonesRecipe(1, 75));
  c.SetMultNames({"ITU zones"});
  return true;
}

bool SetupRDXC(DefinitionContext& c, const DefinitionArg&) {
  TContest& contest = c.Create(kRdxc);
  // SerialNo is 0 when OwnCountryUaOrR1 holds and 1 otherwise.
  contest.SerialNo = c.OwnCountryUaOrR1() ? 0 : 1;
  c.SetMults(1, CountriesRecipe(c.Countries()));
  c.SetMults(2, TableRecipe(RusOblasts));
  c.SetMultNames({"DXCC", "Russian oblasts"});
  // RUS.DOM and the second prefix list load after both kinds are set.
  c.LoadDomestic("RUS.DOM");
  c.LoadSecondList();
  return true;
}

bool SetupRDA(DefinitionContext& c, const DefinitionArg&) {
  TContest& contest = c.Create(kRda);
  const bool russian = c.OwnCountryUaOrR1();
  // Stations for which OwnCountryUaOrR1 holds get two kinds and SerialNo 0. Others get one kind
  // and SerialNo 1, which overrides the table's 1 kind and serial 1.
  contest.MultCount = russian ? 2 : 1;
  contest.SerialNo = russian ? 0 : 1;
  c.SetMults(1, DomesticNamesRecipe(c.LoadDomestic("RDA.DOM")));
  if (russian) {
    c.SetMults(2, CountriesRecipe(c.Countries()));
    c.SetMultNames({"Russian districts", "DXCC"});
  } else {
    c.SetMultNames({"Russian districts"});
  }
  // The second list loads for every station, not only in the Russian branch.
  c.LoadSecondList();
  return true;
}

bool SetupSouthDistrictCup(DefinitionContext& c, const DefinitionArg&) {
  c.Create(kSouthDistrictCup);
  // Kind 1 starts empty, unlike the Ural cup, which fills it with the 77 fields.
  c.SetMults(1, {});
  c.SetMultNames({"Grid squares"});
  return true;
}

bool SetupUralCup(DefinitionContext& c, const DefinitionArg&) {
  c.Create(kUralCup);
  c.SetMults(1, RussianGridFields());
  c.SetMultNames({"Grid squares"});
  return true;
}

bool SetupRusYouth(DefinitionContext& c, const DefinitionArg&) {
  c.Create(kRusYouth);
  // Takes the keys, not the names, of RUS_MOL.DOM.
  c.SetMults(1, DomesticKeysRecipe(c.LoadDomestic("RUS_MOL.DOM")));
  c.SetMultNames({"Regions"});
  return true;
}

bool SetupQVJN(DefinitionContext& c, const DefinitionArg&) {
  c.Create(kQvjn);
  return true;
}

}  // namespace quorva
