#pragma once
// Geographic arithmetic: Maidenhead locators, great-circle distance, beam
// heading and sunrise/sunset. Positions are degrees, latitude north positive.
#include <string>
#include <string_view>

namespace quorva {

// Centre of the field, square or subsquare; lon east positive. False (nothing
// stored) when the first two characters are not letters.
bool LocatorToLatLon(std::string_view locator, double& lat, double& lon);
// Kilometres; both longitudes in the same sign convention.
double GreatCircleDistance(double lat1, double lon1, double lat2, double lon2);
// Heading from point 1 to point 2 in whole degrees; longitudes west positive,
// as in the country list.
double Bearing(double lat1, double lon1, double lat2, double lon2);

// "hh:nn" UTC, "Down all day" or "Up all day"; lon east positive. Without a
// date they take today's local date of the computer.
std::string SunriseUTC(double lat, double lon);
std::string SunsetUTC(double lat, double lon);
std::string SunriseUTC(double lat, double lon, int year, int month, int day);
std::string SunsetUTC(double lat, double lon, int year, int month, int day);

}  // namespace quorva
