// Points rows whose outcome depends on the received exchange or the own
// State text, on the distance between two locators, on the points table, or on
// the contacts already in the log. A piece that does not convert gives the
// row's fallback value; no row fails or reads past a text.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <optional>

#include "engine/callsign.h"
#include "engine/codepage.h"
#include "engine/contest_names.h"
#include "engine/locator.h"
#include "engine/message_box.h"
#include "engine/mult_forms.h"
#include "engine/qso_points.h"
#include "engine/rule_text.h"

namespace quorva {
using namespace rules;

namespace {

using In = PointsInput;
using Row = PointsRow;
constexpr auto kPrefix = PointsLookup::RecordPrefix;
constexpr auto kByCall = PointsLookup::ByCall;
constexpr auto kNone = PointsLookup::None;

TQSOPoints P(int32_t points, int32_t extra = 0, int32_t bonus = 0) { return TQSOPoints{points, extra, bonus}; }
int32_t Low(const In& in, int32_t low, int32_t other) { return in.LowBand() ? low : other; }
int32_t B8040(const In& in, int32_t low, int32_t other) { return in.Band8040() ? low : other; }

// A 64-bit result that a 32-bit field cannot hold counts as no result.
std::optional<int32_t> Fit(int64_t v) {
  if (v < std::numeric_limits<int32_t>::min() || v > std::numeric_limits<int32_t>::max()) return std::nullopt;
  return static_cast<int32_t>(v);
}

// Great-circle distance in km between two locators; none unless both convert.
std::optional<double> Distance(std::string_view a, std::string_view b) {
  double lat1, lon1, lat2, lon2;
  if (!LocatorToLatLon(a, lat1, lon1) || !LocatorToLatLon(b, lat2, lon2)) return std::nullopt;
  return GreatCircleDistance(lat1, lon1, lat2, lon2);
}
int64_t Km(double distance) { return static_cast<int64_t>(std::trunc(distance)); }

// A cell of the 40 x 40 points table; 0 outside it.
int32_t TableCell(const ScoringState& s, std::optional<int32_t> row, std::optional<int32_t> col) {
  if (!row || !col || *row < 1 || *row > 40 || *col < 1 || *col > 40) return 0;
  return s.Points(*row, *col);
}

// Zone distance |X - X0| + |Y - Y0| of the Asian championships: X the first
// character of the exchange, Y the rest before its last three; X0 and Y0 the
// first and the second and third characters of the own State.
std::optional<int64_t> ZoneDistance(const In& in) {
  const std::string& r = in.q.RcvdExch;
  const std::string& own = in.own().State;
  auto x = ToInt(Head(r, 1));
  auto y = ToInt(AllButLast(From(r, 2), 3));
  auto x0 = ToInt(Head(own, 1));
  auto y0 = ToInt(Chars(own, 2, 2));
  if (!x || !y || !x0 || !y0) return std::nullopt;
  return std::llabs(int64_t{*x} - *x0) + std::llabs(int64_t{*y} - *y0);
}

// Argentine call area: the fourth character, with B and C counted as A and E
// as D; the G and X areas split at O by the fifth character. Empty for a call
// shorter than four characters.
std::string LuArea(std::string_view call) {
  std::string area = Chars(call, 4, 1);
  if (area == "B" || area == "C") return "A";
  if (area == "E") return "D";
  if (area == "G" || area == "X") return area + (Chars(call, 5, 1) > "O" ? "O" : "A");
  return area;
}

// Round to the nearest integer, halves to the even neighbour.
double RoundHalfEven(double v) {
  double f = std::floor(v);
  double diff = v - f;
  if (diff > 0.5) return f + 1;
  if (diff < 0.5) return f;
  return std::fmod(f, 2.0) == 0 ? f : f + 1;
}

// --- rows that classify the received exchange ---

TQSOPoints BlackSea(const In& in, const Row&) {
  const std::string& r = in.q.RcvdExch;
  if (r == "BSCC") return P(1);
  if (Starts(r, "BS")) return P(10);
  if (!IsInt(r)) return P(1);
  if (OneOf(in.worked.Prefix, {"4L", "4O", "9A", "DL", "E7", "ER", "EU", "HA", "HB", "I", "LZ", "OE", "OK", "OM", "S5",
                               "SP", "TA", "UA", "UR", "YO", "YU", "Z3", "ZA"}))
    return P(10);
  if (in.own().ITU == r) return P(1);
  if (in.SameCont()) return P(3);
  return P(5);
}
// ITU zone in the exchange, anything else for headquarters and members.
TQSOPoints ItuZone(const In& in, const Row& row) {
  const std::string& r = in.q.RcvdExch;
  if (!IsInt(r)) return P(row.n[0]);
  if (in.own().ITU == r) return P(1);
  if (in.SameCont()) return P(3);
  return P(5);
}
TQSOPoints Cqmm(const In& in, const Row&) {
  if (Contains(in.q.RcvdExch, "M") || Contains(in.q.RcvdExch, "Y") || Contains(in.q.RcvdExch, "Q")) return P(10);
  if (in.SameCountry()) return P(1);
  if (in.SameCont()) return P(Low(in, 4, 2));
  return P(B8040(in, 6, 3));
}
TQSOPoints EpcRussia(const In& in, const Row&) {
  if (Starts(in.q.RcvdExch, "EPC")) return P(10);
  if (in.WorkedStarts("UA") || in.WorkedStarts("R1")) return P(5);
  return P(2);
}
TQSOPoints Mia(const In& in, const Row&) {
  bool number = IsInt(in.q.RcvdExch);
  if (number && !in.own().State.empty()) return P(1);
  if (number) return P(0);
  return P(5);
}
TQSOPoints Iota(const In& in, const Row&) {
  std::string ref = Trim(NormalizeIOTARef(in.q.RcvdExch));
  if (ref.empty() || ref == in.own().State) return P(3);
  return P(15);
}
TQSOPoints KdrWeek(const In& in, const Row&) {
  if (OneOf(in.q.Call, {"R10KDR", "EM10KDR", "DQ10KDR", "LY10KDR", "UP10KDR"})) return P(20);
  if (!in.q.RcvdExch.empty()) return P(10);
  return P(1);
}
// Members of the Arctic club send their number beginning with AC.
TQSOPoints ArcticMember(const In& in, const Row& row) { return P(Starts(in.q.RcvdExch, "AC") ? row.n[0] : 1); }
TQSOPoints Hurnal(const In& in, const Row&) {
  std::string first = Head(in.q.RcvdExch, 1);
  if (first == "3") return P(4);
  if (first == "5") return P(10);
  return P(3);
}
TQSOPoints RusYlOm(const In& in, const Row&) { return P(in.own().State == "73" && in.q.RcvdExch == "73" ? 0 : 1); }
TQSOPoints Wff(const In& in, const Row&) { return P(in.own().State.empty() && in.q.RcvdExch.empty() ? 0 : 1); }
// The exchange is the score; a text that is no number scores nothing.
TQSOPoints OldNewYear(const In& in, const Row&) { return P(ToInt(in.q.RcvdExch).value_or(0)); }

// --- zone numbers in the exchange ---

TQSOPoints AsiaChamp(const In& in, const Row&) {
  auto d = ZoneDistance(in);
  if (!d) return P(0);
  return P(Fit(*d * (in.q.Mode == "CW" ? 10 : 6)).value_or(0));
}
TQSOPoints R0Open(const In& in, const Row&) {
  auto d = ZoneDistance(in);
  return P(2, d ? Fit(*d).value_or(0) : 0);
}
TQSOPoints RusChampTable(const In& in, const Row&) {
  return P(TableCell(in.c.Scoring, ToInt(in.own().State), ToInt(Head(in.q.RcvdExch, 1))));
}
TQSOPoints RusChampCup(const In& in, const Row&) {
  auto own = ToInt(in.own().State);
  if (!own) {
    Messages().ShowError(
        "Неверное значение в поле State.\r\nВведите в поле State число от 1 до 5\r\nв соответствии с вашей зоной");
    return P(0);
  }
  const std::string zone = Head(in.q.RcvdExch, 1);
  auto rcvd = ToInt(zone);
  if (!rcvd) {
    Messages().ShowError("Неверное значение в принятом номере.\r\nНомер может содержать только цифры.");
    return P(0);
  }
  int64_t d = std::llabs(int64_t{*own} - *rcvd);
  int32_t points = d <= 1 ? 10 : d == 2 ? 11 : d == 3 ? 13 : d == 4 ? 15 : 0;
  // Every record of the log counts here, deleted ones too.
  int32_t extra = 10, bonus = 100;
  const std::string hour = Head(in.q.QSOTime, 2);
  const std::size_t before = std::min(in.c.LogQSOs.size(), in.c.LogBefore);
  for (std::size_t i = 0; i < before; ++i) {
    const TQSOData& q = in.c.LogQSOs[i];
    if (q.Call == in.q.Call) extra = 0;
    if (bonus != 0 && Head(q.QSOTime, 2) == hour && Head(q.RcvdExch, 1) == zone) bonus = 0;
  }
  return P(points, extra, bonus);
}

// --- earlier contacts ---

// Ten more for the first contact with a call on a band: computed from the log,
// so a live save, a team station's contact and a rescoring agree.
TQSOPoints NewOnBand(const In& in, const Row&) {
  bool worked =
      FirstCountedQSO(in.c, in.q.Call, [&](const TQSOData& q) { return q.Band == in.q.Band; }, in.c.LogBefore) !=
      nullptr;
  return P(1, worked ? 0 : 10);
}

// --- call areas and the points table ---

TQSOPoints SccRtty(const In& in, const Row&) {
  if (!in.SameCountry()) return P(in.SameCont() ? 2 : 3);
  const TStationCFG& own = in.own();
  bool otherArea = false;
  if (OneOf(own.Country, {"K", "VE", "VK", "ZL", "ZS", "JA", "PY"})) {
    otherArea = mults::Area(own.Country, own.Call) != mults::Area(in.worked.Prefix, in.q.Call);
  } else if (own.Country == "LU") {
    otherArea = LuArea(own.Call) != LuArea(in.q.Call);
  } else if (own.Country == "UA9") {
    std::string a, b;
    DomesticNameOfCall(in.c.DomesticList, in.q.Call, a);
    DomesticNameOfCall(in.c.DomesticList, own.Call, b);
    otherArea = a != b;
  }
  return P(otherArea ? 2 : 1);
}
TQSOPoints Karde(const In& in, const Row&) {
  const TStationCFG& own = in.own();
  if (in.SameCountry()) {
    if (!OneOf(own.Country, {"K", "VE", "VK", "JA", "ZL"})) return P(0);
    if (mults::Area(own.Country, own.Call) == mults::Area(in.worked.Prefix, in.q.Call)) return P(0);
  }
  int32_t points = TableCell(in.c.Scoring, ToInt(own.CQ), ToInt(in.worked.CQ));
  if (!in.SameCont() && (in.q.Band == "80m" || in.q.Band == "10m")) points = Fit(int64_t{points} * 2).value_or(0);
  return P(points);
}

// --- distances; the own State holds the own locator ---

TQSOPoints Makrothen(const In& in, const Row&) {
  const std::string& own = in.own().State;
  // A locator is the same in either case.
  if (AnsiUpperCase(own) == AnsiUpperCase(in.q.RcvdExch)) return P(100);
  int64_t points = 100;
  if (auto d = Distance(own, in.q.RcvdExch)) points = Km(*d);
  if (in.q.Band == "40m") points = points * 3 / 2;
  if (in.q.Band == "80m") points *= 2;
  return P(Fit(points).value_or(0));
}
TQSOPoints VeviZozidi(const In& in, const Row&) {
  auto d = Distance(in.own().State, in.q.RcvdExch);
  return P(Fit(1 + (d ? Km(*d) / 500 : 0)).value_or(0));
}
// Points in hundredths by the thousands of km to the square ending the exchange.
TQSOPoints RusCup(const In& in, const Row&) {
  auto d = Distance(in.own().State, Last(in.q.RcvdExch, 4));
  if (!d) return P(0);
  static constexpr int32_t kByThousand[] = {31, 35, 38, 42, 47, 52, 57};
  int64_t k = Km(*d) / 1000;
  int32_t points = k < 7 ? kByThousand[k] : k <= 20 ? 62 : 0;
  if (OneOf(in.q.Band, {"160m", "80m", "40m", "20m", "15m", "10m"})) points *= 100;
  return P(points);
}
// The distance to the six-character locator ending the exchange, by band.
TQSOPoints VhfDistance(const In& in, const Row& row) {
  std::string loc = Last(in.q.RcvdExch, 6);
  auto letter = [](char ch) { return ch >= 'A' && ch <= 'Z'; };
  auto digit = [](char ch) { return ch >= '0' && ch <= '9'; };
  if (loc.size() != 6 || !letter(loc[0]) || !letter(loc[1]) || !digit(loc[2]) || !digit(loc[3]) || !letter(loc[4]) ||
      !letter(loc[5]))
    return P(0);
  auto d = Distance(in.own().State, loc);
  if (!d) return P(0);
  const std::string& b = in.q.Band;
  int64_t factor = b == "2m" ? row.n[0] : b == "70cm" ? row.n[1] : b == "23cm" ? row.n[2] : 1;
  return P(Fit(Km(*d) * factor).value_or(0));
}
TQSOPoints Qk3vtCup(const In& in, const Row&) {
  auto inArea = [](std::string_view call) {
    return OneOf(CallChars34(call), {"1A", "1B", "1C", "1D", "1F", "1G", "1H", "1I", "1J", "1L", "1M"});
  };
  const TStationCFG& own = in.own();
  bool workedInArea = in.worked.Prefix == "UA" && (inArea(in.q.Call) || OneOf(in.q.Call, {"QX5VT", "QK3VT"}));
  if (own.Country == "UA" && inArea(own.Call) && workedInArea) return P(5);
  std::string other = workedInArea ? std::string("KO59") : Last(in.q.RcvdExch, 4);
  if (own.State == other) return P(5);
  int64_t points = 0;
  // Two locators at the same place give no logarithm: no distance points.
  if (auto d = Distance(own.State, other); d && *d > 0) points = static_cast<int64_t>(RoundHalfEven(10 * std::log10(*d)));
  if (OneOf(in.q.Call, {"QX6VT", "QX5VT", "QK3VT"}))
    points += 100;
  else if (workedInArea)
    points += 50;
  return P(Fit(points).value_or(0));
}

// Latitude of a coordinate text: the two characters before its first S (or
// its first N), south negative; 0 when they are no number.
struct Latitude {
  std::optional<int32_t> written;
  int64_t value = 0;
};
Latitude LatitudeOf(std::string_view s) {
  std::size_t p = CpPos("S", s);
  if (p == 0) p = CpPos("N", s);
  Latitude lat;
  if (p < 3) return lat;
  lat.written = ToInt(Chars(s, static_cast<long long>(p) - 2, 2));
  if (lat.written) lat.value = Contains(s, "S") ? -int64_t{*lat.written} : *lat.written;
  return lat;
}
// Longitude: up to four digits read back from the second-to-last character,
// west negative; 0 when there are none.
int64_t LongitudeOf(std::string_view s) {
  std::size_t len = CpLength(s);
  std::string digits;
  for (std::size_t pos = len >= 2 ? len - 1 : 0; pos >= 1 && digits.size() < 4; --pos) {
    std::string ch = CpAt(s, static_cast<long long>(pos));
    if (ch.size() != 1 || ch[0] < '0' || ch[0] > '9') break;
    digits.insert(digits.begin(), ch[0]);
  }
  int64_t v = StrToIntStrict(digits).value_or(0);
  return Contains(s, "W") ? -v : v;
}
TQSOPoints Qvjn(const In& in, const Row&) {
  const std::string& r = in.q.RcvdExch;
  const std::string& own = in.own().State;
  Latitude rcvd = LatitudeOf(r);
  int32_t bonus = rcvd.written && *rcvd.written > 66 ? 100 : 0;
  if (in.q.Call == "QVJN") bonus = 300;
  int64_t extra = std::llabs(rcvd.value - LatitudeOf(own).value);
  int64_t d = std::llabs(LongitudeOf(r) - LongitudeOf(own));
  if (d > 180) d = 360 - d;
  return P(50, Fit(extra + d).value_or(0), bonus);
}

// Contest names first, then the rule, the country lookup and the row's numbers.
const std::vector<PointsRow>& Rows() {
  static const std::vector<PointsRow> rows = {
      // Rows that classify the received exchange.
      {{kBlackSeaCup}, BlackSea, kPrefix},
      {{kIaruHf, kRcc}, ItuZone, kPrefix, {1}},
      {{kNauryz}, ItuZone, kPrefix, {10}},
      {{kCqmm}, Cqmm, kByCall},
      {{kEpcRussia}, EpcRussia, kPrefix},
      {{kMia}, Mia, kNone},
      {{kIota}, Iota, kNone},
      {{kKdrWeek}, KdrWeek, kNone},
      {{kPolarRadist, kArcticCup}, ArcticMember, kNone, {3}},
      {{kPolarSprint}, ArcticMember, kNone, {2}},
      {{kHurnalMemorial}, Hurnal, kNone},
      {{kRusYlOm}, RusYlOm, kNone},
      {{kWff}, Wff, kNone},
      {{kOldNewYear}, OldNewYear, kNone},
      // Zone numbers in the exchange.
      {{kAsiaChamp}, AsiaChamp, kNone},
      {{kR0Open}, R0Open, kNone},
      {{kRusChampCw, kRusChampSsb, kR0Champ}, RusChampTable, kNone},
      {{kRusChampCupCw, kRusChampCupSsb}, RusChampCup, kNone},
      // Earlier contacts.
      {{kSouthDistrictCup, kUralCup}, NewOnBand, kNone},
      // Call areas and the points table.
      {{kSccRtty}, SccRtty, kByCall},
      {{kKarde}, Karde, kPrefix},
      // Distances.
      {{kMakrothen}, Makrothen, kNone},
      {{kVeviZozidi}, VeviZozidi, kNone},
      {{kRusCupCw, kRusCupSsb, kRusCupDigi}, RusCup, kNone},
      {{kVhfFieldDay}, VhfDistance, kNone, {2, 8, 20}},
      {{kVhfChampFo}, VhfDistance, kNone, {1, 4, 10}},
      {{kQk3vtCup}, Qk3vtCup, kByCall},
      {{kQvjn}, Qvjn, kNone},
  };
  return rows;
}

}  // namespace

std::span<const PointsRow> ExchangePointsRows() { return Rows(); }

bool PointsReadOtherCalls(std::string_view name) {
  for (const PointsRow& row : Rows())
    if (row.rule == RusChampCup && std::find(row.names.begin(), row.names.end(), name) != row.names.end()) return true;
  return false;
}

}  // namespace quorva
