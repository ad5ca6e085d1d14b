// Regional, club and memorial contests of Russia, Ukraine and Asia, and the
// Ukrainian and Kazakh DX contests.
#include <algorithm>

#include "contests/builtin_tables.h"
#include "contests/catalogue.h"
#include "contests/list_recipes.h"
#include "engine/codepoints.h"
#include "engine/contest_names.h"

namespace quorva {

namespace {

// Name, Cabrillo name, format, modes, bands, WAE, kinds, tours, serial.
const ContestFields kFields[] = {
    {kKdrWeek, "Неделя активнос", 1, "CW SSB PSK", "HF9", 1, 1, 0, 0},
    {kPolarRadist, "Полярный радист", 1, "CW", "HF6", 1, 1, 0, 1},
    {kArcticCup, "Кубок Арктики", 1, "SSB", "HF6", 1, 1, 0, 1},
    {kPolarSprint, "Весенний Полярн", 1, "CW SSB", "HF5", 1, 1, 0, 1},
    {kQm8flMemorial, "QM8FL", 1, "CW", "160m 80m 40m", 1, 2, 0, 0},
    {kVolgaChamp, "Chempionat Povo", 1, "CW", "40m 20m 15m 10m", 1, 1, 0, 1},
    {kPortalContest, kPortalName, 1, "CW SSB", "80m 40m 20m", 1, 1, 0, 1},
    {kRusYlOm, "RADIO-YL-OM", 1, "CW SSB", "40m 20m", 1, 0, 0, 0},
    {kStPeteCup, "UA1A", 1, "CW SSB", "80m 40m 20m", 1, 1, 0, 0},
    {kQk3vtCup, "ALRS-QK3VT-CUP", 1, "CW SSB", "HF5", 1, 1, 0, 0},
    {kUa2Qp, "UA2", 1, "CW SSB", "80m 40m 20m", 1, 0, 0, 1},
    {kUa3r, "UA3R", 1, "CW SSB", "160m 80m 40m 20m", 1, 1, 0, 0},
    {kUa3rSprint, "UA3R_M", 1, "CW SSB", "160m 80m 40m 20m", 1, 1, 0, 1},
    {kUa4n, "UA4N", 1, "CW SSB", "160m 80m", 1, 1, 0, 1},
    {kHurnalMemorial, "HURNAL", 1, "SSB", "160m 80m", 1, 0, 0, 1},
    {kUkrChampCw, "UKR_CH_CW", 1, "CW", "160m 80m", 1, 1, 0, 1},
    {kUkrChampSsb, "UKR_CH_SSB", 1, "SSB", "160m 80m", 1, 1, 0, 1},
    {kUkrChampRtty, "UKR_CH_RTTY", 1, "RTTY", "160m 80m", 1, 1, 0, 1},
    {kUkrCupLp, "UKR-CUP", 1, "CW", "80m 40m", 1, 1, 0, 1},
    {kUdxc, "UDXC", 1, "CW SSB", "HF6", 1, 2, 0, 1},
    {kUnDx, "UN DX Contest", 1, "CW SSB", "HF6", 1, 2, -1, 1},
    {kNauryz, "NAURUZ", 1, "CW SSB", "HF5", 1, 1, 0, 0},
    {kBlackSeaCup, "BSCI", 1, "CW SSB", "HF6", 1, 1, 0, 0},
    {kRcc, "RCC", 1, "CW SSB", "HF5", 1, 1, 0, 0},
};

// Prefix followed by 01 to n.
NameList Numbered(std::string_view prefix, int n) {
  // Puts the prefix in front of each entry of ZonesRecipe(1, n), so Numbered("TB", 32) gives 32
  // names, TB01 to TB32.
  NameList out;
  for (const std::string& z : ZonesRecipe(1, n)) out.push_back(std::string(prefix) + z);
  return out;
}

// Shared by both Arctic setups. SerialNo becomes 0 when the station's own State begins with "AC"
// and 1 otherwise, which replaces the table's 1. Kind 1 takes the names of AC.DOM. It writes to
// the contest that Create returned, so Create must run first.
void ArcticClubMembers(DefinitionContext& c, TContest& contest) {
  contest.SerialNo = c.OwnStateBeginsAC() ? 0 : 1;
  c.SetMults(1, DomesticNamesRecipe(c.LoadDomestic("AC.DOM")));
  c.SetMultNames({"AC members"});
}

void UkrainianOblasts(DefinitionContext& c) {
  c.SetMults(1, DomesticNamesRecipe(c.LoadDomestic("UKRAINE.DOM")));
  c.SetMultNames({"Ukrainian oblasts"});
}

}  // namespace

// Read by AllContestFields and FindContestFields, which reach this table after the world,
// national, digital and Russian families.
std::span<const ContestFields> RegionalFields() { return kFields; }

bool SetupKDRWeek(DefinitionContext& c, const DefinitionArg&) {
  c.Create(kKdrWeek);
  c.SetMults(1, DomesticNamesRecipe(c.LoadDomestic("KDR.DOM")));
  c.SetMultNames({"KDR members"});
  return true;
}

bool SetupPolarArctic(DefinitionContext& c, const DefinitionArg& a) {
  // "CW" picks the Polar radist entry; any other argument, unknown ones included, picks the Arctic
  // Cup.
  ArcticClubMembers(c, c.Create(a.Is("CW") ? kPolarRadist : kArcticCup));
  return true;
}

bool SetupPolarSprint(DefinitionContext& c, const DefinitionArg&) {
  ArcticClubMembers(c, c.Create(kPolarSprint));
  return true;
}

bool SetupQM8FLMemorial(DefinitionContext& c, const DefinitionArg&) {
  c.Create(kQm8flMemorial);
  c.SetMults(1, DomesticKeysRecipe(c.LoadDomestic("ua9w.DOM")));
  // Kind 2 is cleared to an empty list. The table gives this contest 2 kinds, but a single caption
  // covers both.
  c.SetMults(2, {});
  c.SetMultNames({"BA regions + WPX"});
  return true;
}

bool SetupVolgaChamp(DefinitionContext& c, const DefinitionArg&) {
  c.Create(kVolgaChamp);
  // Kind 1 starts with no entries.
  c.SetMults(1, {});
  c.SetMultNames({"Word prefixes"});
  return true;
}

bool SetupPortalContest(DefinitionContext& c, const DefinitionArg&) {
  c.Create(kPortalContest);
  c.SetMults(1, DomesticKeysRecipe(c.LoadDomestic(kPortalDomesticFile)));
  c.SetMultNames({"Forum members"});
  return true;
}

bool SetupRusYLOM(DefinitionContext& c, const DefinitionArg&) {
  // No multiplier list or caption is set here; the table gives this contest 0 kinds.
  c.Create(kRusYlOm);
  return true;
}

bool SetupStPeteCup(DefinitionContext& c, const DefinitionArg&) {
  c.Create(kStPeteCup);
  // Two numbered runs are joined into one kind: SP01 to SP20, then LO01 to LO36, 56 names in all.
  c.SetMults(1, Numbered("SP", 20) + Numbered("LO", 36));
  c.SetMultNames({"R1A/R1C districts"});
  return true;
}

bool SetupQK3VTCup(DefinitionContext& c, const DefinitionArg&) {
  TContest& contest = c.Create(kQk3vtCup);
  static constexpr std::string_view kLocalAreas[] = {"1A", "1B", "1C", "1D", "1F", "1G",
                                                     "1H", "1I", "1J", "1L", "1M"};
  // Takes code points 3 and 4 of the own call: "UA1ABC" gives "1A" and counts as local, while
  // "R1AB" gives "AB" and does not.
  const std::string area = CpCopy(c.Station().Call, 3, 2);
  const bool local = std::find(std::begin(kLocalAreas), std::end(kLocalAreas), area) != std::end(kLocalAreas);
  if (local) {
    // Local stations get two kinds instead of the table's one, countries and the Russian oblast
    // table. RUS.DOM and the second prefix list load after both lists are set.
    contest.MultCount = 2;
    c.SetMults(1, CountriesRecipe(c.Countries()));
    c.SetMults(2, TableRecipe(RusOblasts));
    c.SetMultNames({"DXCC", "Russian oblasts"});
    c.LoadDomestic("RUS.DOM");
    c.LoadSecondList();
  } else {
    // Every district of the file, its last one included.
    c.SetMults(1, DomesticKeysRecipe(c.LoadDomestic("qk3vt.DOM")));
    c.SetMultNames({"R1A/R1C districts"});
  }
  return true;
}

bool SetupUA2QP(DefinitionContext& c, const DefinitionArg&) {
  TContest& contest = c.Create(kUa2Qp);
  // Only a country of exactly "UA2" gets SerialNo 0; every other station keeps 1.
  contest.SerialNo = c.OwnCountryIs({"UA2"}) ? 0 : 1;
  return true;
}

bool SetupUA3R(DefinitionContext& c, const DefinitionArg&) {
  c.Create(kUa3r);
  // Gives 32 names, TB01 to TB32.
  c.SetMults(1, Numbered("TB", 32));
  c.SetMultNames({"Tambov region districts"});
  return true;
}

bool SetupUA3RSprint(DefinitionContext& c, const DefinitionArg&) {
  c.Create(kUa3rSprint);
  c.SetMults(1, TableRecipe(RusOblasts));
  c.SetMultNames({"Russian oblasts"});
  // RUS.DOM and the second list load after the oblast table is set, in the same order as the local
  // branch of the QK3VT cup.
  c.LoadDomestic("RUS.DOM");
  c.LoadSecondList();
  return true;
}

bool SetupUA4N(DefinitionContext& c, const DefinitionArg&) {
  c.Create(kUa4n);
  // Takes the 40 entries of ZonesRecipe, 1 to 40.
  c.SetMults(1, ZonesRecipe(1, 40));
  c.SetMultNames({"Kirov regions"});
  return true;
}

bool SetupHurnalMemorial(DefinitionContext& c, const DefinitionArg&) {
  c.Create(kHurnalMemorial);
  return true;
}

bool SetupUkrChamp(DefinitionContext& c, const DefinitionArg& a) {
  // An argument other than CW, SSB or RTTY still builds the CW entry, but with
  // Unnamed::NamesAndModes. Create then leaves the name, Cabrillo name and modes unset, while
  // bands and counts still come from the table.
  const bool known = a.Is("CW") || a.Is("SSB") || a.Is("RTTY");
  c.Create(a.Is("RTTY") ? kUkrChampRtty : a.Is("SSB") ? kUkrChampSsb : kUkrChampCw,
           known ? Unnamed::None : Unnamed::NamesAndModes);
  UkrainianOblasts(c);
  return true;
}

bool SetupUkrCupLP(DefinitionContext& c, const DefinitionArg&) {
  c.Create(kUkrCupLp);
  UkrainianOblasts(c);
  return true;
}

bool SetupUDXC(DefinitionContext& c, const DefinitionArg&) {
  TContest& contest = c.Create(kUdxc);
  // The match is exact: only a country of "UR" counts as Ukrainian.
  const bool ukrainian = c.OwnCountryIs({"UR"});
  // UKRAINE.DOM loads for every station, before the branch. The reference names the context's
  // domestic list and is read only in the non-Ukrainian branch.
  const TDomesticList& oblasts = c.LoadDomestic("UKRAINE.DOM");
  c.SetMults(1, CountriesRecipe(c.Countries()));
  if (ukrainian) {
    // Ukrainian stations drop to one kind, DXCC, with SerialNo 0, against the table's 2 kinds and
    // serial 1.
    contest.MultCount = 1;
    contest.SerialNo = 0;
    c.SetMultNames({"DXCC"});
  } else {
    c.SetMults(2, DomesticNamesRecipe(oblasts));
    c.SetMultNames({"DXCC", "Ukrainian oblasts"});
  }
  return true;
}

bool SetupUNDX(DefinitionContext& c, const DefinitionArg&) {
  TContest& contest = c.Create(kUnDx);
  // A UN station gets SerialNo 0 and every other station 1; both kinds are set for every station.
  contest.SerialNo = c.OwnCountryIs({"UN"}) ? 0 : 1;
  c.SetMults(1, CountriesRecipe(c.Countries()));
  c.SetMults(2, DomesticKeysRecipe(c.LoadDomestic("KAZAKH.DOM")));
  c.SetMultNames({"DXCC", "UN regions"});
  return true;
}

bool SetupNauryz(DefinitionContext& c, const DefinitionArg&) {
  c.Create(kNauryz);
  // One kind holds the 75 ITU zones followed by the keys of NAURYZ.DOM.
  c.SetMults(1, ZonesRecipe(1, 75) + DomesticKeysRecipe(c.LoadDomestic("NAURYZ.DOM")));
  c.SetMultNames({"ITU zones and CA viloyats"});
  return true;
}

bool SetupBlackSeaCup(DefinitionContext& c, const DefinitionArg&) {
  c.Create(kBlackSeaCup);
  c.SetMults(1, ZonesRecipe(1, 75) + DomesticKeysRecipe(c.LoadDomestic("BSCI.DOM")));
  c.SetMultNames({"ITU zones, HQ stations, BS countries and BSCC members"});
  return true;
}

bool SetupRCC(DefinitionContext& c, const DefinitionArg&) {
  c.Create(kRcc);
  // As in the Black Sea cup, zones 1 to 75 come first, but RCC.DOM contributes names rather than
  // keys.
  c.SetMults(1, ZonesRecipe(1, 75) + DomesticNamesRecipe(c.LoadDomestic("RCC.DOM")));
  c.SetMultNames({"RCC members"});
  return true;
}

}  // namespace quorva
