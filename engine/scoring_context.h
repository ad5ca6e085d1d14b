#pragma once
// The state a scoring operation reads or changes, gathered by reference: the
// selected contest, its scoring state, the log and the reference lists. The
// owner of these objects builds one per call site; it holds nothing itself.
#include <string>

#include "engine/contest.h"
#include "engine/country_list.h"
#include "engine/domestic_list.h"
#include "engine/qso_record.h"
#include "engine/station_cfg.h"

namespace quorva {

struct ScoringContext {
  const TContest& CurrentContest;
  ScoringState& Scoring;
  TQSODataArr& LogQSOs;
  const CountryList& Countries;     // the main country list
  const CountryList& AltCountries;  // the district list beside it
  const TDomesticList& DomesticList;
  const TStationCFG& StationCFG;
  const TQSODataArr& PrevQSOs;      // earlier contacts with the call being entered
  const std::string& LogFileName;

  // Country of a lookup text in the main list; empty fields when not found.
  TCountry Country(const std::string& text) const {
    TCountry c;
    FindCountry(Countries, &CurrentContest, text, c);
    return c;
  }
};

}  // namespace quorva
