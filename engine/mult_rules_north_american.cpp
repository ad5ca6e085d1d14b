// Multiplier rows of the North American contests and the state QSO parties:
// US states, Canadian provinces and Mexican states from the exchange, ARRL
// sections, and the counties of a state party, where the own station's side of
// the state border decides which lists count. Every list here is fixed.
#include "engine/contest_names.h"
#include "engine/mult_rules.h"
#include "engine/rule_text.h"

namespace quorva {
using namespace rules;

namespace {

using In = MultRuleInput;

constexpr std::string_view kDot = "\u00B7";

std::string Dotted(std::string_view prefix, std::string_view exchange) {
  std::string name(prefix);
  name += kDot;
  name += exchange;
  return name;
}

KindForm Kind(std::string name, int slot = 0) { return {true, std::move(name), slot, false}; }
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
int Slot2(const In& in, const TQSOData& q) { return ModeSlotOfTwo(in.c.CurrentContest, q.Mode); }
// A state party's own station is inside the state when its State is a county.
bool InsideState(const In& in) { return IsDomesticKey(in.c.DomesticList, in.c.StationCFG.State); }

// The letters A to Z or a to z at the end of the text.
std::string TrailingLetters(std::string_view s) {
  std::size_t start = s.size();
  while (start > 0) {
    char ch = s[start - 1];
    if (!((ch >= 'A' && ch <= 'Z') || (ch >= 'a' && ch <= 'z'))) break;
    --start;
  }
  return std::string(s.substr(start));
}

// What follows the last "/" or "-" of the exchange, in the list's spelling.
std::string NaqpTail(const std::string& exchange) {
  std::size_t cut = exchange.find_last_of("/-");
  std::string tail = cut == std::string::npos ? exchange : exchange.substr(cut + 1);
  if (tail == "DC") return "MA";
  if (tail == "NWT") return "NT";
  if (tail == "PE") return "PEI";
  return tail;
}

// --- rows ---

void Arrl160(const In& in, TQSOData& q, MultForm& out) {
  const std::string& p = Prefix(in, q);
  KindForm section = OneOf(p, {"VE", "K", "KL", "KP4"}) ? Kind(q.RcvdExch) : NoKind();
  if (OneOf(OwnCountry(in), {"K", "VE", "KL", "KP4"}))
    Two(out, std::move(section), Kind(p));
  else
    One(out, std::move(section));
}

void ArrlDx(const In& in, TQSOData& q, MultForm& out) {
  int slot = Slot2(in, q);
  if (OneOf(OwnCountry(in), {"K", "VE"}))
    One(out, Kind(q.DXPrefix, slot));
  else
    One(out, Kind(Dotted(Prefix(in, q) == "VE" ? "VE" : "K", q.RcvdExch), slot));
}

void Cq160ArrlRtty(const In& in, TQSOData& q, MultForm& out) {
  const std::string& p = Prefix(in, q);
  int slot = Slot2(in, q);
  if (p == "K" || p == "VE")
    One(out, Kind(Dotted(p, q.RcvdExch), slot));
  else
    One(out, Kind(q.DXPrefix, slot));
}

void Arrl10(const In& in, TQSOData& q, MultForm& out) {
  const std::string& p = Prefix(in, q);
  int slot = Slot2(in, q);
  if (OneOf(p, {"K", "KH6", "KL"})) return One(out, Kind(Dotted("K", q.RcvdExch), slot));
  if (p == "VE") return One(out, Kind(Dotted("VE", q.RcvdExch), slot));
  if (p == "XE") {
    // Mexico City is listed as DEF; the record keeps the listed spelling.
    if (q.RcvdExch == "DF") q.RcvdExch = "DEF";
    return One(out, Kind(Dotted("XE", q.RcvdExch), slot));
  }
  One(out, Kind(q.DXPrefix, slot));
}

void Naqp(const In& in, TQSOData& q, MultForm& out) {
  const std::string& p = Prefix(in, q);
  int slot = Slot2(in, q);
  if (OneOf(p, {"K", "KL", "KH6", "VE"}))
    One(out, Kind(Dotted(p == "VE" ? "VE" : "K", NaqpTail(q.RcvdExch)), slot));
  else
    One(out, Kind(q.DXPrefix, slot));
}

void RacWinter(const In& in, TQSOData& q, MultForm& out) {
  bool canadian = OneOf(Prefix(in, q), {"VE", "CY9", "CY0"});
  One(out, canadian ? Kind(q.RcvdExch, Slot2(in, q)) : NoKind());
}

void Florida(const In& in, TQSOData& q, MultForm& out) {
  int slot = Slot2(in, q);
  if (!InsideState(in)) return One(out, Kind(q.RcvdExch, slot));
  const std::string& p = Prefix(in, q);
  KindForm state = NoKind();
  if (IsDomesticKey(in.c.DomesticList, q.RcvdExch))
    state = Kind("FL", slot);
  else if (OneOf(p, {"K", "VE", "KH6", "KL"}))
    state = Kind(q.RcvdExch, slot);
  Two(out, std::move(state), Kind(p, slot));
}

void Georgia(const In& in, TQSOData& q, MultForm& out) {
  int slot = Slot2(in, q);
  if (!InsideState(in)) return One(out, Kind(q.RcvdExch, slot));
  One(out, IsDomesticKey(in.c.DomesticList, q.RcvdExch) ? Kind("GA", slot) : NoKind());
}

// Michigan and Ohio: the letters of the exchange, inside the state also in the second list.
void CountiesAndStates(const In& in, TQSOData& q, MultForm& out) {
  int slot = Slot2(in, q);
  std::string letters = ExtractLetters(q.RcvdExch);
  if (InsideState(in))
    Two(out, Kind(letters, slot), Kind(letters, slot));
  else
    One(out, Kind(letters, slot));
}

void Minnesota(const In& in, TQSOData& q, MultForm& out) {
  const TDomesticList& counties = in.c.DomesticList;
  int slot = ModeSlotOfThree(in.c.CurrentContest, q.Mode);
  std::string name = TrailingLetters(q.RcvdExch);
  bool inside = IsDomesticKey(counties, TrailingLetters(in.c.StationCFG.State)) && OwnCountry(in) == "K";
  if (!inside) return One(out, Kind(name, slot));
  if (IsDomesticKey(counties, name))
    Two(out, Kind(name, slot), NoKind());
  else
    Two(out, NoKind(), Kind(name, slot));
}

// Contest names first, then the rule that forms the names.
const std::vector<MultRow>& Rows() {
  static const std::vector<MultRow> rows = {
      // An empty contest Name scores as the 160-metre contest.
      {{kArrl160, ""}, Arrl160},
      {{kArrlDxCw, kArrlDxSsb}, ArrlDx},
      {{kCq160Cw, kCq160Ssb, kArrlRtty}, Cq160ArrlRtty},
      {{kArrl10}, Arrl10},
      {{kNaqpCw, kNaqpSsb, kNaqpRtty}, Naqp},
      {{kRacWinter}, RacWinter},
      {{kFloridaQp}, Florida},
      {{kGeorgiaQp}, Georgia},
      {{kMichiganQp}, CountiesAndStates},
      {{kOhioQp}, CountiesAndStates},
      {{kMinnesotaQp}, Minnesota},
  };
  return rows;
}

}  // namespace

std::span<const MultRow> NorthAmericanMultRows() { return Rows(); }

}  // namespace quorva
