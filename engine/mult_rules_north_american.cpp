// Multiplier rows of the North American contests and the state QSO parties:
// US states, Canadian provinces and Mexican states from the exchange, ARRL
// sections, and the counties of a state party, where the own station's side of
// the state border decides which lists count. Every list here is fixed.
#include "engine/contest_names.h"
#include "engine/mult_forms.h"

namespace quorva {
using namespace rules;

namespace {

using namespace mults;

int Slot2(Input in, const TQSOData& q) { return ModeSlotOfTwo(in.c.CurrentContest, q.Mode); }
// A state party's own station is inside the state when its State is a county.
bool InsideState(Input in) { return IsDomesticKey(in.c.DomesticList, Own(in).State); }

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

void Arrl160(Input in, TQSOData& q, MultForm& out) {
  const std::string& p = CountryPrefix(in, q);
  KindForm section = FixedIf(OneOf(p, {"VE", "K", "KL", "KP4"}), q.RcvdExch);
  if (OneOf(Own(in).Country, {"K", "VE", "KL", "KP4"}))
    Kinds(out, {section, Fixed(p)});
  else
    Kinds(out, {section});
}

void ArrlDx(Input in, TQSOData& q, MultForm& out) {
  int slot = Slot2(in, q);
  if (OneOf(Own(in).Country, {"K", "VE"}))
    Kinds(out, {Fixed(q.DXPrefix, slot)});
  else
    Kinds(out, {Fixed(Dotted(CountryPrefix(in, q) == "VE" ? "VE" : "K", q.RcvdExch), slot)});
}

void Cq160ArrlRtty(Input in, TQSOData& q, MultForm& out) {
  const std::string& p = CountryPrefix(in, q);
  int slot = Slot2(in, q);
  if (p == "K" || p == "VE")
    Kinds(out, {Fixed(Dotted(p, q.RcvdExch), slot)});
  else
    Kinds(out, {Fixed(q.DXPrefix, slot)});
}

void Arrl10(Input in, TQSOData& q, MultForm& out) {
  const std::string& p = CountryPrefix(in, q);
  int slot = Slot2(in, q);
  if (OneOf(p, {"K", "KH6", "KL"})) return Kinds(out, {Fixed(Dotted("K", q.RcvdExch), slot)});
  if (p == "VE") return Kinds(out, {Fixed(Dotted("VE", q.RcvdExch), slot)});
  if (p == "XE") {
    // Mexico City is listed as DEF; the record keeps the listed spelling.
    if (q.RcvdExch == "DF") q.RcvdExch = "DEF";
    return Kinds(out, {Fixed(Dotted("XE", q.RcvdExch), slot)});
  }
  Kinds(out, {Fixed(q.DXPrefix, slot)});
}

void Naqp(Input in, TQSOData& q, MultForm& out) {
  const std::string& p = CountryPrefix(in, q);
  int slot = Slot2(in, q);
  if (OneOf(p, {"K", "KL", "KH6", "VE"}))
    Kinds(out, {Fixed(Dotted(p == "VE" ? "VE" : "K", NaqpTail(q.RcvdExch)), slot)});
  else
    Kinds(out, {Fixed(q.DXPrefix, slot)});
}

void RacWinter(Input in, TQSOData& q, MultForm& out) {
  bool canadian = OneOf(CountryPrefix(in, q), {"VE", "CY9", "CY0"});
  Kinds(out, {FixedIf(canadian, q.RcvdExch, Slot2(in, q))});
}

void Florida(Input in, TQSOData& q, MultForm& out) {
  int slot = Slot2(in, q);
  if (!InsideState(in)) return Kinds(out, {Fixed(q.RcvdExch, slot)});
  const std::string& p = CountryPrefix(in, q);
  KindForm state;
  if (IsDomesticKey(in.c.DomesticList, q.RcvdExch))
    state = Fixed("FL", slot);
  else if (OneOf(p, {"K", "VE", "KH6", "KL"}))
    state = Fixed(q.RcvdExch, slot);
  Kinds(out, {state, Fixed(p, slot)});
}

void Georgia(Input in, TQSOData& q, MultForm& out) {
  int slot = Slot2(in, q);
  if (!InsideState(in)) return Kinds(out, {Fixed(q.RcvdExch, slot)});
  Kinds(out, {FixedIf(IsDomesticKey(in.c.DomesticList, q.RcvdExch), "GA", slot)});
}

// Michigan and Ohio: the letters of the exchange, inside the state also in the second list.
void CountiesAndStates(Input in, TQSOData& q, MultForm& out) {
  int slot = Slot2(in, q);
  std::string letters = ExtractLetters(q.RcvdExch);
  if (InsideState(in))
    Kinds(out, {Fixed(letters, slot), Fixed(letters, slot)});
  else
    Kinds(out, {Fixed(letters, slot)});
}

void Minnesota(Input in, TQSOData& q, MultForm& out) {
  const TDomesticList& counties = in.c.DomesticList;
  int slot = ModeSlotOfThree(in.c.CurrentContest, q.Mode);
  std::string name = TrailingLetters(q.RcvdExch);
  bool inside = IsDomesticKey(counties, TrailingLetters(Own(in).State)) && Own(in).Country == "K";
  if (!inside) return Kinds(out, {Fixed(name, slot)});
  const bool county = IsDomesticKey(counties, name);
  Kinds(out, {FixedIf(county, name, slot), FixedIf(!county, name, slot)});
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
