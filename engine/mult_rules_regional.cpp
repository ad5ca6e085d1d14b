// Multiplier rows of the Russian and Ukrainian national contests, the regional
// championships and cups, and the club and memorial events: oblasts and
// districts from the exchange or the callsign, grid squares, members and
// prefixes. The second tour of two Ukrainian events is started with the other
// tours (mult_tours.h).
#include "engine/contest_names.h"
#include "engine/mult_forms.h"

namespace quorva {
using namespace rules;

namespace {

using namespace mults;

bool UaOrR1(std::string_view prefix) { return StartsOneOf(prefix, {"UA", "R1"}); }

// Call-area pairs (characters 3-4 of a call) of the QK3VT cup's home area.
bool Qk3vtArea(std::string_view call) {
  return OneOf(CallChars34(call), {"1A", "1B", "1C", "1D", "1F", "1G", "1H", "1I", "1J", "1L", "1M"});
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

// --- Russian and Ukrainian DX contests ---

void Rdxc(Input in, TQSOData& q, MultForm& out) {
  const std::string& p = CountryPrefix(in, q);
  Kinds(out, {Fixed(p), FixedIf(UaOrR1(p), RdxcOblast(q.RcvdExch))});
}

void RusDigital(Input in, TQSOData& q, MultForm& out) {
  const std::string& p = CountryPrefix(in, q);
  Kinds(out, {Fixed(p), FixedIf(Starts(p, "UA"), q.RcvdExch)});
}

void EpcUkraine(Input in, TQSOData& q, MultForm& out) {
  const std::string& p = CountryPrefix(in, q);
  Kinds(out, {Fixed(p), FixedIf(Starts(p, "UR"), q.RcvdExch)});
}

void Udxc(Input in, TQSOData& q, MultForm& out) {
  const std::string& p = CountryPrefix(in, q);
  if (Own(in).Country == "UR") return Kinds(out, {Fixed(p)});
  Kinds(out, {Fixed(p), FixedIf(p == "UR", q.RcvdExch)});
}

void Rda(Input in, TQSOData& q, MultForm& out) {
  const std::string& p = CountryPrefix(in, q);
  KindForm district = FixedIf(UaOrR1(p), q.RcvdExch);
  if (UaOrR1(Own(in).Country))
    Kinds(out, {district, Fixed(p)});
  else
    Kinds(out, {district});
}

void EpcRussia(Input, TQSOData& q, MultForm& out) {
  Kinds(out, {Fixed(q.RcvdExch), GrowingIf(!Starts(q.RcvdExch, "EPC"), q.RcvdExch)});
}

void Qm8fl(Input, TQSOData& q, MultForm& out) { Kinds(out, {Fixed(q.RcvdExch), Growing(WPXPrefix(q.Call))}); }

void OzChR(Input in, TQSOData& q, MultForm& out) {
  const std::string& p = CountryPrefix(in, q);
  Kinds(out, {Fixed(p == "UA9" ? std::string("UA") : p), Fixed(q.RcvdExch)});
}

void RusChamp(Input in, TQSOData& q, MultForm& out) {
  Kinds(out, {Fixed(CountryPrefix(in, q)), Fixed(Head(q.RcvdExch, 1))});
}

// --- regional championships, cups and club events ---

// The grid field: the first two of the exchange's last four characters.
void RusCup(Input, TQSOData& q, MultForm& out) {
  long long len = static_cast<long long>(CpLength(q.RcvdExch));
  Kinds(out, {Fixed(Chars(q.RcvdExch, len - 3, 2))});
}

void SouthDistrictCup(Input, TQSOData& q, MultForm& out) { Kinds(out, {Growing(Last(q.RcvdExch, 4))}); }

// The grid square of the six-character locator that ends the exchange.
void VhfChampFo(Input, TQSOData& q, MultForm& out) {
  long long len = static_cast<long long>(CpLength(q.RcvdExch));
  std::string square = Chars(q.RcvdExch, len - 5, 4);
  auto letter = [](char ch) { return ch >= 'A' && ch <= 'Z'; };
  auto digit = [](char ch) { return ch >= '0' && ch <= '9'; };
  bool valid = square.size() == 4 && letter(square[0]) && letter(square[1]) && digit(square[2]) && digit(square[3]);
  Kinds(out, {GrowingIf(valid, square)});
}

void HeadOne(Input, TQSOData& q, MultForm& out) { Kinds(out, {Fixed(Head(q.RcvdExch, 1))}); }
void HeadTwo(Input, TQSOData& q, MultForm& out) { Kinds(out, {Fixed(Head(q.RcvdExch, 2))}); }
void HeadTwoGrowing(Input, TQSOData& q, MultForm& out) { Kinds(out, {Growing(Head(q.RcvdExch, 2))}); }
void Exchange(Input, TQSOData& q, MultForm& out) { Kinds(out, {Fixed(q.RcvdExch)}); }

void ArcticClub(Input in, TQSOData& q, MultForm& out) {
  int slot = ModeSlotOfTwo(in.c.CurrentContest, q.Mode);
  Kinds(out, {GrowingIf(Starts(q.RcvdExch, "AC"), q.RcvdExch, slot)});
}

void WpxGrowing(Input, TQSOData& q, MultForm& out) { Kinds(out, {Growing(WPXPrefix(q.Call))}); }

// Forum members send a membership mark; their call is the multiplier.
void Portal(Input, TQSOData& q, MultForm& out) {
  Kinds(out, {GrowingIf(StartsOneOf(q.RcvdExch, {"A", "M", "U"}), q.Call)});
}

void RusYouth(Input in, TQSOData& q, MultForm& out) {
  Kinds(out, {Fixed(YouthRegion(CountryPrefix(in, q), q.Call))});
}

void Ua3r(Input in, TQSOData& q, MultForm& out) {
  bool local = UaOrR1(CountryPrefix(in, q)) && CallChars34(q.Call) == "3R";
  Kinds(out, {FixedIf(local, q.RcvdExch)});
}

void Ua4n(Input in, TQSOData& q, MultForm& out) {
  bool local = Starts(CountryPrefix(in, q), "UA") && OneOf(CallChars34(q.Call), {"4N", "4O"});
  Kinds(out, {FixedIf(local, Head(q.RcvdExch, 2))});
}

// The district lookup runs only for the stations it applies to.
void Ua3rSprint(Input in, TQSOData& q, MultForm& out) {
  Kinds(out, {Starts(CountryPrefix(in, q), "UA") ? Fixed(DistrictNameOfCall(in, q.Call)) : KindForm{}});
}

void Qk3vtCup(Input in, TQSOData& q, MultForm& out) {
  const std::string& p = CountryPrefix(in, q);
  if (Qk3vtArea(Own(in).Call))
    return Kinds(out, {Fixed(p), UaOrR1(p) ? Fixed(DistrictNameOfCall(in, q.Call)) : KindForm{}});
  bool local = UaOrR1(p) && (Qk3vtArea(q.Call) || q.Call == "QX5VT");
  Kinds(out, {FixedIf(local, q.RcvdExch)});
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
      {{kUkrChampCw, kUkrChampSsb, kUkrChampRtty}, HeadTwo},
      {{kUkrCupLp}, HeadTwo},
  };
  return rows;
}

}  // namespace

std::span<const MultRow> RegionalMultRows() { return Rows(); }

}  // namespace quorva
