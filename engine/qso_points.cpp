/*
 * Works out the points of one contact for the current contest. A table of rows names the contests
 * each rule serves, how the worked station's country is found, and up to three numbers the rule
 * may read. CalcQSOPoints finds the row by contest name through an index built once from these
 * rows and the exchange rows. ApplyPointsRow resolves the country and calls the rule. The
 * plausibility and repair functions use the largest row number to catch stored points too large to
 * be real and to recompute them.
 */
#include "engine/qso_points.h"

#include <algorithm>
#include <cstdint>

#include "engine/callsign.h"
#include "engine/contest_names.h"
#include "engine/rule_text.h"

namespace quorva {
using namespace rules;

// A position of 0 means no match. For a one-character x, at + 1 equal to the length puts the
// two-character pattern at the very end: "DL1ABC/P" has length 8, and "/P" is found at 7.
bool PointsInput::CallEndsWith(std::string_view x) const {
  std::string pattern(1, '/');
  pattern += x;
  std::size_t at = CpPos(pattern, q.Call);
  return at != 0 && at + 1 == CpLength(q.Call);
}

namespace {

using In = PointsInput;
using Row = PointsRow;
constexpr auto kPrefix = PointsLookup::RecordPrefix;
constexpr auto kByCall = PointsLookup::ByCall;

// Only the main points are set; every rule in this file leaves extra and bonus points at 0.
TQSOPoints P(int32_t points) { return TQSOPoints{points, 0, 0}; }
// "low x, else y": x on 160m, 80m and 40m.
int32_t Low(const In& in, int32_t low, int32_t other) { return in.LowBand() ? low : other; }
// Same choice as Low, decided by Band8040 instead of LowBand.
int32_t B8040(const In& in, int32_t low, int32_t other) { return in.Band8040() ? low : other; }

// --- fixed points, and points by band, mode or call ---

TQSOPoints Fixed(const In&, const Row& r) { return P(r.n[0]); }
TQSOPoints CwTwo(const In& in, const Row&) { return P(in.q.Mode == "CW" ? 2 : 1); }
TQSOPoints CwRttyTwo(const In& in, const Row&) { return P(in.q.Mode == "CW" || in.q.Mode == "RTTY" ? 2 : 1); }
TQSOPoints SsbOneElseThree(const In& in, const Row&) { return P(in.q.Mode == "SSB" ? 1 : 3); }
TQSOPoints CqVhf(const In& in, const Row&) { return P(in.q.Band == "2" ? 2 : 1); }
// Any band other than the six listed scores 0.
TQSOPoints JapanDx(const In& in, const Row&) {
  const std::string& b = in.q.Band;
  if (b == "160m") return P(4);
  if (b == "80m" || b == "10m") return P(2);
  if (b == "40m" || b == "20m" || b == "15m") return P(1);
  return P(0);
}
// The /T and /N test comes first, so such calls score 8 in any mode; other calls in modes other
// than CW and SSB score 0.
TQSOPoints Arrl10(const In& in, const Row&) {
  if (in.CallContains("/T") || in.CallContains("/N")) return P(8);
  if (in.q.Mode == "CW") return P(4);
  if (in.q.Mode == "SSB") return P(2);
  return P(0);
}
// The 13 listed calls are matched exactly before the country tests, so they score 20 rather than
// 10.
TQSOPoints RacWinter(const In& in, const Row&) {
  if (OneOf(in.q.Call, {"VA2RAC", "VA3RAC", "VE1RAC", "VE4RAC", "VE5RAC", "VE6RAC", "VE7RAC", "VE8RAC", "VE9RAC",
                        "VO1RAC", "VO2RAC", "VY1RAC", "VY2RAC"}))
    return P(20);
  if (in.Worked("VE") || in.Worked("CY9") || in.Worked("CY0")) return P(10);
  return P(2);
}
TQSOPoints Sezioni(const In& in, const Row&) {
  const std::string& b = in.q.Band;
  if (!in.WorkedStarts("I")) return P(0);
  if (b == "10m" || b == "15m") return P(5);
  if (b == "20m") return P(3);
  if (b == "40m") return P(1);
  if (b == "80m" || b == "160m") return P(2);
  return P(0);
}
TQSOPoints Oceania(const In& in, const Row&) {
  const std::string& b = in.q.Band;
  // Scores only when one side is in Oceania; the band then sets the points, from 20 on 160m down
  // to 1 on 20m.
  if (!in.OwnCont("OC") && !in.WorkedCont("OC")) return P(0);
  if (b == "160m") return P(20);
  if (b == "80m") return P(10);
  if (b == "40m") return P(5);
  if (b == "20m") return P(1);
  if (b == "15m") return P(2);
  if (b == "10m") return P(3);
  return P(0);
}
TQSOPoints UbaFieldday(const In& in, const Row&) {
  // An ON portable scores 10, an ON fixed station 1, a non-ON portable 4, and everything else 2.
  bool portable = in.CallEndsWith("P");
  if (in.Worked("ON") && portable) return P(10);
  if (in.Worked("ON")) return P(1);
  if (portable) return P(4);
  return P(2);
}
TQSOPoints IaruFieldday(const In& in, const Row&) {
  // The own-UA test is reached only for field stations outside the own continent, because the
  // same-continent case has already returned 4.
  bool field = in.CallEndsWith("P") || in.CallEndsWith("M") || in.CallEndsWith("A");
  if (field && in.SameCont()) return P(4);
  if (field && in.OwnStarts("UA")) return P(4);
  if (field) return P(6);
  if (in.SameCont()) return P(2);
  return P(3);
}
TQSOPoints Toec(const In& in, const Row&) {
  // A mobile on either side scores 3, as does any contact with another continent, so only
  // same-continent contacts between fixed stations score 1.
  if (Contains(in.own().Call, "/M")) return P(3);
  if (in.CallContains("/M")) return P(3);
  if (in.SameCont()) return P(1);
  return P(3);
}
TQSOPoints StPeteCup(const In& in, const Row&) {
  if ((in.WorkedStarts("UA") || in.WorkedStarts("R1")) && OneOf(CallChars34(in.q.Call), {"1A", "1C", "1D", "1F"}))
    return P(5);
  return P(1);
}
TQSOPoints Ua3rSprint(const In& in, const Row&) {
  if (in.WorkedStarts("UA") && CallChars34(in.q.Call) == "3R") return P(7);
  if (in.SameCountry()) return P(2);
  if (in.SameCont()) return P(3);
  return P(5);
}
TQSOPoints Qm8fl(const In& in, const Row&) {
  if (in.Worked("UA9") && (in.CallContains("9W") || in.CallContains("8W"))) return P(4);
  return P(1);
}

// --- three tiers: same country (or its stand-in), same continent, the rest ---

TQSOPoints TierRest(const In& in, const Row& r) {
  // A negative n[1] skips the continent tier and gives n[2] to every contact that reaches this
  // point.
  if (r.n[1] >= 0 && in.SameCont()) return P(r.n[1]);
  return P(r.n[2]);
}
// A negative n[0] turns off the country tier. With {-1, 2, 3}, same-country contacts go on to the
// continent test and score 2 or 3; with {5, 10, 15}, they score 5, same continent 10, and the rest
// 15.
TQSOPoints ThreeTier(const In& in, const Row& r) {
  if (r.n[0] >= 0 && in.SameCountry()) return P(r.n[0]);
  return TierRest(in, r);
}
// Differs from ThreeTier only in using SameCountryRecord for the first tier.
TQSOPoints ThreeTierRecordPrefix(const In& in, const Row& r) {
  if (r.n[0] >= 0 && in.SameCountryRecord()) return P(r.n[0]);
  return TierRest(in, r);
}
TQSOPoints ThreeTierItu(const In& in, const Row& r) {
  if (r.n[0] >= 0 && in.SameITU()) return P(r.n[0]);
  return TierRest(in, r);
}
// Same continent gives 3 or 1 and other continents 6 or 2, with the larger number when Band8040
// holds.
TQSOPoints RttyLowBands(const In& in, const Row&) {
  if (in.SameCont()) return P(B8040(in, 3, 1));
  return P(B8040(in, 6, 2));
}

// --- decision lists ---

TQSOPoints CqWwDx(const In& in, const Row&) {
  // In the decision lists the tests run top-down and the first match wins, so here a same-country
  // contact scores 0 even though it is also on the same continent.
  if (in.SameCountryRecord()) return P(0);
  if (in.SameCont() && in.OwnCont("NA")) return P(2);
  if (in.SameCont()) return P(1);
  return P(3);
}
TQSOPoints CqWpx(const In& in, const Row&) {
  // Same country scores 1 on every band. Same continent from North America scores 4 on low bands
  // and 2 elsewhere, and other continents score 6 or 3.
  if (in.SameCountry()) return P(1);
  if (in.SameCont() && in.OwnCont("NA")) return P(Low(in, 4, 2));
  if (in.SameCont()) return P(Low(in, 2, 1));
  return P(Low(in, 6, 3));
}
TQSOPoints CqWpxRtty(const In& in, const Row&) {
  if (in.SameCountryRecord()) return P(B8040(in, 2, 1));
  if (in.CallContains("/MM")) return P(B8040(in, 4, 2));
  if (in.SameCont()) return P(B8040(in, 4, 2));
  return P(B8040(in, 6, 3));
}
TQSOPoints AllAsian(const In& in, const Row&) {
  const std::string& b = in.q.Band;
  // Multiplies a base by 3 on 160m and by 2 on 80m and 10m; an Asian station working another
  // continent on 160m gets 3 * 3 = 9.
  auto scale = [&](int32_t base) { return b == "160m" ? 3 * base : (b == "80m" || b == "10m") ? 2 * base : base; };
  if (in.OwnCont("AS") && in.SameCountry()) return P(0);
  if (in.OwnCont("AS") && in.SameCont()) return P(scale(1));
  if (in.OwnCont("AS")) return P(scale(3));
  if (in.WorkedCont("AS")) return P(scale(1));
  return P(0);
}
TQSOPoints Croatian(const In& in, const Row&) {
  // A 9A station working its own continent gets 4 on low bands. Working elsewhere, it scores like
  // a non-9A station working 9A: 10 or 6.
  if (in.Own("9A") && in.SameCont()) return P(Low(in, 4, 2));
  if (in.Own("9A")) return P(Low(in, 10, 6));
  if (in.Worked("9A")) return P(Low(in, 10, 6));
  if (in.SameCont()) return P(Low(in, 2, 1));
  return P(Low(in, 6, 3));
}
TQSOPoints Arrl160(const In& in, const Row&) {
  // Worked K, VE or KL is tested first and gives 2 to anyone. 5 goes only to contacts from those
  // countries to elsewhere, and all other pairs score 0.
  if (in.Worked("K") || in.Worked("VE") || in.Worked("KL")) return P(2);
  if (in.Own("K") || in.Own("VE") || in.Own("KL")) return P(5);
  return P(0);
}
TQSOPoints AriDx(const In& in, const Row&) {
  if (in.WorkedStarts("I") && in.OwnStarts("I")) return P(0);
  if (in.SameCountry()) return P(0);
  if (in.WorkedStarts("I")) return P(10);
  if (in.SameCont()) return P(1);
  return P(3);
}
TQSOPoints CqM(const In& in, const Row&) {
  bool ownRu = in.OwnStarts("UA") || in.OwnStarts("R1");
  bool workedRu = in.WorkedStarts("UA") || in.WorkedStarts("R1");
  // When both sides are Russian, one federal district, as FederalDistrictOfCall gives it for each
  // call, scores 1, and different districts score 2.
  if (ownRu && workedRu) return P(FederalDistrictOfCall(in.own().Call) == FederalDistrictOfCall(in.q.Call) ? 1 : 2);
  if (ownRu) return P(in.WorkedCont("EU") || in.WorkedCont("AS") ? 2 : 3);
  if (workedRu) return P(in.OwnCont("EU") || in.OwnCont("AS") ? 2 : 3);
  if (in.SameCountry()) return P(1);
  if (in.SameCont()) return P(2);
  return P(3);
}
TQSOPoints DlDxRtty(const In& in, const Row&) {
  // The bool counts as 0 or 1. A DL record prefix on the same continent gives 10 + 3 = 13, and on
  // another continent 15 + 5 = 20.
  int32_t dl = in.q.DXPrefix == "DL";
  if (in.SameCountryRecord()) return P(5 + 3 * dl);
  if (in.SameCont()) return P(10 + 3 * dl);
  return P(15 + 5 * dl);
}
TQSOPoints KingOfSpain(const In& in, const Row&) {
  if (in.OwnStarts("EA") && in.WorkedStarts("EA")) return P(2);
  if (in.WorkedStarts("EA")) return P(3);
  return P(1);
}
TQSOPoints EpcUkraine(const In& in, const Row&) {
  if (in.Own("UR") && in.Worked("UR")) return P(1);
  if (in.Worked("UR")) return P(10);
  if (in.SameCountry()) return P(1);
  if (in.SameCont()) return P(2);
  return P(5);
}
TQSOPoints Gacw(const In& in, const Row&) {
  if (in.SameCountryRecord()) return P(0);
  if (in.SameCont()) return P(1);
  if (in.WorkedCont("SA")) return P(5);
  return P(3);
}
TQSOPoints Tembrik(const In& in, const Row&) {
  const std::string& b = in.q.Band;
  // The band factor is 3 on 160m and 80m, 2 on 40m and 1 elsewhere; another continent on 40m gives
  // 4 * 2 = 8.
  int32_t f = (b == "160m" || b == "80m") ? 3 : b == "40m" ? 2 : 1;
  if (in.SameCountry()) return P(2 * f);
  if (in.SameCont()) return P(3 * f);
  return P(4 * f);
}
TQSOPoints HungarianDx(const In& in, const Row&) {
  if (in.Worked("HA")) return P(6);
  if (in.SameCont()) return P(1);
  return P(3);
}
TQSOPoints HungarianDxOld(const In& in, const Row&) {
  // Other continents score 3 before the HA test is reached, so HA scores 6 only from the same
  // continent; other same-continent contacts score 0.
  if (!in.SameCont()) return P(3);
  if (in.Worked("HA")) return P(6);
  return P(0);
}
TQSOPoints Helvetia(const In& in, const Row&) {
  if (in.Own("HB") && in.WorkedCont("EU")) return P(1);
  if (in.Own("HB")) return P(3);
  if (in.Worked("HB")) return P(3);
  return P(0);
}
TQSOPoints Holyland(const In& in, const Row&) {
  if (in.Own("4X") && in.Worked("4X")) return P(0);
  return P(Low(in, 2, 1));
}
TQSOPoints Kcj(const In& in, const Row&) {
  if (in.Worked("JA")) return P(1);
  if (in.Own("JA")) return P(5);
  return P(0);
}
TQSOPoints LzDx(const In& in, const Row&) {
  if (in.Worked("LZ") && in.Own("LZ")) return P(1);
  if (in.Worked("LZ")) return P(10);
  if (in.SameCont()) return P(1);
  return P(3);
}
TQSOPoints OkOmDx(const In& in, const Row&) {
  bool own = in.Own("OK") || in.Own("OM");
  // OK and OM count as one side, so contacts between them score 0.
  if (own && (in.Worked("OK") || in.Worked("OM"))) return P(0);
  if (own && in.WorkedCont("EU")) return P(1);
  if (own) return P(3);
  if (in.OwnCont("EU")) return P(1);
  return P(3);
}
TQSOPoints Pacc(const In& in, const Row&) {
  if (in.Own("PA") && in.WorkedCont("EU")) return P(1);
  if (in.Own("PA")) return P(3);
  if (in.Worked("PA")) return P(1);
  return P(0);
}
TQSOPoints SpDx(const In& in, const Row&) {
  if (in.Own("SP") && in.Worked("SP")) return P(0);
  if (in.Own("SP") && in.WorkedCont("EU")) return P(1);
  return P(3);
}
TQSOPoints Wag(const In& in, const Row&) {
  if (in.Own("DL") && in.Worked("DL")) return P(1);
  if (in.Own("DL") && in.WorkedCont("EU")) return P(3);
  if (in.Own("DL")) return P(5);
  if (in.Worked("DL")) return P(3);
  return P(0);
}
TQSOPoints Wae(const In& in, const Row&) {
  // Scores 1 only when exactly one side is in Europe.
  if (in.OwnCont("EU")) return P(in.WorkedCont("EU") ? 0 : 1);
  return P(in.WorkedCont("EU") ? 1 : 0);
}
TQSOPoints Sac(const In& in, const Row&) {
  // A key for the own country in the contest's domestic list decides the first branch; such
  // stations get 2 for European contacts and 3 for others.
  if (DomesticKeyExists(in.c.DomesticList, in.own().Country)) return P(in.WorkedCont("EU") ? 2 : 3);
  if (in.Band8040() && !in.OwnCont("EU")) return P(3);
  return P(1);
}
TQSOPoints Rsgb160(const In& in, const Row&) {
  if (in.OwnStarts("G")) return P(3);
  if (in.WorkedStarts("G")) return P(3);
  return P(0);
}
// Comparing the two bools gives 3 when exactly one side starts with G.
TQSOPoints Rsgb2128(const In& in, const Row&) { return P(in.OwnStarts("G") != in.WorkedStarts("G") ? 3 : 0); }
TQSOPoints Ua2Qp(const In& in, const Row&) {
  if (in.Own("UA2")) return P(1);
  if (in.Worked("UA2")) return P(5);
  return P(1);
}
TQSOPoints Rdxc(const In& in, const Row&) {
  if (in.OwnStarts("UA") && in.WorkedStarts("UA")) return P(in.SameCont() ? 2 : 5);
  if (in.OwnStarts("UA")) return P(in.SameCont() ? 3 : 5);
  if (in.WorkedStarts("UA")) return P(10);
  if (in.SameCountry()) return P(2);
  if (in.SameCont()) return P(3);
  return P(5);
}
TQSOPoints Rda(const In& in, const Row&) {
  // The /P check comes first, so a Russian portable worked by a Russian station scores 10 on any
  // continent.
  if (in.OwnStarts("UA") && in.WorkedStarts("UA") && in.CallContains("/P")) return P(10);
  if (in.OwnStarts("UA") && in.WorkedStarts("UA")) return P(in.SameCont() ? 1 : 2);
  if (in.OwnStarts("UA")) return P(in.SameCont() ? 3 : 5);
  if (in.WorkedStarts("UA") || in.WorkedStarts("R1")) return P(10);
  return P(0);
}
// National contests of one country X: own X and worked X, own X, worked X, the rest.
TQSOPoints Udxc(const In& in, const Row&) {
  if (in.Own("UR") && in.Worked("UR")) return P(1);
  if (in.Own("UR")) return P(in.SameCont() ? 2 : 3);
  if (in.Worked("UR")) return P(10);
  if (in.SameCountry()) return P(1);
  if (in.SameCont()) return P(2);
  return P(3);
}
TQSOPoints UnDx(const In& in, const Row&) {
  if (in.Own("UN") && in.Worked("UN")) return P(2);
  if (in.Own("UN")) return P(in.SameCont() ? 3 : 5);
  if (in.Worked("UN")) return P(10);
  if (in.SameCountry()) return P(2);
  if (in.SameCont()) return P(3);
  return P(5);
}
TQSOPoints YoDx(const In& in, const Row&) {
  if (in.Own("YO") && in.Worked("YO")) return P(0);
  if (in.Own("YO")) return P(in.SameCont() ? 4 : 8);
  if (in.Worked("YO")) return P(8);
  if (in.SameCountry()) return P(1);
  if (in.SameCont()) return P(2);
  return P(4);
}
TQSOPoints UkDx(const In& in, const Row&) {
  if (in.OwnStarts("G")) return P(in.SameCountry() ? 1 : in.SameCont() ? 2 : 3);
  if (in.WorkedStarts("G")) return P(5);
  if (in.SameCountry()) return P(1);
  if (in.SameCont()) return P(2);
  return P(3);
}
TQSOPoints UbaDx(const In& in, const Row&) {
  const TMultArray& list = in.c.Scoring.Mults1;
  // listed holds when the worked prefix is found in the first multiplier list. The ON checks come
  // first, so an ON station working a listed prefix gets 2.
  bool listed = !in.c.Scoring.MultIndex[0].Find(list, in.worked.Prefix).empty();
  if (in.Own("ON") && in.Worked("ON")) return P(1);
  if (in.Own("ON") && listed) return P(2);
  if (in.Own("ON")) return P(3);
  if (in.Worked("ON")) return P(10);
  if (listed) return P(3);
  return P(1);
}
TQSOPoints UkrChampionship(const In& in, const Row&) { return P(in.Own("UR") && in.Worked("UR") ? 2 : 0); }

// Built once, on the first call.
const std::vector<PointsRow>& Rows() {
  static const std::vector<PointsRow> rows = {
      // Fixed points.
      {{kBartgSprint, kDarcCorona, kDxpedition, kEuHfChamp, kHfStars, kPellosiMemorial, kTaraGridDip, kWaeRtty,
        kCustomHf, kCustomHfDigi, kCustomVhf, kCustomVhfDigi, kNaqpSsb, kNaqpCw, kNaqpRtty, kOzChR, kUa3r, kUa4n,
        kArrlRtty, kDarc10},
       Fixed, PointsLookup::None, {1}},
      {{kUkrRttyChamp}, Fixed, PointsLookup::None, {2}},
      {{kArrlDxCw, kArrlDxSsb}, Fixed, PointsLookup::None, {3}},
      // Points by band, mode or call.
      {{kFloridaQp, kGeorgiaQp, kMichiganQp, kOhioQp}, CwTwo},
      {{kMinnesotaQp}, CwRttyTwo},
      {{kPortalContest}, CwTwo},
      {{kRusYouth}, SsbOneElseThree},
      {{kCqVhf}, CqVhf},
      {{kJidxHfCw, kJidx, kJidxPhone}, JapanDx},
      {{kArrl10}, Arrl10},
      {{kRacWinter}, RacWinter, kPrefix},
      {{kSezioni}, Sezioni, kPrefix},
      {{kOceaniaCw, kOceaniaSsb}, Oceania, kByCall},
      {{kUbaFielddayCw, kUbaFielddaySsb}, UbaFieldday, kPrefix},
      {{kIaruFielddayCw, kIaruFielddaySsb}, IaruFieldday, kPrefix},
      {{kToec}, Toec, kByCall},
      {{kStPeteCup}, StPeteCup, kPrefix},
      {{kUa3rSprint}, Ua3rSprint, kPrefix},
      {{kQm8flMemorial}, Qm8fl, kPrefix},
      // Three tiers: same country, same continent, other.
      {{kAnatolianRtty, kAnatolianPsk}, ThreeTier, kPrefix, {5, 10, 15}},
      {{kSartg}, ThreeTier, kPrefix, {5, 10, 15}},
      {{kCqRjRtty}, ThreeTier, kPrefix, {1, 2, 3}},
      {{kVolgaChamp}, ThreeTier, kByCall, {1, 2, 3}},
      {{kVenezuela}, ThreeTier, kByCall, {1, 3, 5}},
      {{kSpDxRtty}, ThreeTier, kPrefix, {2, 5, 10}},
      {{kCq160Ssb, kCq160Cw}, ThreeTierRecordPrefix, kPrefix, {2, 5, 10}},
      {{kJarts}, ThreeTier, kPrefix, {-1, 2, 3}},
      {{kRefSsb, kRefCw}, ThreeTier, kPrefix, {-1, 1, 3}},
      {{kRusPsk, kRusRtty}, ThreeTier, kPrefix, {-1, 5, 10}},
      {{kYuDx}, ThreeTierItu, kPrefix, {1, 3, 5}},
      {{kEaRtty, kOkRtty}, RttyLowBands, kPrefix},
      // Decision lists.
      {{kCqWwDxSsb, kCqWwDxCw}, CqWwDx, kPrefix},
      {{kCqWpxCw, kCqWpxSsb}, CqWpx, kByCall},
      {{kWpxRtty}, CqWpxRtty, kPrefix},
      {{kAllAsianCw, kAllAsianSsb}, AllAsian, kByCall},
      {{kCroatianCw}, Croatian, kPrefix},
      {{kArrl160}, Arrl160, kPrefix},
      {{kAriDx}, AriDx, kPrefix},
      {{kCqM}, CqM, kPrefix},
      {{kDlDxRtty}, DlDxRtty, kPrefix},
      {{kKingOfSpainCw, kKingOfSpainSsb}, KingOfSpain, kPrefix},
      {{kEpcUkraine}, EpcUkraine, kPrefix},
      {{kGacw}, Gacw, kPrefix},
      {{kTembrikCup}, Tembrik, kPrefix},
      {{kHaDx}, HungarianDx, kPrefix},
      {{kHaDxOld}, HungarianDxOld, kPrefix},
      {{kHelvetia}, Helvetia, kPrefix},
      {{kHolyland}, Holyland, kPrefix},
      {{kKcj}, Kcj, kPrefix},
      {{kLzDx}, LzDx, kPrefix},
      {{kOkOmDx}, OkOmDx, kPrefix},
      {{kPacc}, Pacc, kPrefix},
      {{kSpDx}, SpDx, kPrefix},
      {{kWag}, Wag, kPrefix},
      {{kWaeCw, kWaeSsb}, Wae, kByCall},
      {{kSacSsb, kSacCw}, Sac, kByCall},
      {{kRsgb160}, Rsgb160, kPrefix},
      {{kRsgb2128}, Rsgb2128, kPrefix},
      {{kUa2Qp}, Ua2Qp, kPrefix},
      {{kRdxc}, Rdxc, kPrefix},
      {{kRda}, Rda, kPrefix},
      {{kUdxc}, Udxc, kPrefix},
      {{kUnDx}, UnDx, kPrefix},
      {{kYoDx}, YoDx, kPrefix},
      {{kUkDxCw, kUkDxSsb, kUkDxRtty}, UkDx, kPrefix},
      {{kUbaDxSsb, kUbaDxCw}, UbaDx, kPrefix},
      {{kUkrChampCw, kUkrChampSsb, kUkrChampRtty, kUkrCupLp}, UkrChampionship, kPrefix},
  };
  return rows;
}

// Built once from this file's rows followed by ExchangePointsRows(), so one Find covers contest
// names from both tables.
const RuleIndex<PointsRow>& Index() {
  static const RuleIndex<PointsRow> index({std::span<const PointsRow>(Rows()), ExchangePointsRows()});
  return index;
}

}  // namespace

// An empty contest name is scored as kArrl160. A name with no row gives all-zero points.
TQSOPoints CalcQSOPoints(const ScoringContext& c, const TQSOData& QSO) {
  std::string_view name = c.CurrentContest.Name;
  if (name.empty()) name = kArrl160;
  const PointsRow* row = Index().Find(name);
  return row ? ApplyPointsRow(c, QSO, *row) : TQSOPoints{};
}

// The row's lookup decides the source of the worked country: the record's DXPrefix, the full call,
// or neither. With neither, worked is left as a default TCountry.
TQSOPoints ApplyPointsRow(const ScoringContext& c, const TQSOData& QSO, const PointsRow& row) {
  TCountry worked;
  if (row.lookup == PointsLookup::RecordPrefix) worked = c.Country(QSO.DXPrefix);
  if (row.lookup == PointsLookup::ByCall) worked = c.Country(QSO.Call);
  TQSOPoints p = row.rule(PointsInput{c, QSO, worked}, row);
  // -1 marks a contact deleted by a team station; a scored contact never carries it.
  if (p.Points == -1) p.Points = 0;
  return p;
}

namespace {

// The largest number of any row; the distance rows multiply the kilometres
// by theirs, so the half circumference of the earth times it bounds every
// rule (the few numbers written into the rules themselves stay far below).
int64_t RowBound() {
  // The largest n over both tables, starting from 1 so that -1 is ignored. A largest number of 15
  // would give 20038 * 15 = 300570.
  static const int64_t bound = [] {
    constexpr int64_t kLongestKm = 20038;
    int32_t largest = 1;
    for (std::span<const PointsRow> rows : {std::span<const PointsRow>(Rows()), ExchangePointsRows()})
      for (const PointsRow& row : rows)
        for (int32_t n : row.n) largest = std::max(largest, n);
    return kLongestKm * largest;
  }();
  return bound;
}

}  // namespace

// Raised to the largest entry of the points table when that is larger, then capped at INT32_MAX so
// the int32_t result cannot overflow.
int32_t MaxContactPoints(const ScoringState& s) {
  int64_t bound = RowBound();
  for (int32_t v : s.PointsTable) bound = std::max<int64_t>(bound, v);
  return static_cast<int32_t>(std::min<int64_t>(bound, INT32_MAX));
}

// A Points value of 500000 passes only if the rows' bound or a points-table entry reaches it.
bool ContactPointsPlausible(const ScoringState& s, const TQSOData& q) {
  // -1 marks a contact deleted by a team station.
  if (q.Points < -1 || q.ExtraPoints < 0 || q.BonusPoints < 0) return false;
  const int64_t largest = std::max({q.Points, q.ExtraPoints, q.BonusPoints});
  // The points table is looked at only for what the rows do not cover.
  return largest <= RowBound() || largest <= MaxContactPoints(s);
}

// A plausible contact is left untouched and gives false. Otherwise all three values are
// overwritten from CalcQSOPoints, which never returns -1, and the contact is counted in
// DamagedPoints.
bool RepairDamagedPoints(const ScoringContext& c, TQSOData& q) {
  if (ContactPointsPlausible(c.Scoring, q)) return false;
  const TQSOPoints pts = CalcQSOPoints(c, q);
  q.Points = pts.Points;
  q.ExtraPoints = pts.ExtraPoints;
  q.BonusPoints = pts.BonusPoints;
  ++c.Scoring.DamagedPoints;
  return true;
}

// Uses the same empty-name fallback as CalcQSOPoints, so the two agree on which contests have
// points.
bool HasPointsRow(std::string_view name) { return Index().Find(name.empty() ? kArrl160 : name) != nullptr; }
const std::vector<std::string_view>& PointsDuplicates() { return Index().Duplicates(); }

}  // namespace quorva
