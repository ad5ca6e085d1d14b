// Multiplier rows of the Russian and Ukrainian national contests, the regional
// championships and cups, and the club and memorial events: oblasts and
// districts from the exchange or the callsign, grid squares, members and
// prefixes. Two Ukrainian events count their multipliers afresh from a fixed
// hour on (the second tour).
#include "engine/callsign.h"
#include "engine/contest_names.h"
#include "engine/mult_rules.h"
#include "engine/rule_text.h"

namespace quorva {
using namespace rules;

namespace {

using In = MultRuleInput;

KindForm Fixed(std::string name, int slot = 0) { return {true, std::move(name), slot, false}; }
KindForm Growing(std::string name, int slot = 0) { return {true, std::move(name), slot, true}; }
KindForm NoKind() { return {}; }

void One(MultForm& out, KindForm k1) {
  out.kinds = 1;
  out.kind[0] = std::move(k1);
}
void Two(MultForm& out, KindForm k1, KindForm k2) {
  out.kinds = 2;
  out.kind[0] = std::move(k1);
  out.kind[1] = std::move(k2);
}

const std::string& Prefix(const In& in, const TQSOData& q) { return in.Country(q).Prefix; }
const std::string& OwnCountry(const In& in) { return in.c.StationCFG.Country; }
bool UaOrR1(std::string_view prefix) { return StartsOneOf(prefix, {"UA", "R1"}); }

// Call-area pairs (characters 3-4 of a call) of the QK3VT cup's home area.
bool Qk3vtArea(std::string_view call) {
  return OneOf(CallChars34(call), {"1A", "1B", "1C", "1D", "1F", "1G", "1H", "1I", "1J", "1L", "1M"});
}

// The oblast of a call by the district list: the domestic name of the
// district prefix that the second country list gives; empty when it knows none.
std::string OblastOfCall(const In& in, const std::string& call) {
  TCountry district;
  FindCountry(in.c.AltCountries, &in.c.CurrentContest, call, district);
  if (district.Prefix.empty()) return {};
  std::string name;
  DomesticNameOfCall(in.c.DomesticList, district.Prefix, name);
  return name;
}

// The first digit of the call and the character after it (empty when absent).
struct FirstDigit {
  std::string digit, next;
};
FirstDigit FirstDigitOf(std::string_view call) {
  FirstDigit d;
  std::size_t i = 0;
  while (i < call.size()) {
    char32_t ch = NextCodePoint(call, i);
    if (ch >= U'0' && ch <= U'9') {
      d.digit = std::string(1, static_cast<char>(ch));
      if (i < call.size()) AppendUtf8(d.next, NextCodePoint(call, i));
      break;
    }
  }
  return d;
}

// Region of the youth championship: from the country and the call's first
// digit; a call too short to hold the parts has no region.
std::string YouthRegion(const std::string& prefix, std::string_view call) {
  FirstDigit d = FirstDigitOf(call);
  if (d.digit.empty()) return {};
  if (prefix == "EU") return "EW" + d.digit;
  if (d.next.empty()) return {};
  if (prefix == "UA" || prefix == "UA9") return "UA" + d.digit + d.next;
  if (prefix == "UR") return "UR5" + d.next;
  if (prefix == "UN") return "UN7" + d.next;
  return {};
}

// Old district codes of the Russian DX contest, as the oblast list spells them.
std::string RdxcOblast(const std::string& exchange) {
  static const std::pair<std::string_view, std::string_view> kRenamed[] = {
      {"SH", "YA"}, {"RZ", "RA"}, {"EW", "EV"}, {"JA", "YR"}, {"JN", "YN"}, {"KJ", "KY"}, {"ZK", "CT"}};
  for (auto [from, to] : kRenamed)
    if (exchange == from) return std::string(to);
  return exchange;
}

// Second tour: at the first contact after the tour hour (the last counted
// contact at or before it), every first-list multiplier is new again.
void TourRule(const In& in, const TQSOData& q, std::string_view hour) {
  if (!in.lastLogged) return;
  if (Head(in.lastLogged->QSOTime, 2) <= hour && Head(q.QSOTime, 2) > hour)
    for (TMultData& entry : in.c.Scoring.Mults1) entry.Bands[0] = 0;
}

// --- Russian and Ukrainian DX contests ---

void Rdxc(const In& in, TQSOData& q, MultForm& out) {
  const std::string& p = Prefix(in, q);
  Two(out, Fixed(p), UaOrR1(p) ? Fixed(RdxcOblast(q.RcvdExch)) : NoKind());
}

void RusDigital(const In& in, TQSOData& q, MultForm& out) {
  const std::string& p = Prefix(in, q);
  Two(out, Fixed(p), Starts(p, "UA") ? Fixed(q.RcvdExch) : NoKind());
}

void EpcUkraine(const In& in, TQSOData& q, MultForm& out) {
  const std::string& p = Prefix(in, q);
  Two(out, Fixed(p), Starts(p, "UR") ? Fixed(q.RcvdExch) : NoKind());
}

void Udxc(const In& in, TQSOData& q, MultForm& out) {
  const std::string& p = Prefix(in, q);
  if (OwnCountry(in) == "UR") return One(out, Fixed(p));
  Two(out, Fixed(p), p == "UR" ? Fixed(q.RcvdExch) : NoKind());
}

void Rda(const In& in, TQSOData& q, MultForm& out) {
  const std::string& p = Prefix(in, q);
  KindForm district = UaOrR1(p) ? Fixed(q.RcvdExch) : NoKind();
  if (UaOrR1(OwnCountry(in)))
    Two(out, std::move(district), Fixed(p));
  else
    One(out, std::move(district));
}

void EpcRussia(const In&, TQSOData& q, MultForm& out) {
  Two(out, Fixed(q.RcvdExch), Starts(q.RcvdExch, "EPC") ? NoKind() : Growing(q.RcvdExch));
}

void Qm8fl(const In&, TQSOData& q, MultForm& out) { Two(out, Fixed(q.RcvdExch), Growing(WPXPrefix(q.Call))); }

void OzChR(const In& in, TQSOData& q, MultForm& out) {
  const std::string& p = Prefix(in, q);
  Two(out, Fixed(p == "UA9" ? std::string("UA") : p), Fixed(q.RcvdExch));
}

void RusChamp(const In& in, TQSOData& q, MultForm& out) { Two(out, Fixed(Prefix(in, q)), Fixed(Head(q.RcvdExch, 1))); }

// --- regional championships, cups and club events ---

// The grid field: the first two of the exchange's last four characters.
void RusCup(const In&, TQSOData& q, MultForm& out) {
  long long len = static_cast<long long>(CpLength(q.RcvdExch));
  One(out, Fixed(Chars(q.RcvdExch, len - 3, 2)));
}

void SouthDistrictCup(const In&, TQSOData& q, MultForm& out) { One(out, Growing(Last(q.RcvdExch, 4))); }

// The grid square of the six-character locator that ends the exchange.
void VhfChampFo(const In&, TQSOData& q, MultForm& out) {
  long long len = static_cast<long long>(CpLength(q.RcvdExch));
  std::string square = Chars(q.RcvdExch, len - 5, 4);
  auto letter = [](char ch) { return ch >= 'A' && ch <= 'Z'; };
  auto digit = [](char ch) { return ch >= '0' && ch <= '9'; };
  bool valid = square.size() == 4 && letter(square[0]) && letter(square[1]) && digit(square[2]) && digit(square[3]);
  One(out, valid ? Growing(square) : NoKind());
}

void HeadOne(const In&, TQSOData& q, MultForm& out) { One(out, Fixed(Head(q.RcvdExch, 1))); }
void HeadTwo(const In&, TQSOData& q, MultForm& out) { One(out, Fixed(Head(q.RcvdExch, 2))); }
void HeadTwoGrowing(const In&, TQSOData& q, MultForm& out) { One(out, Growing(Head(q.RcvdExch, 2))); }
void Exchange(const In&, TQSOData& q, MultForm& out) { One(out, Fixed(q.RcvdExch)); }

void ArcticClub(const In& in, TQSOData& q, MultForm& out) {
  int slot = ModeSlotOfTwo(in.c.CurrentContest, q.Mode);
  One(out, Starts(q.RcvdExch, "AC") ? Growing(q.RcvdExch, slot) : NoKind());
}

void WpxGrowing(const In&, TQSOData& q, MultForm& out) { One(out, Growing(WPXPrefix(q.Call))); }

// Forum members send a membership mark; their call is the multiplier.
void Portal(const In&, TQSOData& q, MultForm& out) {
  One(out, StartsOneOf(q.RcvdExch, {"A", "M", "U"}) ? Growing(q.Call) : NoKind());
}

void RusYouth(const In& in, TQSOData& q, MultForm& out) { One(out, Fixed(YouthRegion(Prefix(in, q), q.Call))); }

void Ua3r(const In& in, TQSOData& q, MultForm& out) {
  bool local = UaOrR1(Prefix(in, q)) && CallChars34(q.Call) == "3R";
  One(out, local ? Fixed(q.RcvdExch) : NoKind());
}

void Ua4n(const In& in, TQSOData& q, MultForm& out) {
  bool local = Starts(Prefix(in, q), "UA") && OneOf(CallChars34(q.Call), {"4N", "4O"});
  One(out, local ? Fixed(Head(q.RcvdExch, 2)) : NoKind());
}

void Ua3rSprint(const In& in, TQSOData& q, MultForm& out) {
  One(out, Starts(Prefix(in, q), "UA") ? Fixed(OblastOfCall(in, q.Call)) : NoKind());
}

void Qk3vtCup(const In& in, TQSOData& q, MultForm& out) {
  const std::string& p = Prefix(in, q);
  if (Qk3vtArea(in.c.StationCFG.Call))
    return Two(out, Fixed(p), UaOrR1(p) ? Fixed(OblastOfCall(in, q.Call)) : NoKind());
  bool local = UaOrR1(p) && (Qk3vtArea(q.Call) || q.Call == "QX5VT");
  One(out, local ? Fixed(q.RcvdExch) : NoKind());
}

void UkrChamp(const In& in, TQSOData& q, MultForm& out) {
  TourRule(in, q, "21");
  One(out, Fixed(Head(q.RcvdExch, 2)));
}

void UkrCupLp(const In& in, TQSOData& q, MultForm& out) {
  TourRule(in, q, "15");
  One(out, Fixed(Head(q.RcvdExch, 2)));
}

// Contest names first, then the rule that forms the names.
const std::vector<MultRow>& Rows() {
  static const std::vector<MultRow> rows = {
      // Russian and Ukrainian DX contests.
      {{kRdxc}, Rdxc},
      {{kRusPsk, kRusRtty}, RusDigital},
      {{kEpcUkraine}, EpcUkraine},
      {{kUdxc}, Udxc},
      {{kRda}, Rda},
      {{kEpcRussia}, EpcRussia},
      {{kQm8flMemorial}, Qm8fl},
      {{kOzChR}, OzChR},
      {{kRusChampCw, kRusChampSsb}, RusChamp},
      // Regional championships, cups and club events.
      {{kRusCupCw, kRusCupSsb, kRusCupDigi}, RusCup},
      {{kSouthDistrictCup}, SouthDistrictCup},
      {{kVhfChampFo}, VhfChampFo},
      {{kR0Champ}, HeadOne},
      {{kUralCup}, HeadTwo},
      {{kUkrRttyChamp}, HeadTwoGrowing},
      {{kStPeteCup, kKdrWeek}, Exchange},
      {{kPolarRadist, kArcticCup, kPolarSprint}, ArcticClub},
      {{kVolgaChamp}, WpxGrowing},
      {{kPortalContest}, Portal},
      {{kRusYouth}, RusYouth},
      {{kUa3r}, Ua3r},
      {{kUa4n}, Ua4n},
      {{kUa3rSprint}, Ua3rSprint},
      {{kQk3vtCup}, Qk3vtCup},
      {{kUkrChampCw, kUkrChampSsb, kUkrChampRtty}, UkrChamp},
      {{kUkrCupLp}, UkrCupLp},
  };
  return rows;
}

}  // namespace

std::span<const MultRow> RegionalMultRows() { return Rows(); }

}  // namespace quorva
