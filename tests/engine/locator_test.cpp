#include "engine/locator.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "engine/clock.h"

namespace quorva {
namespace {

TEST(LocatorToLatLon, CentresOfFieldSquareAndSubsquare) {
  struct Case {
    const char* locator;
    bool ok;
    double lat, lon;
  };
  const Case cases[] = {
      {"JO", true, 55, 10},
      {"JO65", true, 55.5, 13},
      {"JO65HO", true, 10008 / 180.0, 2273 / 180.0},
      {"jo65ho", true, 10008 / 180.0, 2273 / 180.0},
      {"JO65HO12", true, 10008 / 180.0, 2273 / 180.0},  // characters after the sixth are ignored
      {"JO6X", true, 55, 10},                           // bad digit pair: field centre
      {"JO65H9", true, 55.5, 13},                       // bad letter pair: square centre
      {"JO65H", true, 55.5, 13},
      {"AA00AA", true, -16196 / 180.0, -32392 / 180.0},
      {"ZZ", true, 165, 330},  // letters up to Z are taken
      {"J", false, 0, 0},
      {"J1", false, 0, 0},
      {"1J", false, 0, 0},
      {"", false, 0, 0},
  };
  for (const Case& c : cases) {
    double lat = -1234, lon = -1234;
    EXPECT_EQ(LocatorToLatLon(c.locator, lat, lon), c.ok) << c.locator;
    if (c.ok) {
      EXPECT_NEAR(lat, c.lat, 1e-9) << c.locator;
      EXPECT_NEAR(lon, c.lon, 1e-9) << c.locator;
    } else {
      EXPECT_EQ(lat, -1234) << c.locator;  // nothing stored
      EXPECT_EQ(lon, -1234) << c.locator;
    }
  }
}

TEST(GreatCircle, DistanceAndBearing) {
  EXPECT_EQ(GreatCircleDistance(55.6, 12.6, 55.6, 12.6), 0);
  EXPECT_NEAR(GreatCircleDistance(90, 0, -90, 0), 6371 * std::numbers::pi, 1e-6);
  // One degree of a meridian.
  EXPECT_NEAR(GreatCircleDistance(0, 0, 1, 0), 6371 * std::numbers::pi / 180, 1e-6);
  // Moscow to London, about 2500 km.
  EXPECT_NEAR(GreatCircleDistance(55.75, 37.62, 51.5, -0.12), 2500, 10);

  EXPECT_EQ(Bearing(0, 0, 10, 0), 0);
  EXPECT_EQ(Bearing(0, 0, 10, -10), 45);  // west positive: 10 degrees east
  EXPECT_EQ(Bearing(0, 0, 10, 10), 315);
  EXPECT_EQ(Bearing(10, 0, 0, 0), 180);
  EXPECT_EQ(Bearing(0, 0, -10, -10), 135);
  EXPECT_EQ(Bearing(0, 0, 0, -90), 90);  // due east along the equator
  EXPECT_EQ(Bearing(0, 0, 0, 90), 270);
  EXPECT_EQ(Bearing(0, 0, 0, 0), 0);
  for (double lon2 = -180; lon2 <= 180; lon2 += 7.5)
    for (double lat2 = -80; lat2 <= 80; lat2 += 20) {
      double b = Bearing(51.5, 0.12, lat2, lon2);
      EXPECT_TRUE(b >= 0 && b <= 360) << lat2 << " " << lon2;
      EXPECT_EQ(b, std::trunc(b));
    }
}

// The arc cosine near 1 is inexact: without care a locator lies centimetres
// from itself, and a rule that takes the logarithm of the distance scores it
// far below zero.
TEST(GreatCircle, EveryFourCharacterLocatorIsAtDistanceZeroFromItself) {
  int off = 0;
  std::string first;
  for (char a = 'A'; a <= 'R'; ++a)
    for (char b = 'A'; b <= 'R'; ++b)
      for (char c = '0'; c <= '9'; ++c)
        for (char d = '0'; d <= '9'; ++d) {
          const std::string loc{a, b, c, d};
          double lat = 0, lon = 0;
          ASSERT_TRUE(LocatorToLatLon(loc, lat, lon)) << loc;
          if (GreatCircleDistance(lat, lon, lat, lon) != 0 && off++ == 0) first = loc;
        }
  EXPECT_EQ(off, 0) << "first: " << first;
}

int Minutes(const std::string& hhmm) {
  EXPECT_EQ(hhmm.size(), 5u) << hhmm;
  if (hhmm.size() != 5) return -1;
  return std::stoi(hhmm.substr(0, 2)) * 60 + std::stoi(hhmm.substr(3, 2));
}

TEST(SunTimes, KnownPlacesAndPolarDays) {
  // Moscow at the June solstice: 00:44 and 18:17 UTC (almanac).
  EXPECT_NEAR(Minutes(SunriseUTC(55.75, 37.62, 2024, 6, 21)), 44, 3);
  EXPECT_NEAR(Minutes(SunsetUTC(55.75, 37.62, 2024, 6, 21)), 18 * 60 + 17, 3);
  // Quito near the equinox: about 11:13 and 23:20 UTC.
  EXPECT_NEAR(Minutes(SunriseUTC(-0.22, -78.51, 2024, 3, 20)), 11 * 60 + 13, 5);
  EXPECT_NEAR(Minutes(SunsetUTC(-0.22, -78.51, 2024, 3, 20)), 23 * 60 + 20, 5);
  EXPECT_EQ(SunriseUTC(0, 0, 2024, 1, 1).size(), 5u);

  EXPECT_EQ(SunriseUTC(80, 15, 2024, 12, 21), "Down all day");
  EXPECT_EQ(SunsetUTC(80, 15, 2024, 12, 21), "Down all day");
  EXPECT_EQ(SunriseUTC(80, 15, 2024, 6, 21), "Up all day");
  EXPECT_EQ(SunsetUTC(80, 15, 2024, 6, 21), "Up all day");
}

TEST(SunTimes, TodayComesFromTheClock) {
  FixedClock clock(EncodeDateTime(2024, 6, 21, 12, 0, 0));
  SetUtcClock(&clock);
  EXPECT_EQ(SunriseUTC(55.75, 37.62), SunriseUTC(55.75, 37.62, 2024, 6, 21));
  EXPECT_EQ(SunsetUTC(55.75, 37.62), SunsetUTC(55.75, 37.62, 2024, 6, 21));
  SetUtcClock(nullptr);
}

}  // namespace
}  // namespace quorva
