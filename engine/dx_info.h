#pragma once
// What the country-information window shows for a call: country, continent,
// zones, sunrise and sunset there, and distance and beam heading from the own
// station on the short and the long path.
#include <optional>
#include <string>
#include <string_view>

#include "engine/country_list.h"
#include "engine/station_cfg.h"

namespace quorva {

struct DXInfo {
  std::string Country, Cont, ITU, CQ, Sunrise, Sunset;
  // Nothing when a position does not read: the window keeps what it showed.
  std::optional<std::string> Distance, Heading;
  // Sun times shown; false when the country's own position does not read
  // (the window then keeps its sun labels too).
  bool SunKnown = false;
};

// A day count; nothing means today's local date.
struct SunDate {
  int Year, Month, Day;
};

// useWAE: the contest counts the WAE-only entities. The district list is
// consulted after the main one and wins when it knows the call.
DXInfo ComputeDXInfo(const CountryList& countries, const CountryList& altCountries, bool useWAE,
                     std::string_view call, const TStationCFG& station, std::optional<SunDate> date = std::nullopt);

// A latitude or longitude text of the country list or the station settings
// ("52.5", "52,5", " -13.4 "); nothing when it is not a number.
std::optional<double> ReadDegrees(std::string_view text);

// "%5.0f / %-5.0f km" and "%3.0f / %-3.0f", trimmed.
std::string DistanceText(double shortPathKm);
std::string HeadingText(double heading);

}  // namespace quorva
