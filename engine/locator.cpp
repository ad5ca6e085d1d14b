/*
 * Converts Maidenhead locators to the centre's latitude and longitude, gives great-circle distance
 * and beam heading between two positions, and computes sunrise and sunset in UTC. Sun times pass
 * through a per-thread cache holding the last answer for rise and for set. The dateless overloads
 * first take today's local date from the UTC clock.
 */
#include "engine/locator.h"

#include <cmath>
#include <cstdio>
#include <ctime>
#include <numbers>

#include "engine/clock.h"
#include "engine/codepoints.h"

namespace quorva {
namespace {

constexpr double kPi = std::numbers::pi;
constexpr double kEarthRadiusKm = 6371.0;
// Official zenith, 90 degrees 50 minutes.
constexpr double kZenith = 1.5852825595864495547;

double Rad(double deg) { return deg * kPi / 180.0; }
double Deg(double rad) { return rad * 180.0 / kPi; }

char32_t Upper(char32_t c) { return (c >= U'a' && c <= U'z') ? c - U'a' + U'A' : c; }
bool IsLetter(char32_t c) { return c >= U'A' && c <= U'Z'; }
bool IsDigit(char32_t c) { return c >= U'0' && c <= U'9'; }

// Adds or subtracts a single 360, so a value more than one turn outside the range stays outside.
double Into360(double v) {
  if (v < 0) return v + 360;
  if (v > 360) return v - 360;
  return v;
}

std::string SunTimeOf(double lat, double lon, int year, int month, int day, bool rise) {
  // n is the day of the year, with leap years taken as every fourth year: March 1 of 2023 gives 91
  // - 1*2 + 1 - 30 = 60, and of 2024 gives 61.
  double n1 = std::floor(275.0 * month / 9);
  double n2 = std::floor((month + 9) / 12.0);
  double n3 = 1 + std::floor((year - 4 * std::floor(year / 4.0) + 2) / 3);
  double n = n1 - n2 * n3 + day - 30;

  double h = lon / 15;
  // Starts from 6 h local for a rise or 18 h for a set, shifted by the longitude in hours, as a
  // fraction of a day.
  double t = n + ((rise ? 6 : 18) - h) / 24;
  double m = 0.9856 * t - 3.289;
  double l = Into360(m + 1.916 * std::sin(Rad(m)) + 0.020 * std::sin(Rad(2 * m)) + 282.634);
  double ra = Into360(Deg(std::atan(0.91764 * std::tan(Rad(l)))));
  // The arctangent only returns -90..90, so the right ascension is moved into the same quadrant as
  // the longitude l.
  ra += std::floor(l / 90) * 90 - std::floor(ra / 90) * 90;
  ra /= 15;
  double sinDec = 0.39782 * std::sin(Rad(l));
  double cosDec = std::cos(std::asin(sinDec));
  // Outside -1..1 the sun never crosses the zenith angle that day at this latitude.
  double cosH = (std::cos(kZenith) - sinDec * std::sin(Rad(lat))) / (cosDec * std::cos(Rad(lat)));
  if (cosH > 1) return "Down all day";
  if (cosH < -1) return "Up all day";
  double hh = rise ? (360 - Deg(std::acos(cosH))) / 15 : Deg(std::acos(cosH)) / 15;
  double ut = hh + ra - 0.06571 * t - 6.622 - h;
  if (ut > 24)
    ut -= 24;
  else if (ut < 0)
    ut += 24;
  int hours = static_cast<int>(std::trunc(ut));
  int minutes = static_cast<int>(std::trunc((ut - std::trunc(ut)) * 60));
  char buf[32];
  std::snprintf(buf, sizeof buf, "%2.2d:%2.2d", hours, minutes);
  return buf;
}

// The entry window and DX info ask for the same place on every key of a
// call: the last answer of each kind is kept per thread.
std::string SunTime(double lat, double lon, int year, int month, int day, bool rise) {
  struct Last {
    double lat, lon;
    int year, month, day;
    std::string text;
    bool set = false;
  };
  // Slot 1 holds rise and slot 0 holds set; doubles are compared exactly, so any other position
  // recomputes.
  thread_local Last last[2];
  Last& l = last[rise ? 1 : 0];
  if (!l.set || l.lat != lat || l.lon != lon || l.year != year || l.month != month || l.day != day)
    l = Last{lat, lon, year, month, day, SunTimeOf(lat, lon, year, month, day, rise), true};
  return l.text;
}

// Today's date in the computer's time zone.
void LocalToday(int& year, int& month, int& day) {
  std::time_t now = static_cast<std::time_t>(DateTimeToUnixMs(UtcClock().NowUtc()) / 1000);
  std::tm tm{};
  localtime_r(&now, &tm);
  year = tm.tm_year + 1900;
  month = tm.tm_mon + 1;
  day = tm.tm_mday;
}

}  // namespace

bool LocatorToLatLon(std::string_view locator, double& lat, double& lon) {
  std::u32string s;
  // At most six code points are read, and only ASCII letters are uppercased.
  for (std::size_t i = 0; i < locator.size() && s.size() < 6;) s.push_back(Upper(NextCodePoint(locator, i)));
  if (s.size() < 2 || !IsLetter(s[0]) || !IsLetter(s[1])) return false;
  // Whole units of 1/180 degree keep the centres exact.
  long x = static_cast<long>(s[0] - U'A') * 3600 - 30600;
  long y = static_cast<long>(s[1] - U'A') * 1800 - 15300;
  if (s.size() >= 4 && IsDigit(s[2]) && IsDigit(s[3])) {
    // This moves from the field centre to the square centre: "JO01" gives 1 degree east and 51.5
    // degrees north.
    x += static_cast<long>(s[2] - U'0') * 360 - 1620;
    y += static_cast<long>(s[3] - U'0') * 180 - 810;
    if (s.size() >= 6 && IsLetter(s[4]) && IsLetter(s[5])) {
      // Subsquares step 15 units of longitude and 7.5 of latitude, and are truncated to whole
      // units.
      x += static_cast<long>(std::trunc(15.0 * (s[4] - U'A') - 172.5));
      y += static_cast<long>(std::trunc(7.5 * (s[5] - U'A') - 86.25));
    }
  }
  lat = y / 180.0;
  lon = x / 180.0;
  return true;
}

double GreatCircleDistance(double lat1, double lon1, double lat2, double lon2) {
  // The arc cosine near 1 is far from exact: equal positions would come out
  // a few centimetres apart, and a logarithm of that is a large negative score.
  if (lat1 == lat2 && lon1 == lon2) return 0;
  double x = std::sin(Rad(lat1)) * std::sin(Rad(lat2)) +
             std::cos(Rad(lat1)) * std::cos(Rad(lat2)) * std::cos(Rad(lon2 - lon1));
  // Rounding can push x just outside -1..1, where acos has no value.
  double arc = x > 1 ? 0 : x < -1 ? kPi : std::acos(x);
  return arc * kEarthRadiusKm;
}

double Bearing(double lat1, double lon1, double lat2, double lon2) {
  // The longitudes are negated because the inputs are west positive.
  double d = Rad(-lon2) - Rad(-lon1);
  double s = std::sin(d);
  double g = std::cos(Rad(lat1)) * std::tan(Rad(lat2)) - std::sin(Rad(lat1)) * std::cos(d);
  double a;
  if (g == 0) {
    // Due east or west (or no course at all): the arctangent is undefined.
    a = s > 0 ? kPi / 2 : s < 0 ? 3 * kPi / 2 : 0;
  } else {
    // The arctangent covers only half a turn; adding pi or 2 pi maps the course to 0..2 pi.
    a = std::atan(s / g);
    if (g < 0)
      a += kPi;
    else if (a < 0)
      a += 2 * kPi;
  }
  // Rounds half up to whole degrees, so 359.6 comes out as 360.
  return std::trunc(Deg(a) + 0.5);
}

std::string SunriseUTC(double lat, double lon, int year, int month, int day) {
  return SunTime(lat, lon, year, month, day, true);
}

std::string SunsetUTC(double lat, double lon, int year, int month, int day) {
  return SunTime(lat, lon, year, month, day, false);
}

std::string SunriseUTC(double lat, double lon) {
  int y, m, d;
  LocalToday(y, m, d);
  return SunriseUTC(lat, lon, y, m, d);
}

std::string SunsetUTC(double lat, double lon) {
  int y, m, d;
  LocalToday(y, m, d);
  return SunsetUTC(lat, lon, y, m, d);
}

}  // namespace quorva
