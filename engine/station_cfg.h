#pragma once
// The own station's data, kept per log in the contest settings file.
#include <string>
#include <string_view>

#include "engine/country_list.h"

namespace quorva {

struct TStationCFG {
  std::string Call;     // upper case
  std::string Country;  // main prefix of a country-list entry
  std::string ITU;
  std::string CQ;
  std::string Cont;
  std::string Lat;
  std::string Long;   // west positive
  std::string State;  // the user exchange
  std::string CatOperator;
  std::string CatMode;
  std::string CatPower;
  std::string CatBand;

  bool operator==(const TStationCFG&) const = default;
};

// The names the station settings window gives the fields, for messages that
// send the operator there.
inline constexpr std::string_view kStationITUField = "ITU zone";
inline constexpr std::string_view kStationCQField = "CQ zone";
inline constexpr std::string_view kStationContField = "Cont";
inline constexpr std::string_view kStationStateField = "User exchange";

// The own call was typed: looks it up and sets zones, continent and position
// (emptied when the call is unknown) and the country (kept when unknown); an
// empty call empties all of them. Returns the country's name, empty when none.
std::string StationDataOfCall(const CountryList& list, const TContest* contest, TStationCFG& cfg);
// A country was chosen by its main prefix: copies that entity's zones,
// continent and position. False, and nothing changed, when no entity has it.
bool StationDataOfCountry(const CountryList& list, const std::string& prefix, TStationCFG& cfg,
                          std::string* countryName = nullptr);

}  // namespace quorva
