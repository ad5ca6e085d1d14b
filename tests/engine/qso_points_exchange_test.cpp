/*
 * Scores contacts through CalcQSOPoints for rules that read the received exchange, call areas,
 * locator or coordinate distances, or the log. ExchangePoints wraps a ScoringFixture: SetUp loads
 * country prefixes with an Argentina entry added, a domestic list and three points-table cells.
 * Own copies a station description into the fixture, and Score selects a contest and scores one
 * contact. Table rows run through a parameterised test. LocatorAt searches the locator grid for a
 * locator at a wanted distance, so distance rules are tested without fixed locators. Other tests
 * log contacts in the fixture or capture error texts through RecordingBox.
 */
#include <gtest/gtest.h>

#include <optional>
#include <ostream>

#include "engine/contest_names.h"
#include "engine/locator.h"
#include "engine/message_box.h"
#include "engine/qso_points.h"
#include "engine/scoring_fixture.h"

namespace quorva {
namespace {

// Own-station description that ExchangePoints::Own copies into the fixture. The defaulted members
// let a row give only country, continent and call.
struct Own {
  const char* country;
  const char* cont;
  const char* call;
  const char* state = "";
  const char* itu = "28";
  const char* cq = "14";
};

// One table row: the contact worked and the TQSOPoints it must score. Band and mode default to 20m
// CW, so most rows set neither.
struct ExchangeCase {
  const char* what;
  std::string_view contest;
  Own own;
  const char* call;
  const char* rcvd;
  TQSOPoints expected;
  const char* band = "20m";
  const char* mode = "CW";
};
// gtest prints a parameter through this operator, so a failing row is named by its description
// rather than a byte dump.
std::ostream& operator<<(std::ostream& os, const ExchangeCase& c) { return os << c.what; }

const Own kDL{"DL", "EU", "DL1ABC"};
// Station with ITU zone 08 and CQ zone 05, used as the own side of the call-area rows.
const Own kK{"K", "NA", "K1ABC", "", "08", "05"};

// kDL with only State set. Depending on the contest, rows use State for the own island, zone,
// locator, reserve or coordinates.
Own DLWithState(const char* state) { return {"DL", "EU", "DL1ABC", state}; }
// kDL with only the CQ zone changed, for the KARDE rows that test the own zone.
Own DLWithCq(const char* cq) { return {"DL", "EU", "DL1ABC", "", "28", cq}; }

// A braced {n} sets only the first member of TQSOPoints; longer braces set the extras too. For
// example, the Asia rows score the same contact 130 on CW but 78 on SSB, and the QVJN rows keep
// the first value at 50 while the second follows the coordinates.
const ExchangeCase kCases[] = {
    // The received exchange classifies the contact.
    {"Black Sea: headquarters", kBlackSeaCup, kDL, "F5AB", "BSCC", {1}},
    {"Black Sea: member", kBlackSeaCup, kDL, "F5AB", "BS12", {10}},
    {"Black Sea: other text", kBlackSeaCup, kDL, "F5AB", "ABC", {1}},
    {"Black Sea: Black Sea country", kBlackSeaCup, kDL, "DL1AB", "28", {10}},
    {"Black Sea: own zone", kBlackSeaCup, kDL, "F5AB", "28", {1}},
    {"Black Sea: own continent", kBlackSeaCup, kDL, "F5AB", "27", {3}},
    {"Black Sea: other continent", kBlackSeaCup, kDL, "K1AB", "08", {5}},
    {"IARU: headquarters", kIaruHf, kDL, "K1AB", "ARRL", {1}},
    {"IARU: own zone", kIaruHf, kDL, "F5AB", "28", {1}},
    {"IARU: own continent", kIaruHf, kDL, "F5AB", "27", {3}},
    {"RCC: other continent", kRcc, kDL, "K1AB", "08", {5}},
    {"NAURYZ: viloyat", kNauryz, kDL, "UN7AB", "AB", {10}},
    {"NAURYZ: zone", kNauryz, kDL, "K1AB", "08", {5}},
    {"CQMM: member", kCqmm, kDL, "K1AB", "SAM", {10}},
    {"CQMM: own country", kCqmm, kDL, "DL1AB", "", {1}},
    {"CQMM: own continent, low band", kCqmm, kDL, "F5AB", "", {4}, "40m"},
    {"CQMM: own continent", kCqmm, kDL, "F5AB", "", {2}},
    {"CQMM: DX on 40 m", kCqmm, kDL, "K1AB", "", {6}, "40m"},
    {"CQMM: DX on 160 m", kCqmm, kDL, "K1AB", "", {3}, "160m"},
    {"EPC Russia: member", kEpcRussia, kDL, "F5AB", "EPC0123", {10}},
    {"EPC Russia: Russian", kEpcRussia, kDL, "UA3AB", "KO85", {5}},
    {"EPC Russia: other", kEpcRussia, kDL, "F5AB", "KO85", {2}},
    {"MIA: serial to an island", kMia, DLWithState("IS01"), "F5AB", "012", {1}},
    {"MIA: serial", kMia, kDL, "F5AB", "012", {0}},
    {"MIA: island", kMia, kDL, "F5AB", "M12", {5}},
    {"IOTA: own island", kIota, DLWithState("EU005"), "F5AB", "001/EU005", {3}},
    {"IOTA: no island", kIota, DLWithState("EU005"), "F5AB", "012", {3}},
    {"IOTA: other island", kIota, DLWithState("EU005"), "F5AB", "001/EU001", {15}},
    {"KDR: club station", kKdrWeek, kDL, "R10KDR", "", {20}},
    {"KDR: member", kKdrWeek, kDL, "UA3AB", "KDR1", {10}},
    {"KDR: other", kKdrWeek, kDL, "UA3AB", "", {1}},
    {"Polar: member", kPolarRadist, kDL, "UA1AB", "AC12", {3}},
    {"Arctic: other", kArcticCup, kDL, "UA1AB", "599", {1}},
    {"Polar sprint: member", kPolarSprint, kDL, "UA1AB", "AC12", {2}},
    {"Hurnal: 3", kHurnalMemorial, kDL, "UA3AB", "312", {4}},
    {"Hurnal: 5", kHurnalMemorial, kDL, "UA3AB", "512", {10}},
    {"Hurnal: empty", kHurnalMemorial, kDL, "UA3AB", "", {3}},
    {"YL/OM: OM to OM", kRusYlOm, DLWithState("73"), "UA3AB", "73", {0}},
    {"YL/OM: OM to YL", kRusYlOm, DLWithState("73"), "UA3AB", "88", {1}},
    {"WFF: neither in a reserve", kWff, kDL, "F5AB", "", {0}},
    {"WFF: own reserve", kWff, DLWithState("DLFF-0001"), "F5AB", "", {1}},
    {"Old New Year: the number", kOldNewYear, kDL, "UA3AB", "57", {57}},
    {"Old New Year: no number", kOldNewYear, kDL, "UA3AB", "57a", {0}},
    {"Old New Year: empty", kOldNewYear, kDL, "UA3AB", "", {0}},
    // Zones in the exchange.
    {"Asia: CW", kAsiaChamp, DLWithState("512"), "UA9AB", "71599", {130}},
    {"Asia: SSB", kAsiaChamp, DLWithState("512"), "UA9AB", "71599", {78}, "20m", "SSB"},
    {"Asia: no zone before the report", kAsiaChamp, DLWithState("512"), "UA9AB", "599", {0}},
    {"Asia: no own zone", kAsiaChamp, kDL, "UA9AB", "71599", {0}},
    {"R0 open: distance as extra", kR0Open, DLWithState("512"), "UA0AB", "71599", {2, 13}},
    {"R0 open: no zone", kR0Open, DLWithState("512"), "UA0AB", "599", {2}},
    {"Russian championship: table", kRusChampCw, DLWithState("3"), "UA3AB", "512", {7}},
    {"Russian championship: own zone beyond the table", kRusChampSsb, DLWithState("41"), "UA3AB", "512", {0}},
    {"Russian championship: zone 0", kR0Champ, DLWithState("0"), "UA3AB", "512", {0}},
    {"Russian championship: letter", kRusChampCw, DLWithState("3"), "UA3AB", "A12", {0}},
    {"Championship and cup: empty log", kRusChampCupCw, DLWithState("3"), "UA3AB", "512", {11, 10, 100}},
    {"Championship and cup: far zone", kRusChampCupSsb, DLWithState("1"), "UA3AB", "712", {0, 10, 100}},
    // Call areas and the points table.
    {"SCC: K, other area", kSccRtty, kK, "K2AB", "", {2}},
    {"SCC: K, same area", kSccRtty, kK, "K1XY", "", {1}},
    {"SCC: DL to DL", kSccRtty, kDL, "DL2AB", "", {1}},
    {"SCC: own continent", kSccRtty, kDL, "F5AB", "", {2}},
    {"SCC: other continent", kSccRtty, kDL, "K1AB", "", {3}},
    {"SCC: LU, B and C are A", kSccRtty, {"LU", "SA", "LU1BAB"}, "LU1CXY", "", {1}},
    {"SCC: LU, A and D", kSccRtty, {"LU", "SA", "LU1AAB"}, "LU1EXY", "", {2}},
    {"SCC: LU, G beyond O", kSccRtty, {"LU", "SA", "LU1GPA"}, "LU1GZZ", "", {1}},
    {"SCC: LU, G split at O", kSccRtty, {"LU", "SA", "LU1GAB"}, "LU1GPA", "", {2}},
    {"SCC: LU, short calls", kSccRtty, {"LU", "SA", "LU1"}, "LU2", "", {1}},
    {"SCC: UA9, other oblast", kSccRtty, {"UA9", "AS", "UA9AAA"}, "UA9BBB", "", {2}},
    {"SCC: UA9, same oblast", kSccRtty, {"UA9", "AS", "UA9AAA"}, "UA9ACC", "", {1}},
    {"KARDE: table", kKarde, kDL, "K1AB", "", {9}},
    {"KARDE: doubled on 80 m", kKarde, kDL, "K1AB", "", {18}, "80m"},
    {"KARDE: not doubled on 40 m", kKarde, kDL, "K1AB", "", {9}, "40m"},
    {"KARDE: same call area", kKarde, kK, "K1XYZ", "", {0}},
    {"KARDE: other call area", kKarde, kK, "K2AB", "", {4}},
    {"KARDE: own country", kKarde, kDL, "DL2AB", "", {0}},
    {"KARDE: own zone no number", kKarde, DLWithCq("X"), "K1AB", "", {0}},
    {"KARDE: own zone beyond the table", kKarde, DLWithCq("41"), "K1AB", "", {0}},
    {"KARDE: worked zone unknown", kKarde, kDL, "ZZ1AB", "", {0}},
    // Distances that need no search.
    {"Makrothen: same locator on 40 m", kMakrothen, DLWithState("KO85"), "UA3AB", "KO85", {100}, "40m"},
    {"Makrothen: same locator on 80 m", kMakrothen, DLWithState("KO85"), "UA3AB", "KO85", {100}, "80m"},
    {"Makrothen: no locator on 40 m", kMakrothen, DLWithState("KO85"), "UA3AB", "12", {150}, "40m"},
    {"Makrothen: no locator on 80 m", kMakrothen, DLWithState("KO85"), "UA3AB", "12", {200}, "80m"},
    {"Vevi: empty exchange", kVeviZozidi, DLWithState("KO85"), "UA3AB", "", {1}, "160m"},
    {"Russian cup: no locator", kRusCupCw, DLWithState("KO85"), "UA3AB", "0011234", {0}, "40m"},
    {"VHF field day: lower case", kVhfFieldDay, DLWithState("KO85TR"), "UA3AB", "001ko86aa", {0}, "70cm"},
    {"VHF field day: not a locator", kVhfFieldDay, DLWithState("KO85TR"), "UA3AB", "001KO86A1", {0}, "70cm"},
    {"VHF FO: short", kVhfChampFo, DLWithState("KO85TR"), "UA3AB", "KO8", {0}, "2m"},
    // Coordinates.
    {"QVJN: north of 66", kQvjn, DLWithState("55N037E"), "UA1AB", "67N030E", {50, 19, 100}},
    {"QVJN: the club call", kQvjn, DLWithState("55N037E"), "QVJN", "40N030E", {50, 22, 300}},
    {"QVJN: across the date line", kQvjn, DLWithState("55N170E"), "UA0AB", "55N170W", {50, 20, 0}},
    {"QVJN: south", kQvjn, DLWithState("55N037E"), "VK2AB", "33S151E", {50, 202, 0}},
    {"QVJN: far south", kQvjn, DLWithState("55N037E"), "VK2AB", "70S010E", {50, 152, 100}},
    {"QVJN: no coordinates", kQvjn, DLWithState("55N037E"), "UA1AB", "ABC", {50, 92, 0}},
    {"QVJN: a letter too early", kQvjn, DLWithState("55N037E"), "UA1AB", "N", {50, 92, 0}},
};

class ExchangePoints : public ::testing::TestWithParam<ExchangeCase> {
 protected:
  void SetUp() override {
    // The Argentina entry with prefix LU lets the SCC rows split LU call areas by the letters
    // after the digit.
    LoadPrefixListFromText(f.countries,
                           test::CountryFixtureText() + test::CtyEntity("Argentina", "13", "14", "SA", "LU", "LU"));
    f.domestic = {{"9A", "NS"}, {"9B", "OB"}, {"3A", "MA"}};
    // Cells are indexed by own zone, then worked zone. (3, 5) serves the championship row with
    // State 3 and received 512, (14, 5) serves KARDE from kDL (CQ 14) to K1AB, and (5, 5) serves
    // KARDE between two K call areas.
    f.state.Points(3, 5) = 7;
    f.state.Points(14, 5) = 9;
    f.state.Points(5, 5) = 4;
  }
  // Overwrites all six station fields, so no value from a previous row carries over.
  void Own(const struct Own& own) {
    f.station.Country = own.country;
    f.station.Cont = own.cont;
    f.station.Call = own.call;
    f.station.State = own.state;
    f.station.ITU = own.itu;
    f.station.CQ = own.cq;
  }
  // Selects the contest before each contact, so one fixture can switch contests between calls. The
  // time matters only to the tests that read the log.
  TQSOPoints Score(std::string_view contest, const char* call, const char* rcvd, const char* band = "20m",
                   const char* mode = "CW", const char* time = "12:00") {
    f.Select(contest);
    return CalcQSOPoints(f.Ctx(), f.Qso(call, band, mode, time, rcvd));
  }
  test::ScoringFixture f;
};

TEST_P(ExchangePoints, RowsBySample) {
  const ExchangeCase& c = GetParam();
  Own(c.own);
  EXPECT_EQ(Score(c.contest, c.call, c.rcvd, c.band, c.mode), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, ExchangePoints, ::testing::ValuesIn(kCases));

// A locator of `length` characters whose distance from `from` lies in [lo, hi) km.
std::optional<std::string> LocatorAt(std::string_view from, double lo, double hi, int length = 6) {
  // Returns nothing when the starting locator does not parse.
  double lat0, lon0;
  if (!LocatorToLatLon(from, lat0, lon0)) return std::nullopt;
  // The parse result is ignored here because the loops only build well-formed squares and
  // subsquares.
  auto km = [&](const std::string& loc) {
    double lat, lon;
    LocatorToLatLon(loc, lat, lon);
    return GreatCircleDistance(lat0, lon0, lat, lon);
  };
  // Walks fields AA–RR and squares 00–99 in a fixed order and returns the first match, so given
  // bounds give the same locator each run.
  for (char f1 = 'A'; f1 <= 'R'; ++f1)
    for (char f2 = 'A'; f2 <= 'R'; ++f2)
      for (char s1 = '0'; s1 <= '9'; ++s1)
        for (char s2 = '0'; s2 <= '9'; ++s2) {
          std::string square{f1, f2, s1, s2};
          double d = km(square);
          // A four-character request is measured to the square itself and needs no subsquare
          // search.
          if (length == 4) {
            if (d >= lo && d < hi) return square;
            continue;
          }
          // A square spans less than 170 km from its centre to a corner.
          if (d < lo - 170 || d >= hi + 170) continue;
          // Tries the 24 × 24 = 576 subsquares of the square.
          for (char u1 = 'A'; u1 <= 'X'; ++u1)
            for (char u2 = 'A'; u2 <= 'X'; ++u2) {
              std::string loc = square + u1 + u2;
              double e = km(loc);
              if (e >= lo && e < hi) return loc;
            }
        }
  // Reached only when no locator of the grid falls in [lo, hi) from `from`.
  return std::nullopt;
}

// Each row asks LocatorAt for a locator in [lo, hi) from own and checks the points, so the
// expected values follow from the distance and not from a chosen locator.
TEST_F(ExchangePoints, DistanceRules) {
  struct DistanceCase {
    std::string_view contest;
    const char* own;
    double lo, hi;
    int length;
    const char* band;
    int32_t points;
    const char* before = "001";  // what the exchange holds before the locator
  };
  // Makrothen scores 3001 km as 3001 on 20m, 4501 on 40m (3001 × 1.5 cut to an integer) and 6002
  // on 80m (× 2). Vevi steps from 1 to 2 points at the 500 km bound.
  const DistanceCase cases[] = {
      {kMakrothen, "KO85TR", 3001, 3002, 6, "40m", 4501, ""},
      {kMakrothen, "KO85TR", 3001, 3002, 6, "80m", 6002, ""},
      {kMakrothen, "KO85TR", 3001, 3002, 6, "20m", 3001, ""},
      {kVeviZozidi, "KO85TR", 499, 500, 6, "160m", 1, ""},
      {kVeviZozidi, "KO85TR", 500, 501, 6, "160m", 2, ""},
      {kVeviZozidi, "KO85TR", 1499, 1500, 6, "160m", 3, ""},
      {kRusCupCw, "KO85TR", 1000, 2000, 4, "40m", 3500},
      {kRusCupSsb, "KO85TR", 100, 200, 4, "40m", 3100},
      {kRusCupDigi, "KO85TR", 100, 200, 4, "30m", 31},
      {kRusCupCw, "KO85TR", 6000, 7000, 4, "20m", 5700},
      {kRusCupCw, "KO85TR", 7000, 8000, 4, "20m", 6200},
      {kVhfFieldDay, "KO85TR", 150, 151, 6, "2m", 300},
      {kVhfFieldDay, "KO85TR", 150, 151, 6, "70cm", 1200},
      {kVhfFieldDay, "KO85TR", 150, 151, 6, "23cm", 3000},
      {kVhfChampFo, "KO85TR", 150, 151, 6, "70cm", 600},
      {kVhfChampFo, "KO85TR", 150, 151, 6, "23cm", 1500},
      {kVhfChampFo, "KO85TR", 150, 151, 6, "6m", 150},
  };
  for (const DistanceCase& c : cases) {
    auto other = LocatorAt(c.own, c.lo, c.hi, c.length);
    // Stops the row when no locator was found, since *other is then empty.
    ASSERT_TRUE(other) << c.lo;
    Own(DLWithState(c.own));
    // The exchange is the `before` text followed by the locator, e.g. "001" and a square for the
    // Russian cup rows.
    EXPECT_EQ(Score(c.contest, "UA3AB", (c.before + *other).c_str(), c.band).Points, c.points)
        << c.contest << " " << *other << " " << c.band;
  }
}

TEST_F(ExchangePoints, Qk3vtCup) {
  f.Select(kQk3vtCup);
  const struct Own home{"UA", "EU", "UA1AAB", "KO85"};
  const struct Own away{"DL", "EU", "DL2XYZ", "KO85"};
  // The own station in the cup's area working a station in the area: 5 whatever the distance.
  Own(home);
  EXPECT_EQ(Score(kQk3vtCup, "UA1BCD", "001JO31").Points, 5);
  // A station whose State is the other locator: 5.
  Own(away);
  f.station.State = "JO31";
  EXPECT_EQ(Score(kQk3vtCup, "DL1AB", "001JO31").Points, 5);
  // Ten times the decimal logarithm of the distance; 50 more for the area, 100 for the club calls.
  auto thousand = LocatorAt("KO59", 1000, 1010, 6);
  ASSERT_TRUE(thousand);
  f.station.State = *thousand;
  EXPECT_EQ(Score(kQk3vtCup, "UA1BCD", "").Points, 30 + 50);
  EXPECT_EQ(Score(kQk3vtCup, "DL1AB", "001KO59").Points, 30);
  EXPECT_EQ(Score(kQk3vtCup, "QX6VT", "001KO59").Points, 30 + 100);
  // The same place written otherwise gives no logarithm: no distance points.
  f.station.State = "ko59";
  EXPECT_EQ(Score(kQk3vtCup, "UA1BCD", "").Points, 50);
  f.station.State = "";
  EXPECT_EQ(Score(kQk3vtCup, "UA1BCD", "").Points, 50);
  // Every square is at distance 0 from itself, not a few centimetres away.
  f.station.State = "AE06";
  EXPECT_EQ(Score(kQk3vtCup, "DL1AB", "ae06").Points, 0);
}

// Registers itself as the message box when constructed and unregisters when destroyed, collecting
// each error text. It must outlive the scoring whose messages it should catch.
class RecordingBox : public MessageBox {
 public:
  RecordingBox() { SetMessageBox(this); }
  ~RecordingBox() override { SetMessageBox(nullptr); }
  void ShowError(const std::string& text) override { shown.push_back(text); }
  std::vector<std::string> shown;
};

TEST_F(ExchangePoints, ChampionshipAndCupReadTheLog) {
  Own(DLWithState("3"));
  // Logs a contact with the given points; -1 marks a contact deleted by a team station.
  auto logged = [&](const char* call, const char* time, const char* rcvd, int32_t points = 10) {
    TQSOData q = f.Qso(call, "20m", "CW", time, rcvd);
    q.Points = points;
    f.Log(q);
  };
  // Reference contact at 12:10 with exchange 512. The next cases differ from it by zone or by
  // hour.
  logged("UA1AA", "12:10", "512");
  // Same hour, same zone: no bonus; a new call: extra 10.
  EXPECT_EQ(Score(kRusChampCupCw, "UA3AB", "534", "20m", "CW", "12:40"), (TQSOPoints{11, 10, 0}));
  // Another zone or another hour keeps the bonus.
  EXPECT_EQ(Score(kRusChampCupCw, "UA3AB", "434", "20m", "CW", "12:40"), (TQSOPoints{10, 10, 100}));
  EXPECT_EQ(Score(kRusChampCupCw, "UA3AB", "534", "20m", "CW", "13:00"), (TQSOPoints{11, 10, 100}));
  // A call in the log: no extra, also when a team station deleted that contact.
  logged("UA3AB", "09:00", "112", -1);
  // The call logged with -1 still counts as logged and removes the extra, unlike
  // FirstContactOnABandFromTheLog, where -1 makes the contact count as gone.
  EXPECT_EQ(Score(kRusChampCupCw, "UA3AB", "534", "20m", "CW", "13:00"), (TQSOPoints{11, 0, 100}));
}

// State "A" is not a number and "A12" contains a letter. Each gives empty points and one message,
// and the messages are checked in call order.
TEST_F(ExchangePoints, ChampionshipAndCupTellWhatIsWrong) {
  RecordingBox box;
  Own(DLWithState("A"));
  EXPECT_EQ(Score(kRusChampCupCw, "UA3AB", "512"), TQSOPoints{});
  Own(DLWithState("3"));
  EXPECT_EQ(Score(kRusChampCupSsb, "UA3AB", "A12", "20m", "SSB"), TQSOPoints{});
  EXPECT_EQ(box.shown, (std::vector<std::string>{
                           "Неверное значение в поле State.\r\nВведите в поле State число от 1 до 5\r\nв "
                           "соответствии с вашей зоной",
                           "Неверное значение в принятом номере.\r\nНомер может содержать только цифры."}));
}

// Ten more for the first contact with a call on a band, taken from the log, so
// the same contact scores alike whoever enters it and in a rescoring.
TEST_F(ExchangePoints, FirstContactOnABandFromTheLog) {
  Own(kDL);
  f.prev = {f.Qso("UA9AB", "40m")};  // what the operator last typed plays no part
  // Nothing is logged yet: 1 point plus 10 for the first contact with UA9AB on 20m.
  EXPECT_EQ(Score(kUralCup, "UA9AB", "KO123", "20m"), (TQSOPoints{1, 10, 0}));
  TQSOData first = f.Qso("UA9AB", "20m", "CW", "12:00", "KO123");
  first.Points = 1;
  f.Log(first);
  EXPECT_EQ(Score(kUralCup, "UA9AB", "KO123", "20m"), (TQSOPoints{1, 0, 0}));
  // The log holds UA9AB only on 20m, so 40m is still a first contact, here and in the other cup.
  EXPECT_EQ(Score(kUralCup, "UA9AB", "KO123", "40m"), (TQSOPoints{1, 10, 0}));
  EXPECT_EQ(Score(kSouthDistrictCup, "UA9AB", "001KO85", "40m"), (TQSOPoints{1, 10, 0}));
  // A contact deleted by a team station is gone, as after a rescoring.
  f.log.back().Points = -1;
  EXPECT_EQ(Score(kUralCup, "UA9AB", "KO123", "20m"), (TQSOPoints{1, 10, 0}));
}

}  // namespace
}  // namespace quorva
