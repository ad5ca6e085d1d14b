/*
 * Rewrites a received exchange into the form that a contest's scoring compares. A static table of
 * rows maps contest names to a rule function with an optional width and an optional country or
 * letters. NormalizeRcvdExchange applies the row found under the current contest's name; a contest
 * without a row gets RcvdExch unchanged. The rules read the station settings and the called
 * station's entity, and most fall back to the text as received when a piece is not a number.
 */
#include "engine/exchange_normalize.h"

#include "engine/contest_names.h"
#include "engine/rule_text.h"

namespace quorva {
using namespace rules;

namespace {

struct NormInput {
  const ScoringContext& c;
  const TQSOData& q;
  const std::string& R;
  std::string CalledCountry() const { return c.Country(q.Call).Prefix; }
  const std::string& OwnCountry() const { return c.StationCFG.Country; }
};

using NormFn = std::string (*)(const NormInput&, int n, std::string_view country);

struct NormRow {
  ContestNames names;
  NormFn rule;
  // Passed to every rule as n; rows without a width pass 0, and only rules that ignore n are given
  // such rows.
  int width = 0;
  // For SerialOrMember this carries the club letters rather than a country.
  std::string_view country{};  // the row's country, where it has one
};

// --- building blocks ---

std::string Unchanged(const NormInput& in, int, std::string_view) { return in.R; }
std::string PadN(const NormInput& in, int n, std::string_view) { return PadIfInt(in.R, n); }
std::string PadAlways(const NormInput& in, int n, std::string_view) { return Pad(in.R, n); }
std::string PadWhenSerial(const NormInput& in, int n, std::string_view) {
  return in.c.CurrentContest.SerialNo == 1 ? PadIfInt(in.R, n) : in.R;
}
std::string PadWhenOwnCountry(const NormInput& in, int n, std::string_view country) {
  return in.OwnCountry() == country ? PadIfInt(in.R, n) : in.R;
}
std::string PadUnlessOwnCountry(const NormInput& in, int n, std::string_view country) {
  return in.OwnCountry() == country ? in.R : PadIfInt(in.R, n);
}

// --- rows that depend on the station or the called station ---

std::string HungarianDx(const NormInput& in, int, std::string_view) {
  if (!IsInt(in.R)) return in.R;
  // Width 2 when DXPrefix resolves to the entity with main prefix "HA", otherwise 3; the older
  // rule below decides by the called call instead and leaves those exchanges as received.
  return Pad(in.R, in.c.Country(in.q.DXPrefix).Prefix == "HA" ? 2 : 3);
}
std::string HungarianDxOld(const NormInput& in, int, std::string_view) {
  if (IsInt(in.R) && in.CalledCountry() != "HA") return Pad(in.R, 3);
  return in.R;
}
std::string JapanDx(const NormInput& in, int, std::string_view) {
  if (!IsInt(in.R)) return in.R;
  return Pad(in.R, in.CalledCountry() == "JA" ? 2 : 3);
}
std::string Helvetia(const NormInput& in, int, std::string_view) {
  if (in.CalledCountry() != "HB") return PadIfInt(in.R, 3);
  std::string digits, other;
  // Digits and other characters are gathered separately, so "1Z2H" becomes the digits "12"
  // followed by "ZH"; a text without digits stays as received.
  for (char ch : in.R) (ch >= '0' && ch <= '9' ? digits : other) += ch;
  if (digits.empty()) return in.R;
  return PadIfInt(digits, 3) + other;
}
std::string CqRjRtty(const NormInput& in, int, std::string_view) {
  std::string called = in.CalledCountry();
  // For a called entity K or VE the result is the number to 2 places, a hyphen and the letters;
  // elsewhere only a plain number is padded to 2.
  if (called == "K" || called == "VE") return PadNumber(ExtractNumber(in.R), 2) + "-" + ExtractLetters(in.R);
  if (auto v = ToInt(in.R)) return PadNumber(*v, 2);
  return in.R;
}
std::string Rsgb2128(const NormInput& in, int, std::string_view) {
  if (Starts(in.OwnCountry(), "G")) return in.R;
  std::string digits, other;
  for (char ch : in.R) (ch >= '0' && ch <= '9' ? digits : other) += ch;
  // A station whose own country starts with "G" keeps the text. Others get the digits padded to 3,
  // a blank and the rest; the trim removes the blank when no other characters follow.
  return Trim(PadIfInt(digits, 3) + " " + other);
}

// --- composite exchanges: a piece that does not convert gives R ---

// The serial read from the text; a text without digits gives no serial.
std::optional<int32_t> SerialIn(std::string_view R) {
  int32_t v = ExtractNumber(R);
  // ExtractNumber gives a negative value for a text without digits.
  if (v < 0) return std::nullopt;
  return v;
}

std::string IotaRef(const NormInput& in, int, std::string_view) {
  auto serial = SerialIn(in.R);
  if (!serial) return in.R;
  std::string ref = NormalizeIOTARef(in.R);
  // The serial padded to 3, followed by "/" and the reference only when NormalizeIOTARef finds
  // one.
  return PadNumber(*serial, 3) + (ref.empty() ? "" : "/" + ref);
}
std::string Qvjn(const NormInput& in, int, std::string_view) {
  // p is the 1-based position of the first "S", or of "N" when there is no "S"; 0 means neither
  // letter is present.
  long long p = static_cast<long long>(CpPos("S", in.R));
  if (p == 0) p = static_cast<long long>(CpPos("N", in.R));
  std::string head = Chars(in.R, 1, p - 3);
  if (p < 4 || !IsInt(head)) return in.R;
  // Example: "1205S" has p = 5, so head is "12" and the result is "12" padded to 3, a blank and
  // "05S"; the two characters before the letter stay with it.
  return Pad(head, 3) + " " + From(in.R, p - 2);
}
std::string EpcRussia(const NormInput& in, int, std::string_view) {
  std::string num = Chars(in.R, 6, 4);
  if (!Starts(in.R, "EPC") || !IsInt(num)) return in.R;
  // Example: "EPC-R12" keeps "EPC-R" and pads "12" to 4 places; text that does not start with
  // "EPC", or has no number from its sixth character on, is kept.
  return Chars(in.R, 1, 5) + Pad(num, 4);
}
// All but the last n characters padded to 3, then the last n characters.
std::string PadBeforeLast(const NormInput& in, int n, std::string_view) {
  // Example with n = 4: "7ABCD" becomes "7" padded to 3, followed by "ABCD".
  return PadIfInt(AllButLast(in.R, n), 3) + Last(in.R, n);
}
std::string RusChampionship(const NormInput& in, int, std::string_view) {
  if (!IsInt(in.R)) return in.R;
  // Only an all-digit text changes: its first digit stays and the next up to four digits are
  // padded to 3, so "315" gives "3" and then "15" padded.
  return Head(in.R, 1) + PadIfInt(Chars(in.R, 2, 4), 3);
}
// The first `n` characters followed by characters n+1 .. n+len padded to 3.
template <int len>
std::string HeadThenPad(const NormInput& in, int n, std::string_view) {
  // A len of 0 takes everything after the first n characters; with n = 2 and len 3, "AB15" keeps
  // "AB" and pads "15".
  std::string rest = len > 0 ? Chars(in.R, n + 1, len) : From(in.R, n + 1);
  return Head(in.R, n) + PadIfInt(rest, 3);
}
std::string UkrChampionship(const NormInput& in, int, std::string_view) {
  // The first character is dropped when the rest is a number, so "K15" gives "15" padded to 3
  // without the "K".
  std::string rest = From(in.R, 2);
  return IsInt(rest) ? Pad(rest, 3) : in.R;
}
// A serial, or the club's letters followed by a member number.
std::string SerialOrMember(const NormInput& in, int, std::string_view letters) {
  if (IsInt(in.R)) return Pad(in.R, 3);
  auto member = SerialIn(in.R);
  if (!member) return in.R;
  // Any text with digits that is not a plain number becomes the row's letters plus its number
  // padded to 2, whatever letters it carried.
  return std::string(letters) + PadNumber(*member, 2);
}
std::string Karde(const NormInput& in, int, std::string_view) {
  std::string w1 = ExtractWord(1, in.R, " -/");
  // Words split on a blank, '-' or '/': "5/AB" gives "5" padded to 3, a hyphen and "AB"; any later
  // words are dropped.
  if (!IsInt(w1)) return in.R;
  return Pad(w1, 3) + "-" + ExtractWord(2, in.R, " -/");
}
std::string WffGreenDay(const NormInput& in, int, std::string_view) {
  std::size_t cut = in.R.size();
  while (cut > 0 && in.R[cut - 1] >= '0' && in.R[cut - 1] <= '9') --cut;
  // The trailing run of digits is padded to 3 after the leading text; a result of exactly "000" is
  // returned empty.
  std::string out = in.R.substr(0, cut) + Pad(std::string_view(in.R).substr(cut), 3);
  return out == "000" ? std::string() : out;
}

const std::vector<NormRow>& Rows() {
  static const std::vector<NormRow> rows = {
      // Simple rows.
      {{kCroatianCw, kAnatolianRtty, kAnatolianPsk, kAriDx, kDarcCorona, kCqM, kEaRtty, kEpcUkraine,
        kIaruFielddaySsb, kIaruFielddayCw, kKdrWeek, kPellosiMemorial, kOceaniaCw, kOceaniaSsb, kOkOmDx,
        kPolarRadist, kArcticCup, kPolarSprint, kRacWinter, kRda, kRdxc, kVolgaChamp, kPortalContest, kRusPsk,
        kRusRtty, kSacSsb, kSacCw, kSartg, kSpDxRtty, kStPeteCup, kUa3rSprint, kUbaFielddaySsb, kUbaFielddayCw,
        kUdxc, kUkDxCw, kUkDxSsb, kUkDxRtty, kUnDx, kVenezuela, kWaeCw, kWaeSsb, kWaeRtty, kCqWpxCw, kCqWpxSsb,
        kYoDx, kArrl10, kArrlRtty, kBartgSprint, kDlDxRtty, kMichiganQp, kOhioQp, kUbaDxCw, kUbaDxSsb},
       PadN, 3},
      {{kAllAsianCw, kAllAsianSsb, kBlackSeaCup, kEuHfChamp, kTembrikCup, kIaruHf, kJarts, kLzDx, kNauryz, kOzChR,
        kRcc, kRefCw, kRefSsb, kYuDx},
       PadN, 2},
      {{kSezioni}, PadN, 4},
      {{kGacw, kCqWwDxCw, kCqWwDxSsb}, PadAlways, 2},
      {{kCustomHf, kCustomHfDigi, kCustomVhf, kCustomVhfDigi}, PadWhenSerial, 3},
      {{kAsiaChamp, kCqmm, kCqVhf, kDxpedition, kHfStars, kVeviZozidi, kOldNewYear, kFloridaQp, kGeorgiaQp,
        kMinnesotaQp, kNaqpSsb, kNaqpCw, kNaqpRtty, kQm8flMemorial, kR0Open, kRusYouth, kRusYlOm, kTaraGridDip,
        kToec, kQk3vtCup, kSccRtty, kKingOfSpainCw, kKingOfSpainSsb, kPacc},
       Unchanged},
      // Rows that depend on the station or the called station.
      {{kSpDx}, PadWhenOwnCountry, 3, "SP"},
      {{kHolyland}, PadUnlessOwnCountry, 3, "4X"},
      {{kWag}, PadUnlessOwnCountry, 3, "DL"},
      {{kHaDx}, HungarianDx},
      {{kHaDxOld}, HungarianDxOld},
      {{kJidxHfCw, kJidx, kJidxPhone}, JapanDx},
      {{kHelvetia}, Helvetia},
      {{kCqRjRtty}, CqRjRtty},
      {{kRsgb2128}, Rsgb2128},
      // Composite exchanges.
      {{kIota, kRsgb160}, IotaRef},
      {{kQvjn}, Qvjn},
      {{kEpcRussia}, EpcRussia},
      {{kSouthDistrictCup, kRusCupCw, kRusCupSsb, kRusCupDigi}, PadBeforeLast, 4},
      {{kVhfFieldDay, kVhfChampFo}, PadBeforeLast, 6},
      {{kRusChampCw, kRusChampSsb, kR0Champ}, RusChampionship},
      {{kHurnalMemorial}, HeadThenPad<4>, 1},
      {{kUa4n}, HeadThenPad<3>, 2},
      {{kUkrRttyChamp}, HeadThenPad<4>, 2},
      {{kUralCup}, HeadThenPad<0>, 2},
      {{kUkrChampCw, kUkrChampSsb, kUkrChampRtty, kUkrCupLp}, UkrChampionship},
      {{kUa2Qp}, SerialOrMember, 0, "KA"},
      {{kUa3r}, SerialOrMember, 0, "TB"},
      {{kKarde}, Karde},
      {{kMia}, PadN, 3},
      {{kWff}, WffGreenDay},
  };
  return rows;
}

const RuleIndex<NormRow>& Index() {
  static const RuleIndex<NormRow> index({std::span<const NormRow>(Rows())});
  return index;
}

}  // namespace

std::string NormalizeRcvdExchange(const ScoringContext& c, const TQSOData& QSO) {
  const NormRow* row = Index().Find(c.CurrentContest.Name);
  if (!row) return QSO.RcvdExch;
  NormInput in{c, QSO, QSO.RcvdExch};
  return row->rule(in, row->width, row->country);
}

// Passes on the contest names that the index reports as duplicates.
const std::vector<std::string_view>& NormalizationDuplicates() { return Index().Duplicates(); }

}  // namespace quorva
