/*
 * Turns a selection name into the session's contest. The name's row in the table picks a
 * definition, its argument and the country list to load. SetContest builds a fresh ContestSetup,
 * loads that list into it and runs the definition through a DefinitionContext. Only on success
 * does the draft replace the session's setup, and only then are the observer's calls made. A
 * failure leaves the session as it was and still lays the windows out. The start-up helpers read
 * the contest list file and pass its names to SetContest, with DXpedition mode as the last resort.
 */
#include "contests/contest_selection.h"

#include <algorithm>
#include <exception>

#include "contests/catalogue.h"
#include "engine/app_paths.h"
#include "engine/codepage.h"
#include "engine/contest_names.h"
#include "engine/file_util.h"
#include "engine/record_upkeep.h"

namespace quorva {
namespace {

// Selection name, definition, its name, argument, country list.
const SelectionRow kSelectionTable[] = {
    {kDxpedition, SetupDXpedition, "SetupDXpedition", {}, 1},
    {kCqmm, SetupCQMM, "SetupCQMM", {}, 1},
    {kCqWwDxSsb, SetupCQWW, "SetupCQWW", {"SSB"}, 1},
    {kCqWwDxCw, SetupCQWW, "SetupCQWW", {"CW"}, 1},
    {kArrl10, SetupARRL10, "SetupARRL10", {}, 1},
    {kRusChampCupSsb, SetupRusChampCup, "SetupRusChampCup", {"SSB"}, 1},
    {kRusChampCupCw, SetupRusChampCup, "SetupRusChampCup", {"CW"}, 1},
    {kArrlRtty, SetupARRLRTTY, "SetupARRLRTTY", {}, 1},
    {kJidx, SetupJIDX, "SetupJIDX", {kJidx}, 1},
    {kJidxHfCw, SetupJIDX, "SetupJIDX", {kJidxHfCw}, 1},
    {kJidxPhone, SetupJIDX, "SetupJIDX", {kJidxPhone}, 1},
    {kDarc10, SetupDARC10, "SetupDARC10", {}, 1},
    {kHaDxOld, SetupHADXOld, "SetupHADXOld", {}, 1},
    {kCq160Ssb, SetupCQ160, "SetupCQ160", {"SSB"}, 1},
    {kCq160Cw, SetupCQ160, "SetupCQ160", {"CW"}, 1},
    {kWpxRtty, SetupWPXRTTY, "SetupWPXRTTY", {}, 1},
    {kArrlDxCw, SetupARRLDX, "SetupARRLDX", {"CW"}, 1},
    {kArrlDxSsb, SetupARRLDX, "SetupARRLDX", {"SSB"}, 1},
    {kRefCw, SetupREF, "SetupREF", {"CW"}, 1},
    {kRefSsb, SetupREF, "SetupREF", {"SSB"}, 1},
    {kUbaDxCw, SetupUBADX, "SetupUBADX", {"CW"}, 1},
    {kUbaDxSsb, SetupUBADX, "SetupUBADX", {"SSB"}, 1},
    {kRdxc, SetupRDXC, "SetupRDXC", {}, 1},
    {kCqWpxCw, SetupWPX, "SetupWPX", {"CW"}, 1},
    {kCqWpxSsb, SetupWPX, "SetupWPX", {"SSB"}, 1},
    {kSpDx, SetupSPDX, "SetupSPDX", {}, 1},
    {kEaRtty, SetupEARTTY, "SetupEARTTY", {}, 1},
    {kGacw, SetupGACW, "SetupGACW", {}, 1},
    {kHolyland, SetupHolyland, "SetupHolyland", {}, 1},
    {kYuDx, SetupYUDX, "SetupYUDX", {}, 1},
    {kSpDxRtty, SetupSPDXRTTY, "SetupSPDXRTTY", {}, 1},
    {kHelvetia, SetupHelvetia, "SetupHelvetia", {}, 1},
    {kAriDx, SetupARIDX, "SetupARIDX", {}, 1},
    {kCqM, SetupCQM, "SetupCQM", {}, 2},
    {kOzChR, SetupOZChR, "SetupOZChR", {}, 2},
    {kKarde, SetupKarde, "SetupKarde", {}, 1},
    {kAnatolianRtty, SetupAnatolian, "SetupAnatolian", {"RTTY"}, 1},
    {kAnatolianPsk, SetupAnatolian, "SetupAnatolian", {"PSK31"}, 1},
    {kKingOfSpainSsb, SetupKingOfSpain, "SetupKingOfSpain", {"SSB"}, 1},
    {kKingOfSpainCw, SetupKingOfSpain, "SetupKingOfSpain", {"CW"}, 1},
    {kIaruFielddayCw, SetupIARUFieldday, "SetupIARUFieldday", {"CW"}, 1},
    {kIaruFielddaySsb, SetupIARUFieldday, "SetupIARUFieldday", {"SSB"}, 1},
    {kAllAsianCw, SetupAllAsian, "SetupAllAsian", {"CW"}, 1},
    {kAllAsianSsb, SetupAllAsian, "SetupAllAsian", {"SSB"}, 1},
    {kIaruHf, SetupIARUHF, "SetupIARUHF", {}, 1},
    {kVenezuela, SetupVenezuela, "SetupVenezuela", {}, 1},
    {kVenezuelaSsb, SetupVenezuela, "SetupVenezuela", {}, 1},
    {kCqVhf, SetupCQVHF, "SetupCQVHF", {}, 1},
    {kIota, SetupIOTA, "SetupIOTA", {}, 1},
    {kEuHfChamp, SetupEUHFChamp, "SetupEUHFChamp", {}, 1},
    {kRusRtty, SetupRusRTTY, "SetupRusRTTY", {}, 1},
    {kWaeCw, SetupWAE, "SetupWAE", {"CW"}, 1},
    {kWaeSsb, SetupWAE, "SetupWAE", {"SSB"}, 1},
    {kWaeRtty, SetupWAERTTY, "SetupWAERTTY", {}, 1},
    {kSartg, SetupSARTG, "SetupSARTG", {}, 1},
    {kKcj, SetupKCJ, "SetupKCJ", {}, 1},
    {kYoDx, SetupYODX, "SetupYODX", {}, 1},
    {kToec, SetupTOEC, "SetupTOEC", {}, 1},
    {kSccRtty, SetupSCCRTTY, "SetupSCCRTTY", {}, 1},
    {kUbaFielddayCw, SetupUBAFieldday, "SetupUBAFieldday", {"CW"}, 1},
    {kUbaFielddaySsb, SetupUBAFieldday, "SetupUBAFieldday", {"SSB"}, 1},
    {kSacCw, SetupSAC, "SetupSAC", {"CW"}, 1},
    {kSacSsb, SetupSAC, "SetupSAC", {"SSB"}, 1},
    {kCqRjRtty, SetupCQRJRTTY, "SetupCQRJRTTY", {}, 1},
    {kOceaniaCw, SetupOceania, "SetupOceania", {"CW"}, 1},
    {kOceaniaSsb, SetupOceania, "SetupOceania", {"SSB"}, 1},
    {kWag, SetupWAG, "SetupWAG", {}, 1},
    {kRsgb2128, SetupRSGB2128, "SetupRSGB2128", {}, 1},
    {kRsgb160, SetupRSGB160, "SetupRSGB160", {}, 1},
    {kTembrikCup, SetupTembrikCup, "SetupTembrikCup", {}, 2},
    {kCustomHf, SetupCustomHF, "SetupCustomHF", {}, 1},
    {kCustomVhf, SetupCustomVHF, "SetupCustomVHF", {}, 1},
    {kCustomHfDigi, SetupCustomHFDigi, "SetupCustomHFDigi", {}, 1},
    {kCustomVhfDigi, SetupCustomVHFDigi, "SetupCustomVHFDigi", {}, 1},
    {kJarts, SetupJARTS, "SetupJARTS", {}, 1},
    {kUdxc, SetupUDXC, "SetupUDXC", {}, 1},
    {kUa2Qp, SetupUA2QP, "SetupUA2QP", {}, 1},
    {kOkOmDx, SetupOKOM, "SetupOKOM", {}, 1},
    {kLzDx, SetupLZDX, "SetupLZDX", {}, 1},
    {kRusCupSsb, SetupRusCup, "SetupRusCup", {"SSB"}, 1},
    {kRusCupCw, SetupRusCup, "SetupRusCup", {"CW"}, 1},
    {kRusCupDigi, SetupRusCup, "SetupRusCup", {"RTTY"}, 1},
    {kArrl160, SetupARRL160, "SetupARRL160", {"CW"}, 1},
    {kCroatianCw, SetupCroatianCW, "SetupCroatianCW", {}, 1},
    {kOkRtty, SetupOKRTTY, "SetupOKRTTY", {}, 1},
    {kVeviZozidi, SetupVeviZozidi, "SetupVeviZozidi", {}, 1},
    {kRacWinter, SetupRACWinter, "SetupRACWinter", {}, 1},
    {kOldNewYear, SetupOldNewYear, "SetupOldNewYear", {}, 1},
    {kAsiaChamp, SetupAsiaChamp, "SetupAsiaChamp", {}, 1},
    {kAsiaChampCw, SetupAsiaChamp, "SetupAsiaChamp", {}, 1},
    {kAsiaChampSsb, SetupAsiaChamp, "SetupAsiaChamp", {}, 1},
    {kHaDx, SetupHADX, "SetupHADX", {}, 1},
    {kBartgSprint, SetupBARTGSprint, "SetupBARTGSprint", {}, 1},
    {kPacc, SetupPACC, "SetupPACC", {}, 1},
    {kUnDx, SetupUNDX, "SetupUNDX", {}, 1},
    {kMakrothen, SetupMakrothen, "SetupMakrothen", {}, 1},
    {kSouthDistrictCup, SetupSouthDistrictCup, "SetupSouthDistrictCup", {}, 1},
    {kR0Champ, SetupR0Champ, "SetupR0Champ", {}, 3},
    {kR0Open, SetupR0Open, "SetupR0Open", {}, 3},
    {kRusChampSsb, SetupRusChamp, "SetupRusChamp", {"SSB"}, 3},
    {kRusChampCw, SetupRusChamp, "SetupRusChamp", {"CW"}, 3},
    {kRusPsk, SetupRusPSK, "SetupRusPSK", {}, 1},
    {kUa3r, SetupUA3R, "SetupUA3R", {}, 1},
    {kUa3rSprint, SetupUA3RSprint, "SetupUA3RSprint", {}, 1},
    {kUa4n, SetupUA4N, "SetupUA4N", {}, 1},
    {kHurnalMemorial, SetupHurnalMemorial, "SetupHurnalMemorial", {}, 1},
    {kStPeteCup, SetupStPeteCup, "SetupStPeteCup", {}, 1},
    {kQk3vtCup, SetupQK3VTCup, "SetupQK3VTCup", {}, 1},
    {kUralCup, SetupUralCup, "SetupUralCup", {}, 1},
    {kRcc, SetupRCC, "SetupRCC", {}, 1},
    {kRda, SetupRDA, "SetupRDA", {}, 1},
    {kHfStars, SetupHFStars, "SetupHFStars", {}, 1},
    {kDlDxRtty, SetupDLDXRTTY, "SetupDLDXRTTY", {}, 1},
    {kTaraGridDip, SetupTARAGridDip, "SetupTARAGridDip", {}, 1},
    {kUkDxSsb, SetupUKDX, "SetupUKDX", {"", 1}, 1},
    {kUkDxCw, SetupUKDX, "SetupUKDX", {"", 0}, 1},
    {kUkDxRtty, SetupUKDX, "SetupUKDX", {"", 2}, 1},
    {kUkrRttyChamp, SetupUkrRTTYChamp, "SetupUkrRTTYChamp", {}, 1},
    {kDarcCorona, SetupDARCCorona, "SetupDARCCorona", {}, 1},
    {kMia, SetupMIA, "SetupMIA", {}, 1},
    {kQvjn, SetupQVJN, "SetupQVJN", {}, 1},
    {kPellosiMemorial, SetupPellosiMemorial, "SetupPellosiMemorial", {}, 1},
    {kSezioni, SetupSezioni, "SetupSezioni", {}, 1},
    {kUkrChampRtty, SetupUkrChamp, "SetupUkrChamp", {"RTTY"}, 1},
    {kUkrChampSsb, SetupUkrChamp, "SetupUkrChamp", {"SSB"}, 1},
    {kUkrChampCw, SetupUkrChamp, "SetupUkrChamp", {"CW"}, 1},
    {kUkrCupLp, SetupUkrCupLP, "SetupUkrCupLP", {}, 1},
    {kRusYouth, SetupRusYouth, "SetupRusYouth", {}, 1},
    {kPolarSprint, SetupPolarSprint, "SetupPolarSprint", {}, 1},
    {kPolarRadist, SetupPolarArctic, "SetupPolarArctic", {"CW"}, 1},
    {kArcticCup, SetupPolarArctic, "SetupPolarArctic", {"SSB"}, 1},
    {kVhfFieldDay, SetupVHFFieldDay, "SetupVHFFieldDay", {}, 1},
    {kVhfChampFo, SetupVHFChampFO, "SetupVHFChampFO", {}, 1},
    {kKdrWeek, SetupKDRWeek, "SetupKDRWeek", {}, 1},
    {kBlackSeaCup, SetupBlackSeaCup, "SetupBlackSeaCup", {}, 1},
    {kRusYlOm, SetupRusYLOM, "SetupRusYLOM", {}, 1},
    {kVolgaChamp, SetupVolgaChamp, "SetupVolgaChamp", {}, 1},
    {kWff, SetupWFF, "SetupWFF", {}, 1},
    {kEpcRussia, SetupEPCRussia, "SetupEPCRussia", {}, 1},
    {kEpcUkraine, SetupEPCUkraine, "SetupEPCUkraine", {}, 1},
    {kPortalContest, SetupPortalContest, "SetupPortalContest", {}, 1},
    {kQm8flMemorial, SetupQM8FLMemorial, "SetupQM8FLMemorial", {}, 1},
    {kNauryz, SetupNauryz, "SetupNauryz", {}, 1},
    {kFloridaQp, SetupFloridaQP, "SetupFloridaQP", {}, 1},
    {kGeorgiaQp, SetupGeorgiaQP, "SetupGeorgiaQP", {}, 1},
    {kMichiganQp, SetupMichiganQP, "SetupMichiganQP", {}, 1},
    {kMinnesotaQp, SetupMinnesotaQP, "SetupMinnesotaQP", {}, 1},
    {kNaqpCw, SetupNAQP, "SetupNAQP", {"CW"}, 1},
    {kNaqpSsb, SetupNAQP, "SetupNAQP", {"SSB"}, 1},
    {kNaqpRtty, SetupNAQP, "SetupNAQP", {"RTTY"}, 1},
    {kOhioQp, SetupOhioQP, "SetupOhioQP", {}, 1},
};

// Every method keeps the base class's empty body, so SetContest can call the observer without
// checking for null each time.
class NoObserver : public ContestSelectionObserver {};

}  // namespace

// The span views the static array, so it stays valid for the whole run of the program.
std::span<const SelectionRow> SelectionTable() { return kSelectionTable; }

// A linear scan that returns the first row whose name matches exactly.
const SelectionRow* FindSelectionRow(std::string_view selectionName) {
  for (const SelectionRow& row : kSelectionTable)
    if (row.SelectionName == selectionName) return &row;
  return nullptr;
}

// The points caption is always copied. Band headers, mode headers, panel count and cluster tabs
// are filled only when a contest exists, so before the first selection they stay empty and
// MultPanels stays 0.
ContestLayout LayoutOf(const ContestSetup& setup) {
  ContestLayout layout;
  layout.PointsCaption = setup.PointsCaption;
  if (!setup.CurrentContest) return layout;
  const TContest& contest = *setup.CurrentContest;
  layout.BandHeaders = contest.Bands;
  layout.ModeHeaders = contest.Modes;
  // MultCount is clamped to the three panels the layout has: MultCount 5 gives 3 panels, and a
  // negative count gives 0.
  layout.MultPanels = std::clamp<int32_t>(contest.MultCount, 0, 3);
  layout.ClusterBands = contest.Bands;
  return layout;
}

// The country is copied into a local before setup.StationCFG is passed on, so the lookup key is
// not the same object the call receives.
bool RederiveStationCountry(ContestSetup& setup) {
  const std::string country = setup.StationCFG.Country;
  return StationDataOfCountry(setup.Countries, country, setup.StationCFG);
}

SelectionResult SetContest(ContestSession& session, std::string_view selectionName,
                           ContestSelectionObserver* observer) {
  // This stands in when the caller passes no observer; it lives only for this call.
  NoObserver none;
  ContestSelectionObserver& out = observer ? *observer : none;
  SelectionResult result;
  const SelectionRow* row = FindSelectionRow(selectionName);
  if (!row) {
    result.Error = "No contest is named \"" + std::string(selectionName) + "\".";
    // An unknown name returns with Matched false and the Error text set. SelectionFailed is not
    // called here, but the windows are still laid out from the unchanged session.
    out.LayOut(LayoutOf(session));
    return result;
  }
  result.Matched = true;

  // The new state, built aside. The second country list starts empty; the
  // domestic list, the multiplier lists and the points table start as the
  // previous contest left them, for the definitions that keep them.
  ContestSetup draft;
  // Copying the shared pointer shares the previous contest object; it is not duplicated. Countries
  // and AltCountries are not copied, so both start empty. PointsCaption is not copied either, so
  // it starts at the ContestSetup default and a definition must set it again if it wants another
  // caption.
  draft.CurrentContest = session.CurrentContest;
  draft.Scoring = session.Scoring;
  draft.DomesticList = session.DomesticList;
  draft.StationCFG = session.StationCFG;
  bool stationChanged = false;

  // The context writes only into the draft. The session's ContestIniFileName is passed by
  // reference, because the custom definitions read their settings from that file.
  DefinitionContext context(draft, session.ContestIniFileName);
  bool ok = false;
  // Any exception from loading the list or from the definition becomes an ordinary failure with
  // e.what() as its reason, and the draft is thrown away.
  try {
    // Country list 2 loads P-150-C and 3 loads cty_rus; any other value loads CTY.DAT. For
    // example, the kR0Champ row, with list 3, loads cty_rus.
    const uint8_t list = row->CountryList == 2 ? kPrefixP150C : row->CountryList == 3 ? kPrefixCtyRus : kPrefixCtyDat;
    LoadPrefixList(draft.Countries, list);
    // The main list is told of at start; the others when a contest reads them.
    if (const std::string file = FindFileNoCase(StartDir(), PrefixListFileName(list));
        list != kPrefixCtyDat && CountryFileCutShort(file))
      context.Unusable.push_back(std::string(kCountryListCutShort) + " " + file);
    // Only rows that load the P-150-C list take the station's zones and position from the new list
    // again. The flag is kept so that the observer hears of the change after the swap.
    if (row->CountryList == 2) stationChanged = RederiveStationCountry(draft);
    // The definition runs with the row's argument. For example, kCqWwDxCw and kCqWwDxSsb both run
    // SetupCQWW, with "CW" and "SSB" as the argument.
    ok = row->Definition(context, row->Arg);
  } catch (const std::exception& e) {
    ok = false;
    context.Error = e.what();
  }

  // A definition that returns false, with or without a reason in context.Error, ends here. The
  // message ends with ":" and the reason when there is one, otherwise with a full stop.
  if (!ok) {
    result.Error = "The contest \"" + std::string(selectionName) + "\" could not be selected" +
                   (context.Error.empty() ? std::string(".") : ": " + context.Error);
    out.SelectionFailed(result.Error);
    // The layout comes from the session, not the draft, so the windows show the contest that stays
    // selected.
    out.LayOut(LayoutOf(session));
    return result;
  }

  // Assigning through the ContestSetup base replaces only the setup part. ContestIniFileName and
  // any other ContestSession member keep their values.
  static_cast<ContestSetup&>(session) = std::move(draft);
  ScoringState& scoring = session.Scoring;
  // The multiplier list sizes are recorded as the definition left them, after the swap, so they
  // describe the state now in place.
  scoring.SelectedMultCounts = {{scoring.Mults1.size(), scoring.Mults2.size(), scoring.Mults3.size()}};
  result.Selected = true;
  // All observer calls come after the swap, so each one sees the new state. The country list is
  // reported first, then the station change, the QTC request, the unusable files and finally the
  // layout.
  out.CountryListLoaded(session);
  if (stationChanged) out.StationCountryChanged(session);
  // Only a contest with QTC traffic has QTC points; its QTC window loads them.
  SetQTCPoints(session.Scoring, 0);
  if (context.Qtc) out.QtcRequested(*context.Qtc);
  for (const std::string& why : context.Unusable) out.FileUnusable(why);
  out.LayOut(LayoutOf(session));
  return result;
}

// The file's bytes are converted from Windows-1251 to UTF-8 before being split into lines.
std::vector<std::string> ParseContestList(std::string_view bytes) { return SplitLines(Cp1251ToUtf8(bytes)); }

// The names are cleared first, so a missing file leaves them empty. The error text is written only
// when the read fails.
bool LoadContestList(std::vector<std::string>& names, std::string& error) {
  names.clear();
  std::string bytes;
  const std::string path = FindFileNoCase(StartDir(), std::string(kContestListFile));
  if (!ReadWholeFile(path, bytes)) {
    error = "File not found: " + path;
    return false;
  }
  names = ParseContestList(bytes);
  return true;
}

// Each entry is selected on its own throwaway session, and the contest that results is compared by
// Name. An entry whose definition fails is skipped, and the live session is never touched. Each
// attempt loads its country list again.
int ContestListIndexOf(std::string_view name) {
  std::vector<std::string> names;
  std::string error;
  if (!LoadContestList(names, error)) return -1;
  for (std::size_t i = 0; i < names.size(); ++i) {
    ContestSession s;
    // The && stops at a failed selection, so CurrentContest is read only after a selection that
    // succeeded.
    if (SetContest(s, names[i]).Selected && s.CurrentContest->Name == name) return static_cast<int>(i);
  }
  return -1;
}

// For example, index 5 in a list of three names, or index -1, both start at the first name. If the
// first name is the one that failed, it is not tried a second time.
SelectionResult SelectStartContest(ContestSession& session, const std::vector<std::string>& names, int index,
                                   ContestSelectionObserver* observer) {
  SelectionResult result;
  if (!names.empty()) {
    const std::size_t at = index >= 0 && static_cast<std::size_t>(index) < names.size() ? static_cast<std::size_t>(index) : 0;
    result = SetContest(session, names[at], observer);
    if (result.Selected) return result;
    // A second try is made only when the first try was not already the first name.
    if (at != 0) {
      result = SetContest(session, names[0], observer);
      if (result.Selected) return result;
    }
  }
  // Nothing usable in the list: a contest that needs no file of its own.
  SelectionResult fallback = SetContest(session, kDxpedition, observer);
  // If DXpedition fails too, a contest that was already in the session is kept. An empty TContest
  // is created only when there was none.
  if (!fallback.Selected && !session.CurrentContest) {
    // Not even that: an empty contest object keeps the windows and rules working.
    session.CurrentContest = std::make_shared<TContest>();
  }
  // When DXpedition succeeds its Error is empty, so the stored contest's failure reason is
  // reported instead. With an empty list there is no such reason, and Error stays empty.
  if (fallback.Error.empty()) fallback.Error = result.Error;
  return fallback;
}

}  // namespace quorva
