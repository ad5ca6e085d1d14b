#pragma once
// The own station's data, kept per log in the contest settings file.
#include <string>

namespace quorva {

struct TStationCFG {
  std::string Call;     // upper case
  std::string Country;  // main prefix of a country-list entry
  std::string ITU;
  std::string CQ;
  std::string Cont;
  std::string Lat;
  std::string Long;     // west positive
  std::string State;    // the user exchange
  std::string CatOperator;
  std::string CatMode;
  std::string CatPower;
  std::string CatBand;

  bool operator==(const TStationCFG&) const = default;
};

}  // namespace quorva
