// RTTY and digital contests.
#include "contests/builtin_tables.h"
#include "contests/catalogue.h"
#include "contests/list_recipes.h"
#include "engine/codepage.h"
#include "engine/contest_names.h"

namespace quorva {
namespace {

// Name, Cabrillo name, format, modes, bands, WAE, kinds, tours, serial.
const ContestFields kFields[] = {
    {kArrlRtty, "ARRL-RTTY", 1, "RTTY", "HF5", 1, 1, 0, 0},
    {kAnatolianRtty, "Anatolian RTTY", 1, "RTTY", "HF5", 0, 2, 0, 1},
    {kAnatolianPsk, "Anatolian PSK31", 1, "PSK", "HF5", 0, 2, 0, 1},
    {kBartgSprint, "BARTG Sprint Co", 1, "RTTY", "HF5", 0, 3, 0, 1},
    {kDarcCorona, "DARC 10 m Digit", 1, "RTTY PSK AMTOR", "10m", 0, 2, 0, 1},
    {kCqRjRtty, "CQ-WW-RTTY", 1, "RTTY", "HF5", 1, 3, 0, 0},
    {kDlDxRtty, "DL-DX-RTTY", 1, "RTTY", "HF5", 1, 2, 0, 0},
    {kEaRtty, "EA_RTTY", 1, "RTTY", "HF5", 1, 2, 0, 0},
    {kEpcUkraine, "EPCUR", 1, "PSK", "HF5", 1, 2, 0, 1},
    {kEpcRussia, "EPC Russia DX C", 9, "BPSK QPSK", "HF6", 1, 2, 0, 0},
    {kJarts, "JARTS-RTTY", 1, "RTTY", "HF5", 1, 1, 0, 0},
    {kMakrothen, "TMC-RTTY", 1, "RTTY", "HF5", 1, 0, 0, 0},
    {kOkRtty, "OK DX RTTY Cont", 1, "RTTY", "HF5", 1, 2, 0, 0},
    {kRusPsk, "Russian PSK DX ", 1, "PSK", "HF5", 0, 2, 0, 0},
    {kRusRtty, "Russian RTTY WW", 1, "RTTY", "HF5", 0, 2, 0, 0},
    {kSartg, "SART-RTTY", 1, "RTTY", "HF5", 1, 2, 0, 1},
    {kSccRtty, "SCC RTTY Champi", 1, "RTTY", "HF5", 1, 1, 0, 0},
    {kSpDxRtty, "SPDX RTTY", 1, "RTTY", "HF5", 1, 3, 0, 1},
    {kTaraGridDip, "TARA Grid Dip", 1, "RTTY PSK", "HF5", 1, 1, 0, 0},
    {kUkrRttyChamp, "UKR-CHAMP-RTTY", 1, "RTTY", "HF6", 1, 1, 0, 0},
    {kKarde, "KARDE_RTTY", 1, "RTTY", "HF5", 1, 1, 0, 0},
    {kWaeRtty, "WAE-RTTY", 1, "RTTY", "HF5", 1, 1, 0, 0},
    {kWpxRtty, "CQ-WPX-RTTY", 1, "RTTY", "HF5", 1, 1, 0, 1},
};

// Appends AreasRecipe(p, 0, 9) for each prefix in the order given, so the result is grouped by
// prefix: every entry of the first prefix comes before any entry of the second, unlike
// InterleavedAreas. An empty prefix list gives an empty NameList.
NameList AreasOf(std::initializer_list<std::string_view> prefixes) {
  NameList out;
  for (std::string_view p : prefixes) out += AreasRecipe(p, 0, 9);
  return out;
}

// K, VE and JA with every digit, VK with 1 to 8, digit by digit.
NameList InterleavedAreas() {
  NameList out;
  for (int d = 0; d <= 9; ++d) {
    // Builds the one-character digit for d, so d = 3 gives "3" and the pushes below give K3, VE3,
    // JA3 and VK3 in that order.
    const std::string digit(1, static_cast<char>('0' + d));
    for (std::string_view p : {"K", "VE", "JA"}) out.push_back(std::string(p) + digit);
    // VK is skipped for digits 0 and 9, which is why the list holds 8 VK entries against 10 each
    // for K, VE and JA.
    if (d >= 1 && d <= 8) out.push_back("VK" + digit);
  }
  return out;
}

// Both Russian contests share this after their own Create. Kind 1 gets the DXCC list and kind 2
// the RusOblasts table, and RUS.DOM is loaded as the domestic list.
void RussianWorldWide(DefinitionContext& c) {
  c.SetMults(1, CountriesRecipe(c.Countries()));
  c.SetMults(2, TableRecipe(RusOblasts));
  c.SetMultNames({"DXCC", "Russian oblasts"});
  c.LoadDomestic("RUS.DOM");
}

}  // namespace

// Returns a view of the namespace-scope table above, which lives for the whole program, so a
// caller may keep the span.
std::span<const ContestFields> DigitalFields() { return kFields; }

bool SetupARRLRTTY(DefinitionContext& c, const DefinitionArg&) {
  c.Create(kArrlRtty);
  // Kind 1 is one list: the DXCC countries with K and VE taken out, followed by the US states and
  // the VEProvinces2 entries. Each table is given its own K· or VE· marker in place of the two
  // countries removed.
  c.SetMults(1, CountriesRecipe(c.Countries(), CountryFilter().Without({"K", "VE"})) + TableRecipe(USStates, "K\u00B7") +
                    TableRecipe(VEProvinces2, "VE\u00B7"));
  c.SetMultNames({"DXCC and K/VE states"});
  return true;
}

bool SetupAnatolian(DefinitionContext& c, const DefinitionArg& a) {
  // Only the argument RTTY selects the RTTY contest; any other argument, not just PSK, falls to
  // the PSK31 one.
  c.Create(a.Is("RTTY") ? kAnatolianRtty : kAnatolianPsk);
  // The country list goes through CountryFilter().WithoutWaeOnly(), as in the BARTG, DARC 10 m and
  // DL-DX setups, while CQ-WW-RTTY and several others take c.Countries() unfiltered.
  c.SetMults(1, CountriesRecipe(c.Countries(), CountryFilter().WithoutWaeOnly()));
  // Five prefixes give five AreasRecipe blocks, in the listed order JA, K, TA, VE, VK.
  c.SetMults(2, AreasOf({"JA", "K", "TA", "VE", "VK"}));
  c.SetMultNames({"DXCC", "K/JA/TA/VE/VK call areas"});
  return true;
}

bool SetupBARTGSprint(DefinitionContext& c, const DefinitionArg&) {
  c.Create(kBartgSprint);
  c.SetMults(1, CountriesRecipe(c.Countries(), CountryFilter().WithoutWaeOnly()));
  c.SetMults(2, AreasOf({"JA", "K", "VE", "VK"}));
  // Three kinds here, matching the 3 in the kinds column of this contest's row.
  c.SetMults(3, TableRecipe(Continents));
  c.SetMultNames({"DXCC", "K/JA/VE/VK areas", "Continents"});
  return true;
}

bool SetupDARCCorona(DefinitionContext& c, const DefinitionArg&) {
  c.Create(kDarcCorona);
  c.SetMults(1, CountriesRecipe(c.Countries(), CountryFilter().WithoutWaeOnly()));
  c.SetMults(2, AreasOf({"JA", "K", "VE"}));
  c.SetMultNames({"DXCC", "K/JA/VE call areas"});
  return true;
}

bool SetupCQRJRTTY(DefinitionContext& c, const DefinitionArg&) {
  c.Create(kCqRjRtty);
  c.SetMults(1, CountriesRecipe(c.Countries()));
  // Kind 2 holds the entries of ZonesRecipe(1, 40). Kind 3 joins the two state tables with no
  // marker, unlike ARRL-RTTY's K· and VE·.
  c.SetMults(2, ZonesRecipe(1, 40));
  c.SetMults(3, TableRecipe(USStates) + TableRecipe(VEProvinces2));
  c.SetMultNames({"DXCC", "CQ zones", "K/VE states"});
  return true;
}

bool SetupDLDXRTTY(DefinitionContext& c, const DefinitionArg&) {
  c.Create(kDlDxRtty);
  c.SetMults(1, CountriesRecipe(c.Countries(), CountryFilter().WithoutWaeOnly()));
  c.SetMults(2, AreasOf({"JA", "K", "VE", "VK"}));
  c.SetMultNames({"DXCC", "K/JA/VE/VK areas"});
  return true;
}

bool SetupEARTTY(DefinitionContext& c, const DefinitionArg&) {
  c.Create(kEaRtty);
  c.SetMults(1, CountriesRecipe(c.Countries()));
  // Every province of the file, its last one included, as the King of Spain contest takes them.
  c.SetMults(2, DomesticKeysRecipe(c.LoadDomestic("Spain.DOM")) + AreasOf({"K", "VE", "JA"}) + AreasRecipe("VK", 1, 8));
  c.SetMultNames({"DXCC", "Spain provinces and K/VE/JA/VK areas"});
  return true;
}

bool SetupEPCUkraine(DefinitionContext& c, const DefinitionArg&) {
  TContest& contest = c.Create(kEpcUkraine);
  // SerialNo becomes 0 for a UR station and 1 for any other, whatever the table row holds.
  contest.SerialNo = c.OwnCountryIs({"UR"}) ? 0 : 1;
  c.SetMults(1, CountriesRecipe(c.Countries()));
  c.SetMults(2, DomesticKeysRecipe(c.LoadDomestic("EPCUR.DOM")));
  c.SetMultNames({"DXCC", "UR oblast"});
  return true;
}

bool SetupEPCRussia(DefinitionContext& c, const DefinitionArg&) {
  c.Create(kEpcRussia);
  // Kind 1 uses the names of EPCRU.DOM's entries rather than their keys, as UKR-CHAMP-RTTY does;
  // kind 2, named Grids, is given an empty list.
  c.SetMults(1, DomesticNamesRecipe(c.LoadDomestic("EPCRU.DOM")));
  c.SetMults(2, {});
  c.SetMultNames({"EPC RU members", "Grids"});
  return true;
}

bool SetupJARTS(DefinitionContext& c, const DefinitionArg&) {
  c.Create(kJarts);
  // The filter takes K, VE and JA with digits 0 to 9 and VK with 1 to 8, the same ranges
  // InterleavedAreas builds for SARTG, but here they are handed to CountriesRecipe instead of
  // forming a second kind.
  c.SetMults(1, CountriesRecipe(c.Countries(), CountryFilter().WithAreas({AreaDigits("K", 0, 9), AreaDigits("VE", 0, 9),
                                                          AreaDigits("JA", 0, 9), AreaDigits("VK", 1, 8)})));
  c.SetMultNames({"DXCC and K/VE/JA/VK areas"});
  return true;
}

bool SetupMakrothen(DefinitionContext& c, const DefinitionArg&) {
  // Only creates the contest: no multiplier lists or names, matching the 0 in this row's kinds
  // column.
  c.Create(kMakrothen);
  return true;
}

bool SetupOKRTTY(DefinitionContext& c, const DefinitionArg&) {
  c.Create(kOkRtty);
  c.SetMults(1, CountriesRecipe(c.Countries()));
  c.SetMults(2, {});
  c.SetMultNames({"CQ zones", "OK calls"});
  return true;
}

bool SetupRusPSK(DefinitionContext& c, const DefinitionArg&) {
  c.Create(kRusPsk);
  // RusPSK and RusRTTY differ only in the name passed to Create; everything else comes from
  // RussianWorldWide.
  RussianWorldWide(c);
  return true;
}

bool SetupRusRTTY(DefinitionContext& c, const DefinitionArg&) {
  c.Create(kRusRtty);
  RussianWorldWide(c);
  return true;
}

bool SetupSARTG(DefinitionContext& c, const DefinitionArg&) {
  c.Create(kSartg);
  c.SetMults(1, CountriesRecipe(c.Countries()));
  // 38 entries: 30 of K, VE and JA and 8 of VK.
  c.SetMults(2, InterleavedAreas());
  c.SetMultNames({"DXCC", "K/VE/JA/VK areas"});
  c.LoadDomestic("Spain.DOM");
  return true;
}

bool SetupSCCRTTY(DefinitionContext& c, const DefinitionArg&) {
  c.Create(kSccRtty);
  // Kind 1 is set to an empty list, and RUS.DOM is still loaded as the domestic list.
  c.SetMults(1, {});
  c.SetMultNames({"Year of license"});
  c.LoadDomestic("RUS.DOM");
  return true;
}

bool SetupSPDXRTTY(DefinitionContext& c, const DefinitionArg&) {
  TContest& contest = c.Create(kSpDxRtty);
  // Same rule as EPC Ukraine: SerialNo is 0 for an SP station and 1 otherwise.
  contest.SerialNo = c.OwnCountryIs({"SP"}) ? 0 : 1;
  c.SetMults(1, CountriesRecipe(c.Countries()));
  c.SetMults(2, TableRecipe(Continents));
  c.SetMults(3, TableRecipe(SPProvinces));
  c.SetMultNames({"DXCC", "Continents", "Polish provinces"});
  return true;
}

bool SetupTARAGridDip(DefinitionContext& c, const DefinitionArg&) {
  c.Create(kTaraGridDip);
  // A single kind filled from SquaresRecipe, with no country list.
  c.SetMults(1, SquaresRecipe());
  c.SetMultNames({"Grid locators"});
  return true;
}

bool SetupUkrRTTYChamp(DefinitionContext& c, const DefinitionArg&) {
  c.Create(kUkrRttyChamp);
  c.SetMults(1, DomesticNamesRecipe(c.LoadDomestic("UKRAINE.DOM")));
  c.SetMultNames({"Region codes"});
  return true;
}

bool SetupKarde(DefinitionContext& c, const DefinitionArg&) {
  c.Create(kKarde);
  c.SetMults(1, CountriesRecipe(c.Countries(), CountryFilter().WithAreas({AreaDigits("K", 0, 9), AreaDigits("VE", 0, 9),
                                                          AreaDigits("VK", 0, 9), AreaDigits("JA", 0, 9),
                                                          AreaDigits("ZL", 1, 4)})));
  c.SetMultNames({"DXCC and K/VE/JA/VK/ZL areas"});
  std::string error;
  // LoadPointsTable fills c.Setup.Scoring and reports through error. On failure the setup returns
  // whatever c.Fail returns, with a fixed message when error came back empty, so a failed read
  // always carries some text.
  if (!LoadPointsTable(c.Setup.Scoring, &error))
    return c.Fail(error.empty() ? std::string("points.tbl could not be read") : error);
  return true;
}

bool SetupWAERTTY(DefinitionContext& c, const DefinitionArg&) {
  c.Create(kWaeRtty);
  // Besides the digit ranges, UA9 is split by the listed entries UA9 and UA0 rather than by a
  // digit range.
  c.SetMults(1, CountriesRecipe(c.Countries(),
                                CountryFilter().WithAreas({AreaDigits("K", 0, 9), AreaDigits("VE", 0, 9), AreaDigits("JA", 0, 9),
                                           AreaDigits("ZL", 1, 6), AreaDigits("VK", 1, 8), AreaDigits("ZS", 0, 7),
                                           AreaDigits("PY", 1, 9), AreaEntries("UA9", {"UA9", "UA0"})})));
  c.SetMultNames({"DXCC+K/VE/VK/ZL/ZS/JA/PY/UA9 call areas"});
  // QTCs go both ways in RTTY.
  if (!c.Countries().Countries.empty()) c.Qtc = QtcRequest{true, AnsiUpperCase(c.Station().Cont) == "EU"};
  return true;
}

bool SetupWPXRTTY(DefinitionContext& c, const DefinitionArg&) {
  c.Create(kWpxRtty);
  // Kind 1 is given an empty list for this contest.
  c.SetMults(1, {});
  c.SetMultNames({"Word prefixes"});
  return true;
}

}  // namespace quorva
