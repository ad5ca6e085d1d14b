#pragma once
// Name forms that the multiplier rows build from a contact (call areas, zones)
// and the short forms in which a row states each kind: the name, the list it
// is looked up in and whether a name that no entry holds is new.
#include <array>
#include <initializer_list>
#include <string>
#include <string_view>

#include "engine/callsign.h"
#include "engine/domestic_list.h"
#include "engine/mult_rules.h"
#include "engine/rule_text.h"

namespace quorva::mults {

using Input = const MultRuleInput&;

// The country prefix of the contact's call (looked up once per contact).
inline const std::string& CountryPrefix(Input in, const TQSOData& q) { return in.Country(q).Prefix; }
inline const TStationCFG& Own(Input in) { return in.c.StationCFG; }

inline KindForm Fixed(std::string name, int slot = 0) { return {true, std::move(name), slot, false}; }
inline KindForm Growing(std::string name, int slot = 0) { return {true, std::move(name), slot, true}; }
// The kind applies only when the condition holds; otherwise it gives "-".
inline KindForm FixedIf(bool applies, std::string name, int slot = 0) {
  return applies ? Fixed(std::move(name), slot) : KindForm{};
}
inline KindForm GrowingIf(bool applies, std::string name, int slot = 0) {
  return applies ? Growing(std::move(name), slot) : KindForm{};
}

// The row's kinds for this contact, in kind order.
inline void Kinds(MultForm& out, std::initializer_list<KindForm> kinds) {
  out.text.reset();
  out.keepText = false;
  out.kinds = static_cast<int>(kinds.size());
  int k = 0;
  for (const KindForm& f : kinds)
    if (k < 3) out.kind[k++] = f;
}
// The contact brings nothing; the row's kinds still say how many words a
// window shows for it.
inline void BringsNothing(MultForm& out, int kinds = 1) {
  out = MultForm{};
  out.kinds = kinds;
  out.text = "-";
}

template <std::size_t N>
bool In(std::string_view s, const std::array<std::string_view, N>& set) {
  for (std::string_view x : set)
    if (s == x) return true;
  return false;
}

// The country prefix followed by the last character of the call's WPX prefix
// (K and K6 give K6, VE and VA3 give VE3).
inline std::string Area(std::string_view countryPrefix, std::string_view call) {
  return std::string(countryPrefix) + rules::Last(WPXPrefix(call), 1);
}
// The same from the first two characters of the country prefix (UA9 and RA9 give UA9).
inline std::string TwoLetterArea(std::string_view countryPrefix, std::string_view call) {
  return rules::Head(countryPrefix, 2) + rules::Last(WPXPrefix(call), 1);
}
// A received zone that is not there: an empty exchange, or what the exchange
// normalisation stores for one ("00" when it pads the zone, "-1-" for a
// K or VE station in the RTTY contest: no number and no letters). No zone 0
// exists, so a typed 0 reads the same.
// A zone typed as "0" is stored as "00": the entry grid counts it as the
// save will.
inline bool NoZoneReceived(const std::string& exchange) {
  const std::string t = Trim(exchange);
  return t.empty() || t == "0" || t == "00" || t == "-1-";
}
// The exchange; the country's CQ zone when no zone was received.
inline std::string ZoneOrExchange(const TCountry& country, const std::string& exchange) {
  return NoZoneReceived(exchange) ? country.CQ : exchange;
}
// The first letter A to Z of an exchange; its last character when it has none
// (the letter of a German DOK).
inline std::string FirstLetterElseLast(std::string_view exchange) {
  for (char ch : exchange)
    if (ch >= 'A' && ch <= 'Z') return std::string(1, ch);
  return rules::Last(exchange, 1);
}
// The name that the district list gives the prefix which the second country
// list finds for a call; empty when it finds none.
inline std::string DistrictNameOfCall(Input in, const std::string& call) {
  TCountry district;
  FindCountry(in.c.AltCountries, &in.c.CurrentContest, call, district);
  std::string name;
  if (!district.Prefix.empty()) DomesticNameOfCall(in.c.DomesticList, district.Prefix, name);
  return name;
}
// A country prefix, the middle dot and a code: K·CA.
inline std::string Dotted(std::string_view prefix, std::string_view code) {
  std::string s(prefix);
  s += kMultDot;
  s += code;
  return s;
}

}  // namespace quorva::mults
