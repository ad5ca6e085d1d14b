// Multiplier rows of the world-wide DX and RTTY contests: countries, call
// areas, prefixes and zones, formed from the worked call through the country
// list, or taken from a zone or number in the exchange.
#include <array>
#include <string_view>
#include <vector>

#include "engine/contest_names.h"
#include "engine/domestic_list.h"
#include "engine/mult_forms.h"
#include "engine/numbers.h"
#include "engine/text_utils.h"

namespace quorva {
namespace {

using namespace std::string_view_literals;
using namespace rules;
using namespace mults;

// Country prefixes whose stations count by call area.
constexpr std::array kAnatolianAreas{"K"sv, "TA1"sv, "TA"sv, "VK"sv, "JA"sv, "VE"sv};
constexpr std::array kCoronaAreas{"K"sv, "JA"sv, "VE"sv};
constexpr std::array kRttyAreas{"K"sv, "VE"sv, "JA"sv, "VK"sv};
constexpr std::array kVenezuelaAreas{"YV"sv};
constexpr std::array kJartsAreas{"JA"sv, "K"sv, "VE"sv, "VK"sv};
constexpr std::array kKardeAreas{"K"sv, "VE"sv, "VK"sv, "JA"sv, "ZL"sv};
constexpr std::array kWaeAreas{"K"sv, "VE"sv, "VK"sv, "ZL"sv, "ZS"sv, "JA"sv, "PY"sv, "UA9"sv};
constexpr std::array kRsgbAreas{"K"sv, "VE"sv, "VK"sv, "ZL"sv, "ZS"sv, "JA"sv};
// Country prefixes that Dutch stations count by WPX prefix.
constexpr std::array kPaccPrefixes{"UA9"sv, "JA"sv, "PY"sv, "K"sv, "CE"sv, "LU"sv, "VE"sv, "VK"sv, "ZS"sv, "ZL"sv};

// --- Countries and call areas ------------------------------------------------

void Country(Input in, TQSOData& q, MultForm& out) { Kinds(out, {Fixed(CountryPrefix(in, q))}); }

// The award's country file knows Asiatic Russia as UA9; the contest counts it with UA.
void CqmCountry(Input in, TQSOData& q, MultForm& out) {
  const std::string& p = CountryPrefix(in, q);
  Kinds(out, {Fixed(p == "UA9" ? "UA" : p)});
}

template <const auto& Areas>
void CountryAndArea(Input in, TQSOData& q, MultForm& out) {
  const std::string& p = CountryPrefix(in, q);
  Kinds(out, {Fixed(p), FixedIf(In(p, Areas), Area(p, q.Call))});
}

void BartgSprint(Input in, TQSOData& q, MultForm& out) {
  const TCountry& country = in.Country(q);
  const std::string& p = country.Prefix;
  Kinds(out, {Fixed(p), FixedIf(In(p, kRttyAreas), Area(p, q.Call)), Fixed(country.Cont)});
}

template <const auto& Areas>
void AreaElseCountry(Input in, TQSOData& q, MultForm& out) {
  const std::string& p = CountryPrefix(in, q);
  Kinds(out, {Fixed(In(p, Areas) ? Area(p, q.Call) : p)});
}

void Wae(Input in, TQSOData& q, MultForm& out) {
  const std::string& p = CountryPrefix(in, q);
  Kinds(out, {Fixed(In(p, kWaeAreas) ? TwoLetterArea(p, q.Call) : p)});
}

// Scandinavian stations count countries; everybody else counts the
// Scandinavian call areas (the Aland and Market Reef prefixes whole).
void Sac(Input in, TQSOData& q, MultForm& out) {
  const std::string& p = CountryPrefix(in, q);
  if (DomesticKeyExists(in.c.DomesticList, Own(in).Country)) return Kinds(out, {Fixed(p)});
  std::string wpx = WPXPrefix(q.Call);
  Kinds(out, {Fixed(wpx == "OJ0" || wpx == "OH0" ? wpx : Area(p, q.Call))});
}

void Pacc(Input in, TQSOData& q, MultForm& out) {
  const std::string& p = CountryPrefix(in, q);
  if (Own(in).Country != "PA") return Kinds(out, {Fixed(q.RcvdExch)});
  Kinds(out, {Fixed(In(p, kPaccPrefixes) ? WPXPrefix(q.Call) : p)});
}

// British stations work the world and the world works British stations; a
// contact on the own side of that line counts nothing.
void Rsgb2128(Input in, TQSOData& q, MultForm& out) {
  const std::string& p = CountryPrefix(in, q);
  const bool ownG = Starts(Own(in).Country, "G");
  if (ownG == Starts(p, "G")) return BringsNothing(out);
  const int slot = ModeSlotOfTwo(in.c.CurrentContest, q.Mode);
  if (ownG) return Kinds(out, {Fixed(In(p, kRsgbAreas) ? TwoLetterArea(p, q.Call) : p, slot)});
  Kinds(out, {Fixed(ExtractLetters(q.RcvdExch), slot)});
}

// --- Prefixes ----------------------------------------------------------------

void Wpx(Input, TQSOData& q, MultForm& out) { Kinds(out, {Growing(WPXPrefix(q.Call))}); }

void Oceania(Input in, TQSOData& q, MultForm& out) {
  if (Own(in).Cont != "OC" && in.Country(q).Cont != "OC") return BringsNothing(out);
  Kinds(out, {Growing(WPXPrefix(q.Call))});
}

void AllAsian(Input in, TQSOData& q, MultForm& out) {
  if (Own(in).Cont == "AS") return Kinds(out, {Fixed(CountryPrefix(in, q))});
  if (in.Country(q).Cont != "AS") return BringsNothing(out);
  Kinds(out, {Growing(WPXPrefix(q.Call))});
}

void OkOm(Input in, TQSOData& q, MultForm& out) {
  if (Own(in).Country == "OK" || Own(in).Country == "OM") return Kinds(out, {Growing(WPXPrefix(q.Call))});
  Kinds(out, {Fixed(q.RcvdExch)});
}

void Cqmm(Input in, TQSOData& q, MultForm& out) {
  const TCountry& country = in.Country(q);
  Kinds(out, {Fixed(country.Prefix), GrowingIf(country.Cont == "SA", WPXPrefix(q.Call))});
}

// --- Zones and numbers from the exchange --------------------------------------

// The exchange normalisation has padded the zone already.
void CqWw(Input in, TQSOData& q, MultForm& out) {
  Kinds(out, {Fixed(q.DXPrefix), Fixed(ZoneOrExchange(in.Country(q), q.RcvdExch))});
}

void CqRj(Input in, TQSOData& q, MultForm& out) {
  const TCountry& country = in.Country(q);
  const bool kve = country.Prefix == "K" || country.Prefix == "VE";
  std::string zone;
  if (!kve)
    zone = ZoneOrExchange(country, q.RcvdExch);
  else if (NoZoneReceived(q.RcvdExch))
    zone = country.CQ;
  else
    zone = IntToStr(ExtractNumber(q.RcvdExch));
  Kinds(out, {Fixed(q.DXPrefix), Fixed(Pad(zone, 2)), FixedIf(kve, ExtractLetters(q.RcvdExch))});
}

bool OwnJapan(Input in) { return Own(in).Country == "JA" || Own(in).Country == "JD1/M"; }

void Jidx(Input in, TQSOData& q, MultForm& out) {
  if (OwnJapan(in)) return Kinds(out, {Fixed(q.DXPrefix), Fixed(ZoneOrExchange(in.Country(q), q.RcvdExch))});
  Kinds(out, {Fixed(Pad(Trim(q.RcvdExch), 2))});
}

void YuDx(Input in, TQSOData& q, MultForm& out) {
  const TCountry& country = in.Country(q);
  Kinds(out, {Fixed(country.ITU), GrowingIf(country.Prefix == "YU", WPXPrefix(q.Call))});
}

void LzDx(Input in, TQSOData& q, MultForm& out) {
  std::string district = Pad(q.RcvdExch, 2);
  Kinds(out, {Fixed(district), FixedIf(CountryPrefix(in, q) == "LZ", district)});
}

void ExchangeGrowing(Input, TQSOData& q, MultForm& out) { Kinds(out, {Growing(q.RcvdExch)}); }
void ExchangeFixed(Input, TQSOData& q, MultForm& out) { Kinds(out, {Fixed(q.RcvdExch)}); }

// {contests}, the rule above that forms their names. Built on first use:
// another file's static initialiser may already look rows up.
const std::vector<MultRow>& Rows() {
  static const std::vector<MultRow> rows = {
      // Countries and call areas.
      {{kCroatianCw, kDxpedition, kHfStars, kIaruFielddayCw, kIaruFielddaySsb, kPellosiMemorial, kUbaFielddayCw, kUbaFielddaySsb}, Country},
      {{kCqM}, CqmCountry},
      {{kAnatolianRtty, kAnatolianPsk}, CountryAndArea<kAnatolianAreas>},
      {{kDarcCorona}, CountryAndArea<kCoronaAreas>},
      {{kDlDxRtty, kSartg}, CountryAndArea<kRttyAreas>},
      {{kBartgSprint}, BartgSprint},
      {{kVenezuela}, CountryAndArea<kVenezuelaAreas>},
      {{kJarts}, AreaElseCountry<kJartsAreas>},
      {{kKarde}, AreaElseCountry<kKardeAreas>},
      {{kWaeCw, kWaeSsb, kWaeRtty}, Wae},
      {{kSacCw, kSacSsb}, Sac},
      {{kPacc}, Pacc},
      {{kRsgb2128}, Rsgb2128},
      // Prefixes.
      {{kCqWpxCw, kCqWpxSsb, kWpxRtty}, Wpx},
      {{kOceaniaCw, kOceaniaSsb}, Oceania},
      {{kAllAsianCw, kAllAsianSsb}, AllAsian},
      {{kOkOmDx}, OkOm},
      {{kCqmm}, Cqmm},
      // Zones and numbers from the exchange.
      {{kCqWwDxCw, kCqWwDxSsb, kGacw}, CqWw},
      {{kCqRjRtty}, CqRj},
      {{kJidx, kJidxHfCw, kJidxPhone}, Jidx},
      {{kYuDx}, YuDx},
      {{kLzDx}, LzDx},
      {{kIaruHf, kRcc}, ExchangeGrowing},
      {{kTembrikCup, kNauryz}, ExchangeFixed},
  };
  return rows;
}

}  // namespace

std::span<const MultRow> WorldMultRows() { return Rows(); }

}  // namespace quorva
