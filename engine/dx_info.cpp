/*
 * Turns a call into the strings of the country window. FindCountry runs on the main list, skipping
 * WAE-only entities unless the contest counts them, and then on the district list. The entity's
 * position then yields sun times, and together with the own station's position it yields distance
 * and heading. Each stage needs its position texts to read as numbers; a stage that fails leaves
 * the later fields unset.
 */
#include "engine/dx_info.h"

#include <cmath>

#include "engine/codepoints.h"
#include "engine/contest.h"
#include "engine/locator.h"
#include "engine/numbers.h"

namespace quorva {
namespace {

// The earth's circumference as the long path counts it: 2 pi x 6378 km.
constexpr double kCircumferenceKm = 40074.1558891914;

// printf's "%<width>.0f" and "%-<width>.0f".
std::string Padded(double v, std::size_t width, bool left) {
  // Rounded to whole units; a text wider than width is returned uncut.
  std::string s = FormatFixed(v, 0);
  if (s.size() >= width) return s;
  const std::string pad(width - s.size(), ' ');
  return left ? s + pad : pad + s;
}

}  // namespace

std::optional<double> ReadDegrees(std::string_view text) {
  std::string s = Trim(text);
  for (char& c : s)
    if (c == ',') c = '.';
  return StrToFloatStrict(s);
}

std::string DistanceText(double shortPathKm) {
  // Example: a short path of 1500 km gives "1500 / 38574 km", the long path being the
  // circumference less the short one.
  return Trim(Padded(shortPathKm, 5, false) + " / " + Padded(kCircumferenceKm - shortPathKm, 5, true) + " km");
}

std::string HeadingText(double heading) {
  // Example: 90 gives 270 and 200 gives 20, while 180 gives 360 rather than 0.
  const double longPath = heading + 180 <= 360 ? heading + 180 : heading - 180;
  return Trim(Padded(heading, 3, false) + " / " + Padded(longPath, 3, true));
}

DXInfo ComputeDXInfo(const CountryList& countries, const CountryList& altCountries, bool useWAE,
                     std::string_view call, const TStationCFG& station, std::optional<SunDate> date) {
  TContest contest;
  // This contest exists only to carry the WAE switch into the lookups.
  contest.UseWAE = useWAE ? 1 : 0;
  TCountry country;
  FindCountry(countries, &contest, call, country);

  DXInfo info;
  // A call of one character or less, or one with no known country, fills every field with question
  // marks; SunKnown is set so that the window shows them as well.
  if (CpLength(call) <= 1 || Trim(country.Name).empty()) {
    info.Country = "???";
    info.Distance = "???";
    info.Heading = "???";
    info.Cont = info.ITU = info.CQ = info.Sunrise = info.Sunset = "??";
    info.SunKnown = true;
    return info;
  }
  if (!countries.Countries.empty()) {
    TCountry district;
    FindCountry(altCountries, &contest, call, district);
    if (!district.Name.empty()) country = district;
  }
  info.Country = country.Name;
  info.Cont = country.Cont;
  info.ITU = country.ITU;
  info.CQ = country.CQ;

  const std::optional<double> lat = ReadDegrees(country.Lat);
  const std::optional<double> lon = ReadDegrees(country.Long);
  // Returning here leaves SunKnown false and both Distance and Heading empty.
  if (!lat || !lon) return info;
  // The country list counts longitudes west positive, the sun times east.
  if (date) {
    info.Sunrise = Trim(SunriseUTC(*lat, -*lon, date->Year, date->Month, date->Day));
    info.Sunset = Trim(SunsetUTC(*lat, -*lon, date->Year, date->Month, date->Day));
  } else {
    info.Sunrise = Trim(SunriseUTC(*lat, -*lon));
    info.Sunset = Trim(SunsetUTC(*lat, -*lon));
  }
  info.SunKnown = true;

  const std::optional<double> ownLat = ReadDegrees(station.Lat);
  const std::optional<double> ownLon = ReadDegrees(station.Long);
  if (!ownLat || !ownLon) return info;
  info.Distance = DistanceText(GreatCircleDistance(*lat, *lon, *ownLat, *ownLon));
  info.Heading = HeadingText(Bearing(*ownLat, *ownLon, *lat, *lon));
  return info;
}

}  // namespace quorva
