#include "engine/guess_exchange.h"

#include <optional>

#include "engine/contest_names.h"
#include "engine/rule_table.h"
#include "engine/rule_text.h"

namespace quorva {
using namespace rules;

namespace {

// What a prediction rule sees: the call, what it sent before, and its country
// (looked up on first use).
class GuessInput {
 public:
  GuessInput(const ScoringContext& context, const std::string& call, std::optional<std::string> previous)
      : c(context), Call(call), P(std::move(previous)) {}

  const ScoringContext& c;
  const std::string& Call;
  // The received exchange of the first earlier contact with the call; absent
  // when there is none.
  const std::optional<std::string> P;

  const TCountry& Called() const {
    if (!called_) called_ = c.Country(Call);
    return *called_;
  }
  const std::string& Prefix() const { return Called().Prefix; }
  std::string POr(std::string_view other) const { return P ? *P : std::string(other); }
  std::string POrEmpty() const { return P.value_or(std::string()); }

  // The name of the first domestic entry keyed by the call itself.
  std::optional<std::string> DomesticName() const {
    for (const TDomestic& d : c.DomesticList)
      if (d.Key == Call) return d.Name;
    return std::nullopt;
  }

 private:
  mutable std::optional<TCountry> called_;
};

using In = GuessInput;
struct GuessRow;
using GuessFn = std::string (*)(const In& in, const GuessRow& row);

struct GuessRow {
  ContestNames names;
  GuessFn rule;
  // Rows that propose the earlier exchange to stations of one country only:
  // the called prefixes, whole or as beginnings.
  std::vector<std::string_view> prefixes = {};
  bool beginnings = false;
};

// The district of a Russian call in the district list: its main prefix there,
// else the called prefix; then its domestic name.
std::string DistrictName(const In& in) {
  TCountry district;
  FindCountry(in.c.AltCountries, &in.c.CurrentContest, in.Call, district);
  std::string name;
  DomesticNameOfCall(in.c.DomesticList, district.Prefix.empty() ? in.Prefix() : district.Prefix, name);
  return name;
}

// --- the earlier exchange, else the country list ---

std::string Nothing(const In&, const GuessRow&) { return {}; }
std::string Previous(const In& in, const GuessRow&) { return in.POrEmpty(); }
std::string PreviousOrCq(const In& in, const GuessRow&) { return in.POr(in.Called().CQ); }
std::string PreviousOrItu(const In& in, const GuessRow&) { return in.POr(in.Called().ITU); }
std::string PreviousOrContinent(const In& in, const GuessRow&) { return in.POr(in.Called().Cont); }
std::string Gacw(const In& in, const GuessRow&) {
  if (Trim(in.Call).empty()) return {};
  return in.POr(in.Called().CQ);
}

// --- the earlier exchange for stations of one country ---

std::string PreviousOfCountry(const In& in, const GuessRow& row) {
  const std::string& prefix = in.Prefix();
  for (std::string_view p : row.prefixes)
    if (row.beginnings ? Starts(prefix, p) : prefix == p) return in.POrEmpty();
  return {};
}
std::string StPeteCup(const In& in, const GuessRow&) {
  bool local = StartsOneOf(in.Prefix(), {"UA", "R1"}) && OneOf(CallChars34(in.Call), {"1A", "1C", "1D", "1F"});
  return local ? in.POrEmpty() : std::string();
}
std::string Ua3r(const In& in, const GuessRow&) { return CallChars34(in.Call) == "3R" ? in.POrEmpty() : std::string(); }

// --- a part of the earlier exchange ---

std::string AllButLast3(const In& in, const GuessRow&) { return in.P ? AllButLast(*in.P, 3) : std::string(); }
std::string Last4(const In& in, const GuessRow&) { return in.P ? Last(*in.P, 4) : std::string(); }
std::string Last6(const In& in, const GuessRow&) { return in.P ? Last(*in.P, 6) : std::string(); }
std::string First1(const In& in, const GuessRow&) { return in.P ? Head(*in.P, 1) : std::string(); }
std::string First2(const In& in, const GuessRow&) { return in.P ? Head(*in.P, 2) : std::string(); }
std::string Ua4n(const In& in, const GuessRow&) {
  if (!OneOf(CallChars34(in.Call), {"4N", "4O"}) || !in.P) return {};
  return Head(*in.P, 2);
}
std::string Rsgb2128(const In& in, const GuessRow&) {
  if (!Starts(in.Prefix(), "G") || !in.P) return {};
  return ExtractLetters(*in.P);
}
std::string Iota(const In& in, const GuessRow&) { return in.P ? NormalizeIOTARef(*in.P) : std::string(); }
// A bare number is a serial, not an island reference.
std::string Mia(const In& in, const GuessRow&) {
  if (!in.P || IsInt(*in.P)) return {};
  return *in.P;
}
// The coordinates: from two characters before the first S (or N) on.
std::string Qvjn(const In& in, const GuessRow&) {
  if (!in.P) return {};
  std::size_t p = CpPos("S", *in.P);
  if (p == 0) p = CpPos("N", *in.P);
  if (p == 0) return *in.P;
  return From(*in.P, static_cast<long long>(p) - 2);
}
std::string ArcticClub(const In& in, const GuessRow&) {
  if (in.P) return Starts(*in.P, "AC") ? *in.P : std::string();
  return in.DomesticName().value_or(std::string());
}

// --- the domestic list ---

std::string KdrWeek(const In& in, const GuessRow&) { return in.DomesticName().value_or(std::string()); }
std::string EpcRussia(const In& in, const GuessRow&) {
  if (in.P) return *in.P;
  return in.DomesticName().value_or(std::string());
}
std::string Rcc(const In& in, const GuessRow&) {
  if (auto name = in.DomesticName()) return *name;
  return in.POr(in.Called().ITU);
}
std::string Portal(const In& in, const GuessRow&) {
  if (auto name = in.DomesticName()) return *name;
  if (in.P && StartsOneOf(*in.P, {"A", "M", "U"})) return *in.P;
  return {};
}

// --- Russian and Ukrainian stations, and the rest ---

std::string Rda(const In& in, const GuessRow&) {
  if (!StartsOneOf(in.Prefix(), {"UA", "R1"})) return {};
  return in.P ? *in.P : Head(DistrictName(in), 2);
}
std::string Rdxc(const In& in, const GuessRow&) {
  if (!StartsOneOf(in.Prefix(), {"UA", "R1"})) return {};
  return in.P ? *in.P : DistrictName(in);
}
std::string RussianOblast(const In& in) {
  if (in.P) return *in.P;
  std::string name;
  DomesticNameOfCall(in.c.DomesticList, in.Call, name);
  return name;
}
std::string RusPsk(const In& in, const GuessRow&) {
  return Head(in.Prefix(), 2) == "UA" ? RussianOblast(in) : std::string();
}
std::string RusRtty(const In& in, const GuessRow&) {
  return Head(in.Prefix(), 2) == "UA" ? RussianOblast(in) : in.POr(in.Called().CQ);
}
std::string UkrainianOblast(const In& in) {
  std::string name;
  UkrDomesticNameOfCall(in.c.DomesticList, in.Call, name);
  return name;
}
std::string Udxc(const In& in, const GuessRow&) {
  if (in.Prefix() != "UR") return {};
  return in.P ? *in.P : UkrainianOblast(in);
}
std::string UkrChamp(const In& in, const GuessRow&) {
  if (in.Prefix() != "UR") return {};
  return in.P ? Head(*in.P, 2) : UkrainianOblast(in);
}
std::string UkrRttyChamp(const In& in, const GuessRow&) {
  if (in.P) return Head(*in.P, 2);
  return in.Prefix() == "UR" ? UkrainianOblast(in) : std::string();
}
std::string Jidx(const In& in, const GuessRow&) {
  if (OneOf(in.c.StationCFG.Country, {"JA", "JD1/M"})) return in.POr(in.Called().CQ);
  return in.POrEmpty();
}
std::string LzDx(const In& in, const GuessRow&) {
  if (in.P) return *in.P;
  return in.Prefix() == "LZ" ? std::string() : in.Called().ITU;
}
std::string Cq160(const In& in, const GuessRow&) {
  if (OneOf(in.Prefix(), {"K", "KH6", "KL", "VE"})) return in.POrEmpty();
  return in.Called().CQ;
}
std::string YuDx(const In& in, const GuessRow&) { return in.Called().ITU; }

// Contest names first, then the rule and, for the one-country rows, the prefixes.
const std::vector<GuessRow>& Rows() {
  static const std::vector<GuessRow> rows = {
      // Never a proposal.
      {{kCroatianCw, kAnatolianRtty, kAnatolianPsk, kBartgSprint, kDarcCorona, kCqM, kDlDxRtty, kDxpedition, kEaRtty,
        kHelvetia, kHfStars, kIaruFielddayCw, kIaruFielddaySsb, kPellosiMemorial, kCustomHf, kCustomHfDigi, kCustomVhf,
        kCustomVhfDigi, kOceaniaCw, kOceaniaSsb, kMichiganQp, kOhioQp, kRsgb160, kVolgaChamp, kRusYouth, kSacCw,
        kSacSsb, kUa3rSprint, kUbaDxSsb, kUbaDxCw, kUbaFielddayCw, kUbaFielddaySsb, kVenezuela, kKarde, kWaeCw, kWaeSsb,
        kWaeRtty, kCqWpxCw, kCqWpxSsb, kWpxRtty},
       Nothing},
      // The earlier exchange, else nothing; an empty Name is the 160-metre contest.
      {{kAllAsianCw, kAllAsianSsb, kArrl160, "", kArrlDxCw, kArrlDxSsb, kCqVhf, kEuHfChamp, kJarts, kKcj, kMakrothen,
        kOldNewYear, kFloridaQp, kGeorgiaQp, kMinnesotaQp, kNaqpCw, kNaqpSsb, kNaqpRtty, kRefSsb, kRefCw,
        kQm8flMemorial, kRusYlOm, kSccRtty, kVeviZozidi, kTaraGridDip, kToec, kQk3vtCup, kWff},
       Previous},
      // The earlier exchange, else the country list.
      {{kCqWwDxSsb, kCqWwDxCw, kCqRjRtty, kOkRtty}, PreviousOrCq},
      {{kBlackSeaCup, kTembrikCup, kIaruHf, kNauryz, kOzChR}, PreviousOrItu},
      {{kCqmm}, PreviousOrContinent},
      {{kGacw}, Gacw},
      // The earlier exchange for stations of one country only.
      {{kAriDx, kSezioni}, PreviousOfCountry, {"I"}, true},
      {{kKingOfSpainCw, kKingOfSpainSsb}, PreviousOfCountry, {"EA"}, true},
      {{kEpcUkraine}, PreviousOfCountry, {"UR"}},
      {{kHaDx}, PreviousOfCountry, {"HA"}},
      {{kHolyland}, PreviousOfCountry, {"4X"}},
      {{kOkOmDx}, PreviousOfCountry, {"OM", "OK"}},
      {{kPacc}, PreviousOfCountry, {"PA"}},
      {{kRacWinter}, PreviousOfCountry, {"VE", "CY9", "CY0"}},
      {{kSpDx, kSpDxRtty}, PreviousOfCountry, {"SP"}},
      {{kUa2Qp}, PreviousOfCountry, {"UA2"}},
      {{kUkDxCw, kUkDxSsb, kUkDxRtty}, PreviousOfCountry, {"G"}, true},
      {{kUnDx}, PreviousOfCountry, {"UN"}},
      {{kWag}, PreviousOfCountry, {"DL"}},
      {{kYoDx}, PreviousOfCountry, {"YO"}},
      {{kArrl10}, PreviousOfCountry, {"K", "KH6", "KL", "VE", "XE"}},
      {{kStPeteCup}, StPeteCup},
      {{kUa3r}, Ua3r},
      // A part of the earlier exchange.
      {{kAsiaChamp, kR0Open}, AllButLast3},
      {{kSouthDistrictCup, kRusCupCw, kRusCupSsb, kRusCupDigi}, Last4},
      {{kVhfFieldDay, kVhfChampFo}, Last6},
      {{kRusChampCw, kRusChampSsb, kR0Champ, kHurnalMemorial}, First1},
      {{kUralCup}, First2},
      {{kUa4n}, Ua4n},
      {{kRsgb2128}, Rsgb2128},
      {{kIota}, Iota},
      {{kMia}, Mia},
      {{kQvjn}, Qvjn},
      {{kPolarRadist, kArcticCup, kPolarSprint}, ArcticClub},
      // The domestic list.
      {{kKdrWeek}, KdrWeek},
      {{kEpcRussia}, EpcRussia},
      {{kRcc}, Rcc},
      {{kPortalContest}, Portal},
      // Russian and Ukrainian stations, and the rest.
      {{kRda}, Rda},
      {{kRdxc}, Rdxc},
      {{kRusPsk}, RusPsk},
      {{kRusRtty}, RusRtty},
      {{kUdxc}, Udxc},
      {{kUkrChampCw, kUkrChampSsb, kUkrChampRtty, kUkrCupLp}, UkrChamp},
      {{kUkrRttyChamp}, UkrRttyChamp},
      {{kJidxHfCw, kJidx, kJidxPhone}, Jidx},
      {{kLzDx}, LzDx},
      {{kCq160Ssb, kCq160Cw}, Cq160},
      {{kYuDx}, YuDx},
  };
  return rows;
}

const RuleIndex<GuessRow>& Index() {
  static const RuleIndex<GuessRow> index({std::span<const GuessRow>(Rows())});
  return index;
}

}  // namespace

std::string GuessExchange(const ScoringContext& c, const std::string& Call, bool Full) {
  const std::string& name = c.CurrentContest.Name;
  if (!Full) {
    // Without a full guess only the zone that the country list gives is proposed.
    if (name != kCqWwDxSsb && name != kCqWwDxCw) return {};
    return c.Country(Call).CQ;
  }
  const GuessRow* row = Index().Find(name);
  if (!row) return {};
  const TQSOData* first = FirstCountedQSO(c, Call);
  return row->rule(GuessInput(c, Call, first ? std::optional(first->RcvdExch) : std::nullopt), *row);
}

bool HasGuessRow(std::string_view name) { return Index().Find(name) != nullptr; }
const std::vector<std::string_view>& GuessDuplicates() { return Index().Duplicates(); }

}  // namespace quorva
