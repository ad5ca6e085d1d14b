/*
 * Fills the own station's zones, continent and position from the country list, either from the
 * typed call or from a chosen main prefix; both paths copy the same five fields through TakePlace.
 */
#include "engine/station_cfg.h"

namespace quorva {
namespace {

void TakePlace(TStationCFG& cfg, const TCountry& c) {
  cfg.ITU = c.ITU;
  cfg.CQ = c.CQ;
  cfg.Cont = c.Cont;
  cfg.Lat = c.Lat;
  cfg.Long = c.Long;
}

}  // namespace

std::string StationDataOfCall(const CountryList& list, const TContest* contest, TStationCFG& cfg) {
  if (cfg.Call.empty()) {
    TakePlace(cfg, TCountry{});
    cfg.Country.clear();
    return {};
  }
  TCountry found;
  FindCountry(list, contest, cfg.Call, found);
  // A call the list does not find yields a default TCountry, so the five fields are emptied rather
  // than left over from an earlier call.
  TakePlace(cfg, found);
  // The country choice lists the main prefixes; a miss matches none of them.
  if (CountryOfPrefix(list, found.Prefix)) cfg.Country = found.Prefix;
  return found.Name;
}

bool StationDataOfCountry(const CountryList& list, const std::string& prefix, TStationCFG& cfg,
                          std::string* countryName) {
  const TCountry* c = CountryOfPrefix(list, prefix);
  if (!c) return false;
  TakePlace(cfg, *c);
  cfg.Country = prefix;
  if (countryName) *countryName = c->Name;
  return true;
}

}  // namespace quorva
