// Multiplier rows of the national DX contests, in which the host country's
// stations count by the district, province or county of their exchange and
// everybody else by country, and of the contests whose multiplier is a
// reference in the exchange: islands, grid squares, members.
#include <array>
#include <string_view>
#include <vector>

#include "engine/contest_names.h"
#include "engine/mult_forms.h"
#include "engine/text_utils.h"

namespace quorva {
namespace {

using namespace std::string_view_literals;
using namespace rules;
using namespace mults;

// Countries whose members send a member number and count by country.
constexpr std::array kBlackSeaCountries{"4L"sv, "4O"sv, "9A"sv, "DL"sv, "E7"sv, "ER"sv, "EU"sv, "HA"sv,
                                        "HB"sv, "I"sv,  "LZ"sv, "OE"sv, "OK"sv, "OM"sv, "S5"sv, "SP"sv,
                                        "TA"sv, "UA"sv, "UR"sv, "YO"sv, "YU"sv, "Z3"sv, "ZA"sv};
constexpr std::array kEaRttyAreas{"JA"sv, "K"sv, "VE"sv, "VK"sv};

// Whole-text replacements of the older province codes.
std::string AriProvince(const std::string& exchange) {
  std::string t = Trim(exchange);
  if (t == "FC") return "FO";
  if (t == "PU") return "PS";
  if (t == "RM") return "ROMA";
  return t;
}

// The province letters of a Belgian exchange such as OV-12.
std::string WithoutDigitsAndSeparators(std::string_view exchange) {
  std::string out;
  for (char ch : exchange)
    if (ch != '-' && ch != '/' && (ch < '0' || ch > '9')) out += ch;
  return out;
}

// --- National DX contests ------------------------------------------------------

// Italian stations count provinces only when a foreign station works them.
void Ari(Input in, TQSOData& q, MultForm& out) {
  const std::string& p = CountryPrefix(in, q);
  const bool province = Starts(p, "I") && !Starts(Own(in).Country, "I");
  Kinds(out, {Fixed(province ? Dotted("I", AriProvince(q.RcvdExch)) : p)});
}

void KingOfSpain(Input in, TQSOData& q, MultForm& out) {
  const std::string& p = CountryPrefix(in, q);
  Kinds(out, {Fixed(p), FixedIf(Starts(p, "EA"), q.RcvdExch)});
}

void EaRtty(Input in, TQSOData& q, MultForm& out) {
  const std::string& p = CountryPrefix(in, q);
  KindForm second;
  if (Starts(p, "EA"))
    second = Fixed(q.RcvdExch);
  else if (In(p, kEaRttyAreas))
    second = Fixed(Area(p, q.Call));
  Kinds(out, {Fixed(p), second});
}

void Helvetia(Input in, TQSOData& q, MultForm& out) {
  const std::string& p = CountryPrefix(in, q);
  if (Own(in).Country != "HB") return Kinds(out, {Fixed(ExtractLetters(q.RcvdExch))});
  Kinds(out, {Fixed(p), FixedIf(p == "HB", ExtractLetters(q.RcvdExch))});
}

void Holyland(Input in, TQSOData& q, MultForm& out) {
  if (Own(in).Country != "4X") return Kinds(out, {Fixed(q.RcvdExch)});
  Kinds(out, {Fixed(q.RcvdExch), Fixed(CountryPrefix(in, q))});
}

// Hungarian stations send their county, members their member number; a member
// number not yet in the list is new.
void HaDx(Input in, TQSOData& q, MultForm& out) {
  const bool ha = CountryPrefix(in, q) == "HA";
  out.kinds = 1;
  if (ha) out.kind[0] = {true, q.RcvdExch, 0, IsInt(q.RcvdExch)};
}

void HaDxOld(Input in, TQSOData& q, MultForm& out) {
  const bool ha = CountryPrefix(in, q) == "HA";
  out.kinds = 1;
  if (ha) out.kind[0] = {true, Dotted("HA", q.RcvdExch), 0, IsInt(q.RcvdExch)};
}

void SpDx(Input in, TQSOData& q, MultForm& out) {
  const std::string& p = CountryPrefix(in, q);
  Kinds(out, {Fixed(p == "SP" && Own(in).Country != "SP" ? q.RcvdExch : p)});
}

void SpDxRtty(Input in, TQSOData& q, MultForm& out) {
  const TCountry& country = in.Country(q);
  Kinds(out, {Fixed(country.Prefix), Fixed(country.Cont), FixedIf(country.Prefix == "SP", q.RcvdExch)});
}

void UbaDx(Input in, TQSOData& q, MultForm& out) {
  const std::string& p = CountryPrefix(in, q);
  if (Own(in).Country == "ON") return Kinds(out, {Fixed(p)});
  const bool on = p == "ON";
  Kinds(out, {Fixed(on ? Dotted("ON", WithoutDigitsAndSeparators(q.RcvdExch)) : p), GrowingIf(on, WPXPrefix(q.Call))});
}

void UkDx(Input in, TQSOData& q, MultForm& out) {
  const std::string& p = CountryPrefix(in, q);
  Kinds(out, {Fixed(p), FixedIf(Starts(p, "G"), q.RcvdExch)});
}

void YoDx(Input in, TQSOData& q, MultForm& out) {
  const std::string& p = CountryPrefix(in, q);
  if (Own(in).Country == "YO") return Kinds(out, {Fixed(p)});
  Kinds(out, {Fixed(p), FixedIf(p == "YO", q.RcvdExch)});
}

void UnDx(Input in, TQSOData& q, MultForm& out) {
  const std::string& p = CountryPrefix(in, q);
  Kinds(out, {Fixed(p), FixedIf(p == "UN", q.RcvdExch)});
}

void OkRtty(Input in, TQSOData& q, MultForm& out) {
  const std::string& p = CountryPrefix(in, q);
  Kinds(out, {Fixed(p), GrowingIf(p == "OK", q.Call)});
}

// German stations count by the DOK letter, for foreign stations only.
void Wag(Input in, TQSOData& q, MultForm& out) {
  const std::string& p = CountryPrefix(in, q);
  const bool dok = p == "DL" && Own(in).Country != "DL" && !q.RcvdExch.empty();
  Kinds(out, {Fixed(dok ? FirstLetterElseLast(q.RcvdExch) : p)});
}

// Stations of the member countries send a member number and count by country;
// "BS" marks the club's own stations, which count by their exchange.
void BlackSeaCup(Input in, TQSOData& q, MultForm& out) {
  const std::string& p = CountryPrefix(in, q);
  const bool byCountry = In(p, kBlackSeaCountries) && !Starts(q.RcvdExch, "BS") && IsInt(q.RcvdExch);
  Kinds(out, {Growing(byCountry ? p : q.RcvdExch)});
}

// --- References in the exchange --------------------------------------------------

void Sezioni(Input in, TQSOData& q, MultForm& out) {
  Kinds(out, {Fixed(q.RcvdExch, ModeSlotOfThree(in.c.CurrentContest, q.Mode))});
}
void ExchangeFixed(Input, TQSOData& q, MultForm& out) { Kinds(out, {Fixed(q.RcvdExch)}); }
void ExchangeGrowing(Input, TQSOData& q, MultForm& out) { Kinds(out, {Growing(q.RcvdExch)}); }

void Rsgb160(Input in, TQSOData& q, MultForm& out) {
  Kinds(out, {Fixed(NormalizeIOTARef(q.RcvdExch), ModeSlotOfTwo(in.c.CurrentContest, q.Mode))});
}
void Iota(Input in, TQSOData& q, MultForm& out) {
  Kinds(out, {Growing(NormalizeIOTARef(q.RcvdExch), ModeSlotOfTwo(in.c.CurrentContest, q.Mode))});
}

// A numeric exchange is a serial number of a non-member.
void Mia(Input in, TQSOData& q, MultForm& out) {
  if (IsInt(q.RcvdExch)) return BringsNothing(out);
  Kinds(out, {Fixed(q.RcvdExch, ModeSlotOfTwo(in.c.CurrentContest, q.Mode))});
}

// Stations with a reference of their own count countries; the others count references.
void Wff(Input in, TQSOData& q, MultForm& out) {
  Kinds(out, {Fixed(Own(in).State.empty() ? q.RcvdExch : CountryPrefix(in, q))});
}

void TaraGridDip(Input in, TQSOData& q, MultForm& out) {
  Kinds(out, {Fixed(Last(q.RcvdExch, 4), ModeSlotOfTwo(in.c.CurrentContest, q.Mode))});
}
// The grid field.
void Toec(Input, TQSOData& q, MultForm& out) { Kinds(out, {Fixed(Head(q.RcvdExch, 2))}); }

// {contests}, the rule above that forms their names. Built on first use:
// another file's static initialiser may already look rows up.
const std::vector<MultRow>& Rows() {
  static const std::vector<MultRow> rows = {
      // National DX contests.
      {{kAriDx}, Ari},
      {{kKingOfSpainCw, kKingOfSpainSsb}, KingOfSpain},
      {{kEaRtty}, EaRtty},
      {{kHelvetia}, Helvetia},
      {{kHolyland}, Holyland},
      {{kHaDx}, HaDx},
      {{kHaDxOld}, HaDxOld},
      {{kSpDx}, SpDx},
      {{kSpDxRtty}, SpDxRtty},
      {{kUbaDxCw, kUbaDxSsb}, UbaDx},
      {{kUkDxCw, kUkDxSsb, kUkDxRtty}, UkDx},
      {{kYoDx}, YoDx},
      {{kUnDx}, UnDx},
      {{kOkRtty}, OkRtty},
      {{kWag}, Wag},
      {{kBlackSeaCup}, BlackSeaCup},
      // References in the exchange.
      {{kSezioni}, Sezioni},
      {{kRefCw, kRefSsb, kKcj, kEuHfChamp}, ExchangeFixed},
      {{kSccRtty, kCqVhf}, ExchangeGrowing},
      {{kRsgb160}, Rsgb160},
      {{kIota}, Iota},
      {{kMia}, Mia},
      {{kWff}, Wff},
      {{kTaraGridDip}, TaraGridDip},
      {{kToec}, Toec},
  };
  return rows;
}

}  // namespace

std::span<const MultRow> NationalMultRows() { return Rows(); }

}  // namespace quorva
