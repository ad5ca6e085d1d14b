// VHF contests, portable events and field days.
#include "contests/catalogue.h"
#include "contests/list_recipes.h"
#include "engine/contest_names.h"

namespace quorva {
namespace {

// Name, Cabrillo name, format, modes, bands, WAE, kinds, tours, serial.
const ContestFields kFields[] = {
    // The bands are "6" and "2" without "m": logs of this contest store them so.
    {kCqVhf, "CQ-VHF", 2, "CW SSB FM", "6 2", 1, 1, 0, 0},
    {kIaruFielddaySsb, "IARU Region 1 F", 1, "SSB", "HF6 SAT", 1, 1, 0, 1},
    {kIaruFielddayCw, "IARU Region 1 F", 1, "CW", "HF6 SAT", 1, 1, 0, 1},
    {kUbaFielddaySsb, "UBA Fieldday (S", 1, "SSB", "HF6 SAT", 1, 1, 0, 1},
    {kUbaFielddayCw, "UBA Fieldday (C", 1, "CW", "HF6 SAT", 1, 1, 0, 1},
    {kVhfFieldDay, "Полевой День УК", 1, "CW SSB FM", "2m 70cm 23cm", 1, 0, 0, 1},
    {kVhfChampFo, "УКВ чемпионат Ф", 1, "CW SSB FM", "2m 70cm 23cm", 1, 1, 0, 1},
    {kWff, "WFF GreenDay", 8, "CW SSB", "80m 40m 30m 20m 17m 15m 12m 10m", 1, 1, 0, 0},
};

}  // namespace

std::span<const ContestFields> VhfFields() { return kFields; }

bool SetupCQVHF(DefinitionContext& c, const DefinitionArg&) {
  c.Create(kCqVhf);
  c.SetMults(1, {});
  c.SetMults(2, {});
  c.SetMults(3, {});
  c.SetMultNames({"Grid locators"});
  return true;
}

bool SetupIARUFieldday(DefinitionContext& c, const DefinitionArg& a) {
  c.Create(a.Is("SSB") ? kIaruFielddaySsb : kIaruFielddayCw);
  c.SetMults(1, CountriesRecipe(c.Countries()));
  c.SetMultNames({"DXCC"});
  return true;
}

bool SetupUBAFieldday(DefinitionContext& c, const DefinitionArg& a) {
  c.Create(a.Is("SSB") ? kUbaFielddaySsb : kUbaFielddayCw);
  c.SetMults(1, CountriesRecipe(c.Countries()));
  c.SetMultNames({"DXCC"});
  return true;
}

bool SetupVHFFieldDay(DefinitionContext& c, const DefinitionArg&) {
  c.Create(kVhfFieldDay);
  return true;
}

bool SetupVHFChampFO(DefinitionContext& c, const DefinitionArg&) {
  c.Create(kVhfChampFo);
  c.SetMults(1, {});
  c.SetMults(2, {});
  c.SetMults(3, {});
  // The list grows with the grid squares worked.
  c.SetMultNames({"Grid squares"});
  return true;
}

bool SetupWFF(DefinitionContext& c, const DefinitionArg&) {
  c.Create(kWff);
  // A station with its own reference works the countries; one without works the references.
  if (!c.Station().State.empty()) {
    c.SetMults(1, CountriesRecipe(c.Countries()));
    c.SetMultNames({"DXCC"});
  } else {
    c.SetMults(1, DomesticKeysRecipe(c.LoadDomestic("WFF.DOM")));
    c.SetMultNames({"WFF References"});
  }
  return true;
}

}  // namespace quorva
