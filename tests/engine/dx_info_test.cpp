/*
 * Tests ComputeDXInfo, which looks a call up in a main and a district prefix list built from text.
 * It reports country, zones, continent, sunrise and sunset on a fixed day, plus distance and
 * heading from the station's position. Unknown or too short calls give question marks, and
 * positions that fail to parse leave the dependent fields unset. The heading, distance and degree
 * text helpers are checked on their own.
 */
#include "engine/dx_info.h"

#include <gtest/gtest.h>

#include <cstdio>

#include "engine/locator.h"

namespace quorva {
namespace {

// Builds one prefix-list entity line: the name with its colon padded to 26 characters, then CQ
// zone, ITU zone, continent, latitude, longitude, a fixed -1.0 field and the main prefix, each
// closed by a colon. Alias lines are appended by the caller.
std::string Entity(const char* name, const char* cq, const char* itu, const char* cont, const char* lat,
                   const char* lon, const char* prefix) {
  char buf[256];
  std::snprintf(buf, sizeof buf, "%-26s%2s:  %2s:  %2s:%8s:%9s:%8s:  %s:", (std::string(name) + ":").c_str(), cq, itu,
                cont, lat, lon, "-1.0", prefix);
  return std::string(buf) + "\n";
}

class DXInfoTest : public ::testing::Test {
 protected:
  void SetUp() override {
    LoadPrefixListFromText(main_, Entity("European Russia", "16", "29", "EU", "53.65", "-41.37", "UA") +
                                      "    UA,R;\n" + Entity("Fed. Rep. of Germany", "14", "28", "EU", "51.00", "-10.00", "DL") +
                                      "    DL;\n" + Entity("Broken Place", "14", "28", "EU", "north", "-10.00", "XX") +
                                      "    XX;\n");
    // The district coordinates use decimal commas, so this entry only reads if degrees accept a
    // comma.
    LoadPrefixListFromText(districts_, Entity("Moscow", "16", "29", "EU", "55,75", "-37,62", "MA") + "    UA3A;\n");
    station_.Lat = "50.45";
    station_.Long = "-30.52";
  }
  DXInfo Info(const std::string& call) { return ComputeDXInfo(main_, districts_, true, call, station_, kDay); }

  // A fixed date keeps the expected sunrise and sunset reproducible.
  static constexpr SunDate kDay{2026, 6, 21};
  CountryList main_, districts_;
  TStationCFG station_;
};

TEST_F(DXInfoTest, AShortOrUnknownCallShowsQuestionMarksEverywhere) {
  for (const char* call : {"D", "", "Q1ABC"}) {
    const DXInfo info = Info(call);
    EXPECT_EQ(info.Country, "???") << call;
    EXPECT_EQ(info.Distance, "???") << call;
    EXPECT_EQ(info.Heading, "???") << call;
    for (const std::string* s : {&info.Cont, &info.ITU, &info.CQ, &info.Sunrise, &info.Sunset}) EXPECT_EQ(*s, "??");
  }
}

TEST_F(DXInfoTest, CountryZonesSunAndPathsOfTheMainList) {
  const DXInfo info = Info("DL1ABC");
  EXPECT_EQ(info.Country, "Fed. Rep. of Germany");
  EXPECT_EQ(info.Cont, "EU");
  EXPECT_EQ(info.ITU, "28");
  EXPECT_EQ(info.CQ, "14");
  // The list's -10.00 reaches the sun functions negated as 10.0, while distance and bearing below
  // receive -10.0 unchanged.
  EXPECT_EQ(info.Sunrise, SunriseUTC(51.0, 10.0, 2026, 6, 21));  // east positive for the sun
  EXPECT_EQ(info.Sunset, SunsetUTC(51.0, 10.0, 2026, 6, 21));
  const double d = GreatCircleDistance(51.0, -10.0, 50.45, -30.52);
  EXPECT_EQ(info.Distance, DistanceText(d));
  EXPECT_EQ(info.Heading, HeadingText(Bearing(50.45, -30.52, 51.0, -10.0)));
}

TEST_F(DXInfoTest, TheDistrictListWinsWithItsOwnCoordinates) {
  const DXInfo info = Info("UA3ABC");
  EXPECT_EQ(info.Country, "Moscow");
  EXPECT_EQ(info.Sunrise, SunriseUTC(55.75, 37.62, 2026, 6, 21));
  EXPECT_EQ(info.Distance, DistanceText(GreatCircleDistance(55.75, -37.62, 50.45, -30.52)));
  // Without a main list the district list is not asked.
  CountryList none;
  EXPECT_EQ(ComputeDXInfo(none, districts_, true, "UA3ABC", station_, kDay).Country, "???");
}

// An unreadable station longitude clears Distance and Heading but not the sun times, which need
// only the DX position. The XX entity's unreadable latitude clears SunKnown and Distance while its
// country still shows.
TEST_F(DXInfoTest, PositionsThatDoNotReadLeaveTheirLabelsAlone) {
  station_.Long = "east";
  DXInfo info = Info("DL1ABC");
  EXPECT_EQ(info.Country, "Fed. Rep. of Germany");
  EXPECT_TRUE(info.SunKnown);
  EXPECT_FALSE(info.Distance);
  EXPECT_FALSE(info.Heading);

  info = Info("XX1A");
  EXPECT_EQ(info.Country, "Broken Place");
  EXPECT_FALSE(info.SunKnown);
  EXPECT_FALSE(info.Distance);
}

// The long path adds 180 and wraps, so 180 gives 360 while 0 and 360 give 180. For distance it is
// 40074 km less the short path, each rounded: 12.4 gives 12 / 40062 and 20037.3 gives 20037 both
// ways.
TEST(DXInfoTexts, LongPathAndPadding) {
  struct Case {
    double heading;
    const char* text;
  } const headings[] = {{200, "200 / 20"}, {90, "90 / 270"}, {180, "180 / 360"}, {0, "0 / 180"}, {360, "360 / 180"}};
  for (const Case& c : headings) EXPECT_EQ(HeadingText(c.heading), c.text) << c.heading;
  EXPECT_EQ(DistanceText(1000), "1000 / 39074 km");
  EXPECT_EQ(DistanceText(12.4), "12 / 40062 km");
  EXPECT_EQ(DistanceText(20037.3), "20037 / 20037 km");
  EXPECT_EQ(ReadDegrees(" -37,62 "), -37.62);
  EXPECT_EQ(ReadDegrees("55.75"), 55.75);
  EXPECT_FALSE(ReadDegrees(""));
  EXPECT_FALSE(ReadDegrees("5x"));
}

}  // namespace
}  // namespace quorva
