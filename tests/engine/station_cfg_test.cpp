/*
 * Tests how the own station's configuration is filled in. It is filled either from the typed call
 * or from a chosen country, using a small list with European and Asiatic Russia and Turkey. A call
 * lookup sets the country, zones, continent and position, including zone overrides given on an
 * alias, and returns the entity name. A country choice writes that entity's own zones and leaves
 * the call and the user's other settings untouched.
 */
#include "engine/station_cfg.h"

#include <gtest/gtest.h>

#include <cstdio>

#include "engine/contest.h"

namespace quorva {
namespace {

std::string Entity(const char* name, const char* cq, const char* itu, const char* cont, const char* lat,
                   const char* lon, const char* prefix) {
  char buf[256];
  // The longitude goes in the ninth column, and the time offset is fixed at -3.0.
  std::snprintf(buf, sizeof buf, "%-26s%2s:  %2s:  %2s:%8s:%9s:%8s:  %s:\n", (std::string(name) + ":").c_str(), cq, itu,
                cont, lat, lon, "-3.0", prefix);
  return buf;
}

CountryList List() {
  CountryList list;
  LoadPrefixListFromText(
      list, Entity("European Russia", "16", "29", "EU", "53.65", "-41.37", "UA") + "    R,UA;\n" +
                Entity("Asiatic Russia", "17", "30", "AS", "55.88", "-84.08", "UA9") + "    UA9,UA0(19)[33];\n" +
                Entity("European Turkey", "20", "39", "EU", "41.02", "-28.97", "*TA1") + "    TA1;\n" +
                Entity("Asiatic Turkey", "20", "39", "AS", "39.18", "-35.65", "TA") + "    TA;\n");
  return list;
}

TEST(StationData, FollowsTheTypedCall) {
  CountryList list = List();
  TStationCFG cfg;
  cfg.State = "MO";
  cfg.CatMode = "CW";

  cfg.Call = "UA0ABC";
  EXPECT_EQ(StationDataOfCall(list, nullptr, cfg), "Asiatic Russia");
  EXPECT_EQ(cfg.Country, "UA9");
  EXPECT_EQ(cfg.CQ, "19");
  EXPECT_EQ(cfg.ITU, "33");
  EXPECT_EQ(cfg.Cont, "AS");
  EXPECT_EQ(cfg.Lat, "55.88");
  EXPECT_EQ(cfg.Long, "-84.08");

  // Unknown call: zones, continent and position emptied, the country kept.
  cfg.Call = "XX1X";
  EXPECT_EQ(StationDataOfCall(list, nullptr, cfg), "");
  EXPECT_EQ(cfg.Country, "UA9");
  EXPECT_EQ(cfg.CQ, "");
  EXPECT_EQ(cfg.ITU, "");
  EXPECT_EQ(cfg.Cont, "");
  EXPECT_EQ(cfg.Lat, "");
  EXPECT_EQ(cfg.Long, "");

  // A WAE-only country only where the contest counts it.
  TContest noWae;
  cfg.Call = "TA1AA";
  // With a contest passed in, TA1AA falls to Asiatic Turkey, while with nullptr the WAE-only
  // entity is chosen.
  EXPECT_EQ(StationDataOfCall(list, &noWae, cfg), "Asiatic Turkey");
  EXPECT_EQ(cfg.Country, "TA");
  EXPECT_EQ(StationDataOfCall(list, nullptr, cfg), "European Turkey");
  EXPECT_EQ(cfg.Country, "TA1");

  cfg.Call.clear();
  // An empty call also clears the country, unlike an unknown call, which keeps it.
  EXPECT_EQ(StationDataOfCall(list, nullptr, cfg), "");
  EXPECT_EQ(cfg.Country, "");
  EXPECT_EQ(cfg.Cont, "");
  // The user exchange and categories are not the call's business.
  EXPECT_EQ(cfg.State, "MO");
  EXPECT_EQ(cfg.CatMode, "CW");
}

TEST(StationData, ChosenCountryOverwritesTheCallsAnswer) {
  CountryList list = List();
  TStationCFG cfg;
  cfg.Call = "UA0ABC";
  StationDataOfCall(list, nullptr, cfg);

  std::string name;
  EXPECT_TRUE(StationDataOfCountry(list, "UA", cfg, &name));
  EXPECT_EQ(name, "European Russia");
  EXPECT_EQ(cfg.Country, "UA");
  EXPECT_EQ(cfg.CQ, "16");  // the entity's own zones, not the call's override
  EXPECT_EQ(cfg.ITU, "29");
  EXPECT_EQ(cfg.Cont, "EU");
  // Choosing a country never rewrites the call.
  EXPECT_EQ(cfg.Call, "UA0ABC");

  TStationCFG before = cfg;
  EXPECT_FALSE(StationDataOfCountry(list, "ZZ", cfg, &name));
  // A prefix that is not in the list returns false and leaves every field as it was.
  EXPECT_EQ(cfg, before);
}

}  // namespace
}  // namespace quorva
