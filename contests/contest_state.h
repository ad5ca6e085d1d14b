#pragma once
// The state that the contest selection fills, kept in one object that the
// windows and rules receive by reference rather than as global variables.
#include <memory>
#include <string>

#include "engine/contest.h"
#include "engine/country_list.h"
#include "engine/domestic_list.h"
#include "engine/station_cfg.h"

namespace quorva {

inline constexpr std::string_view kQsoPointsCaption = "QSO points";
inline constexpr std::string_view kQsoQtcPointsCaption = "QSO/QTC pts";

// Everything a contest selection replaces. A selection builds a new copy of
// this aside and swaps it in only when the definition succeeded, so a failed
// selection leaves the previous contest, its lists and its points table intact.
struct ContestSetup {
  std::shared_ptr<TContest> CurrentContest;  // null until the first selection
  ScoringState Scoring;                      // Mults1..3, MultNames, totals, PointsTable
  CountryList Countries;                     // main list: Countries and AddPrefixes
  CountryList AltCountries;                  // district list: AltCountries and AltAddPrefixes
  TDomesticList DomesticList;
  TStationCFG StationCFG;
  // Caption of the statistics window's points label (Label3).
  std::string PointsCaption{kQsoPointsCaption};
};

// The logging program's contest state. Later parts of the program add their
// own members here.
struct ContestSession : ContestSetup {
  // Path of the contest settings file (the main window's ContestIni); the
  // custom contests read their tour length and serial choice from it.
  std::string ContestIniFileName;
};

}  // namespace quorva
