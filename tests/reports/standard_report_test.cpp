/*
 * Tests the standard QSO listing and the summary sheet, both built from a contest, a log and the
 * report dialog's answers. SummaryFixture bundles contest, log, scoring state, station settings
 * and claimed score, and builds through BuildSummary with a fixed count of 40 different calls, a
 * fixed report date and an RDA query that counts its calls and answers OM-01. Contacts with points
 * -1 are deleted by a team station and are left out of listings and counts; contacts with 0 points
 * stay in.
 */
#include "reports/standard_report.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <map>

#include "engine/contest_names.h"
#include "report_fixtures.h"

namespace quorva {
namespace {

using testing_fixtures::MakeContest;
using testing_fixtures::Qso;

// The contest's bands in the general sheets; the table lists them in this order, each with every
// mode.
const std::vector<std::string> kBands = {"160m", "80m", "40m", "20m", "15m", "10m"};

// Works on a copy, setting the time and the multiplier text that fills the Mults column.
TQSOData At(TQSOData q, const char* time, const char* mult = "") {
  q.QSOTime = time;
  q.MultString = mult;
  return q;
}

// Two scored CW contacts on 20m, an SSB one with 59 reports and 0 points, a deleted one, and one
// on 6m, a band outside kBands.
TQSODataArr PlainLog() {
  TQSOData ssb = Qso("UA9XYZ", "40m", "SSB", 7100000, "003", "017", 0);
  ssb.RSTSent = ssb.RSTRcvd = "59";
  // K·AL is shown as K-AL and lone dashes are dropped, so "- -" leaves the column blank.
  return {At(Qso("DL1ABC", "20m", "CW", 14025000, "001", "015", 3), "14:07", "DL 14"),
          At(Qso("K1AR", "20m", "CW", 14025000, "002", "005", 3), "14:09", "K\u00B7AL - -"),
          At(ssb, "14:12", "- -"),
          At(Qso("TEAMDEL", "40m", "CW", 7025000, "009", "009", -1), "14:15", "XX"),
          At(Qso("W1AW", "6m", "CW", 50100000, "004", "1234567890", 2), "14:20")};
}

// K1A..K1E on 20m, 20m, 40m, 40m, 20m, with a contact deleted by a team
// station on 15m between them.
TQSODataArr CombinedLog() {
  // QSO, extra and bonus points land in the QSO, QRA and Zones columns of the combined listing and
  // sheet.
  auto q = [](const char* call, const char* band, int32_t pts, int32_t extra, int32_t bonus) {
    TQSOData r = Qso(call, band, "CW", 0, "1", "2", pts);
    r.ExtraPoints = extra;
    r.BonusPoints = bonus;
    return r;
  };
  // K1X is deleted, so its 7 extra and 7 bonus points reach no column or total.
  return {q("K1A", "20m", 5, 0, 0), q("K1B", "20m", 5, 10, 0), q("K1C", "40m", 0, 0, 0),
          q("K1X", "15m", -1, 7, 7), q("K1D", "40m", 5, 0, 50), q("K1E", "20m", 5, 0, 0)};
}

// Address and equipment lines are joined with CR LF inside one output line.
StandardReportAnswers Answers(std::string contest) {
  StandardReportAnswers a;
  a.ContestName = std::move(contest);
  a.Call = "UA9XYZ";
  a.Class = "SOAB";
  a.Address = {"Lenina 1", "Omsk"};
  a.Period = "10:00-14:00";
  a.Equipment = {"IC-7300", "Dipole"};
  a.Comments = {"Fun"};
  return a;
}

TOperatorInfo Op(const char* name, const char* last, const char* sec, const char* rank, const char* call) {
  TOperatorInfo op;
  op.Name = name;
  op.LastName = last;
  op.SecName = sec;
  op.SportsRank = rank;
  op.Call = call;
  return op;
}

const std::vector<std::string> kFooter = {
    "I have observed all competition rules as well as all regulations",
    "established for amateur radio in my country.  My report is correct and true to the",
    "best of my knowledge.  I agree to be bound by the decisions of the Awards",
    "Committee.",
    "",
    "Date : 03-08-2026",
    "Quorva v.1.0",
};

std::vector<std::string> Concat(std::vector<std::string> a, const std::vector<std::string>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

struct SummaryFixture {
  TContest contest;
  TQSODataArr log;
  ScoringState state{};
  TStationCFG station{};
  int32_t claimed = 0;
  // Counts RDA queries, so a test can tell whether the sheet asked for one.
  int asked = 0;

  std::vector<std::string> Build(const StandardReportAnswers& a, const TOperatorInfoArr& ops,
                                 std::function<std::string(const std::string&)> continentOf = {}) {
    // The lambda captures this fixture and runs during BuildSummary, raising asked each time.
    SummarySource src{contest, log, state, station, claimed, 40, EncodeDateTime(2026, 3, 8), std::move(continentOf),
                      [this] {
                        ++asked;
                        return std::string("OM-01");
                      }};
    return BuildSummary(src, a, ops);
  }
};

// TEAMDEL is left out, 0 points print as blank, and an exchange wider than its column pushes the
// points right instead of being cut.
TEST(QsoListing, PlainContest) {
  std::vector<std::string> expected = {
      "Contest: Test contest",
      "Callsign: UA9XYZ",
      "",
      "Date       Band  Mode   UTC   Callsign       Sent      Rcvd      Mults     Pts",
      "03-07-2026  20m    CW  14:07  DL1ABC        599 001   599 015    DL 14      3",
      "03-07-2026  20m    CW  14:09  K1AR          599 002   599 005    K-AL       3",
      "03-07-2026  40m   SSB  14:12  UA9XYZ        59 003    59 017                 ",
      "03-07-2026   6m    CW  14:20  W1AW          599 004   599 1234567890              2",
  };
  TContest contest = MakeContest("Test contest", 1, kBands, {"CW", "SSB"});
  EXPECT_EQ(BuildQSOReport(contest, Answers("Test contest"), PlainLog()), expected);
  // An empty log: the title lines and the header only.
  EXPECT_EQ(BuildQSOReport(contest, Answers("Test contest"), {}),
            std::vector<std::string>(expected.begin(), expected.begin() + 4));
}

// N counts band changes: K1C is change 1 (20m to 40m) and K1E change 2 (back to 20m); the deleted
// K1X on 15m between them counts as none.
TEST(QsoListing, CombinedChampionshipAndCupMarksBandChanges) {
  std::string name(kRusChampCupCw);
  std::vector<std::string> expected = {
      "Contest: Чемпионат/Кубок России телеграфом",
      "Callsign: UA9XYZ",
      "",
      "Date       Band   N Mode   UTC   Callsign       Sent   Rcvd  QSO  QRA Zones",
      "                                                             pts  pts  pts",
      "03-07-2026  20m       CW  14:07  K1A               1      2    5          ",
      "03-07-2026  20m       CW  14:07  K1B               1      2    5   10     ",
      "03-07-2026  40m   1   CW  14:07  K1C               1      2               ",
      "03-07-2026  40m       CW  14:07  K1D               1      2    5        50",
      "03-07-2026  20m   2   CW  14:07  K1E               1      2    5          ",
  };
  // The title comes from the answers, so both variants show the CW name.
  for (std::string_view n : {kRusChampCupCw, kRusChampCupSsb}) {
    auto lines = BuildQSOReport(MakeContest(n), Answers(name), CombinedLog());
    EXPECT_EQ(lines, expected) << n;
  }
}

// 12345 points print as 123.45, the exchanges have no RST, and 0 points leave the column blank.
TEST(QsoListing, CupsAndQvjnShowPointsInHundredths) {
  TQSOData a = At(Qso("K1A", "20m", "CW", 0, "001", "15", 12345), "14:07", "R1");
  TQSOData b = At(Qso("K1B", "20m", "CW", 0, "002", "16", 0), "14:08");
  for (std::string_view n : {kRusCupCw, kRusCupSsb, kRusCupDigi, kQvjn}) {
    auto lines = BuildQSOReport(MakeContest(n), Answers(std::string(n)), {a, b});
    ASSERT_EQ(lines.size(), 6u);
    EXPECT_EQ(lines[4], "03-07-2026  20m    CW  14:07  K1A           001       15         R1       123.45") << n;
    EXPECT_EQ(lines[5], "03-07-2026  20m    CW  14:08  K1B           002       16                       ") << n;
  }
}

TEST(Summary, GeneralSheet) {
  SummaryFixture f{MakeContest("Test contest", 1, kBands, {"CW", "SSB"}), PlainLog()};
  // Totals of points and mults come from the scoring state: the rows add up to 6 points, the Total
  // shows 8.
  f.state.TotalPoints = 8;
  f.state.TotalMults = 3;
  f.claimed = 24;
  // The Total counts 4 QSOs against 3 in the rows: the 6m contact, on no table band, still counts,
  // the deleted one does not.
  std::vector<std::string> expected = Concat(
      {
          "                 Test contest summary sheet",
          "",
          "      Contest Dates : 03-07-2026",
          "",
          "      Callsign Used : UA9XYZ",
          "          Operators : UA9XYZ R9A",
          "",
          "           Category : SOAB",
          "",
          "               Name : Ivan Petrov",
          "            Address : Lenina 1\r\n                     Omsk\r\n                     ",
          "             E-mail : ",
          "",
          "",
          "Band/Mode   QSOs    Points   Mults",
          "----------------------------------",
          "160m CW         0         0      0",
          "160m SSB        0         0      0",
          " 80m CW         0         0      0",
          " 80m SSB        0         0      0",
          " 40m CW         0         0      0",
          " 40m SSB        1         0      0",
          " 20m CW         2         6      3",
          " 20m SSB        0         0      0",
          " 15m CW         0         0      0",
          " 15m SSB        0         0      0",
          " 10m CW         0         0      0",
          " 10m SSB        0         0      0",
          "----------------------------------",
          "  Total         4         8      3 ",
          "",
          "Claimed Score: 24 points",
          "",
          "Equipment/antennas : IC-7300\r\nDipole",
          "",
          "Comments :  Fun",
          "",
          "",
      },
      kFooter);
  TOperatorInfoArr ops = {Op("Ivan", "Petrov", "", "", "UA9XYZ"), Op("Anna", "Ivanova", "", "", "R9A")};
  EXPECT_EQ(f.Build(Answers("Test contest"), ops), expected);
  // This contest never asks for an RDA.
  EXPECT_EQ(f.asked, 0);
}

// The report dialog's class is the sheet's category; left empty, the
// categories chosen in the Cabrillo dialog stand there.
TEST(Summary, CategoryFromTheCabrilloDialogWhereTheClassIsEmpty) {
  SummaryFixture f{MakeContest("Test contest", 1, kBands, {"CW", "SSB"}), PlainLog()};
  // A class of spaces alone counts as empty.
  const std::pair<std::string, std::string> cases[] = {
      {"SOAB", "           Category : SOAB"},
      {"", "           Category : SINGLE-OP ALL LOW CW"},
      {"  ", "           Category : SINGLE-OP ALL LOW CW"},
  };
  for (const auto& [cls, line] : cases) {
    StandardReportAnswers a = Answers("Test contest");
    a.Class = cls;
    a.CabrilloCategory = "SINGLE-OP ALL LOW CW";
    const std::vector<std::string> lines = f.Build(a, {});
    EXPECT_NE(std::find(lines.begin(), lines.end(), line), lines.end()) << "[" << cls << "]";
  }
}

// The first three operators fill the columns, while all five calls appear in the Оператор(ы) line.
// 40m has 2 QSOs and 5 points (K1C scores 0), 20m has 3 and 15; the totals are 20 QSO points, 10
// from K1B's extra points and 50 from K1D's bonus, giving 80.
TEST(Summary, RussianSheetOfTheCombinedContests) {
  std::string name(kRusChampCupCw);
  std::vector<std::string> expected = {
      "Соревнования   : Чемпионат/Кубок России телеграфом",
      "Позывной       : UA9XYZ",
      "Дата           : 03-07-2026",
      "Подгруппа      : SOAB",
      "",
      "Операторы      :          1               2               3",
      "Фамилия        :      Petrov          Sidorov         Ivanova        ",
      "Имя            :      Ivan            Petr            Anna           ",
      "Отчество       :      Ivanovich       Petrovich       Olegovna       ",
      "Спорт. разряд  :      МС              КМС             1              ",
      "Личный позывной:      UA9XYZ          RA9AAA          R9A            ",
      "",
      "Адрес          : Lenina 1\r\n                 Omsk\r\n                 ",
      "E-mail         : ",
      "Зачетное время : 10:00-14:00",
      "",
      "ТАБЛИЦА  РЕЗУЛЬТАТОВ:",
      "",
      "Диапазон  Связей  Очков   Очков   Очков",
      "                    за      за      за",
      "                  связи  кор-тов   зоны",
      "  160m          0      0",
      "  80m          0      0",
      "  40m          2      5",
      "  20m          3     15",
      "  15m          0      0",
      "  10m          0      0",
      "Всего:         5     20      10     50",
      "",
      "ОБЩИЙ РЕЗУЛЬТАТ:     20 +    10 +   50 =     80 очков",
      "",
      "Я свидетельствую, что в данных соревнованиях соблюдал",
      "требования Инструкции Госсвязьнадзора РФ, Правила по",
      "радиоспорту и Положение о соревнованияхю",
      "",
      "Оператор(ы): UA9XYZ RA9AAA R9A UA9Z UA9ZZ ",
      "",
      "Аппаратура/антенны: IC-7300\r\nDipole",
      "",
      "Примечания: Fun",
      "",
      "Дата: 03-08-2026",
      "Quorva v.1.0",
  };
  TOperatorInfoArr five = {Op("Ivan", "Petrov", "Ivanovich", "МС", "UA9XYZ"),
                           Op("Petr", "Sidorov", "Petrovich", "КМС", "RA9AAA"),
                           Op("Anna", "Ivanova", "Olegovna", "1", "R9A"), Op("Oleg", "Smirnov", "", "2", "UA9Z"),
                           Op("Olga", "Orlova", "", "3", "UA9ZZ")};
  SummaryFixture f{MakeContest(name, 7, kBands, {"CW"}), CombinedLog()};
  EXPECT_EQ(f.Build(Answers(name), five), expected);

  // With fewer than three operators the missing columns stay blank.
  auto one = f.Build(Answers(name), {five[0]});
  // Each column is 15 wide with one space before it: Petrov plus 9 spaces, then two empty columns.
  EXPECT_EQ(one[6], "Фамилия        :      Petrov" + std::string(9 + 1 + 15 + 1 + 15, ' '));
  // The line keeps its trailing space after the single call.
  EXPECT_EQ(one[35], "Оператор(ы): UA9XYZ ");
}

TEST(Summary, KardeSheetCountsIntercontinentalCountries) {
  SummaryFixture f{MakeContest(kKarde, 1, {"80m", "40m", "20m"}, {"RTTY", "PSK"}),
                   {At(Qso("DL1ABC", "20m", "RTTY", 0, "1", "2", 3), "14:07", "DL"),
                    At(Qso("K1AR", "20m", "RTTY", 0, "1", "2", 4), "14:08", "K"),
                    At(Qso("TEAMDEL", "20m", "RTTY", 0, "1", "2", -1), "14:09", "JA")}};
  f.state.TotalPoints = 7;
  f.state.TotalMults = 2;
  f.station.Cont = "EU";
  auto mult = [](const char* name, uint16_t mask) {
    TMultData m;
    m.Name = name;
    m.Bands[0] = mask;
    return m;
  };
  f.state.Mults1 = {
      mult("W", 0xFF),     // the first entry never counts
      mult("DL", 0x0F),    // own continent
      mult("K", 0x0F),     // four bands on another continent
      mult("JA", 0x07),    // three bands
      mult("VK", 0xF0),    // four of the eight lowest bands
      mult("ZS", 0x0F00),  // bands above the eighth do not count
  };
  f.state.Mults1[3].Bands[1] = 0xFF;  // other slots do not count
  std::map<std::string, std::string> continents = {{"W", "NA"}, {"DL", "EU"}, {"K", "NA"},
                                                   {"JA", "AS"}, {"VK", "OC"}, {"ZS", "AF"}};
  StandardReportAnswers a = Answers(std::string(kKarde));
  a.Address.clear();
  a.Equipment.clear();
  a.Comments.clear();
  // Intercontinental countries: K and VK each set four low bits and lie off the station's
  // continent, so 2; the score is points times (mults plus these), 7*(2+2)=28.
  std::vector<std::string> expected = Concat(
      {
          "                 KARDE RTTY WW Contest summary sheet",
          "",
          "      Contest Dates : 03-07-2026",
          "",
          "      Callsign Used : UA9XYZ",
          "          Operators :",
          "",
          "           Category : SOAB",
          "",
          "               Name : ",
          "            Address : ",
          "             E-mail : ",
          "",
          "Climed score",
          "",
          "   Band   QSOs    Points   Mults",
          "--------------------------------",
          "80mRTTY      0         0      0",
          " 80mPSK      0         0      0",
          "40mRTTY      0         0      0",
          " 40mPSK      0         0      0",
          "20mRTTY      2         7      2",
          " 20mPSK      0         0      0",
          "--------------------------------",
          "  Total      2         7      2 ",
          "",
          "Intercontinental countries worked on\r\nat least four bands: 2",
          "",
          "Score: 7*(2+2)=28 points",
          "",
          "Equipment/antennas : ",
          "",
          "Comments :  ",
          "",
          "",
      },
      kFooter);
  // A name missing from the map gives an empty continent.
  EXPECT_EQ(f.Build(a, {}, [&](const std::string& p) { return continents[p]; }), expected);
}

// The sheet's dates are those of the contacts submitted, the name and e-mail
// those of the Cabrillo dialog, and a five-letter mode keeps the columns.
TEST(Summary, DatesFromTheLogNameAndEmailFromTheCabrilloDialog) {
  // Dates run from the first to the last submitted contact; the deleted one, a day later, is left
  // out. PSK63 takes one of the spaces before the QSO count, so the numbers stay aligned.
  TQSOData first = At(Qso("DL1ABC", "20m", "PSK63", 0, "1", "2", 3), "23:59");
  TQSOData second = At(Qso("K1AR", "20m", "RTTY", 0, "1", "2", 4), "00:01");
  second.QSODate = EncodeDateTime(2026, 3, 8);
  TQSOData deleted = At(Qso("TEAMDEL", "20m", "RTTY", 0, "1", "2", -1), "00:02");
  deleted.QSODate = EncodeDateTime(2026, 3, 9);
  SummaryFixture f{MakeContest("Test contest", 1, {"20m"}, {"RTTY", "PSK63"}), {first, second, deleted}};
  StandardReportAnswers a = Answers("Test contest");
  a.Name = "Pavel Sidorov";
  a.EMail = "ua9xyz@example.org";
  const TOperatorInfoArr ops = {Op("Ivan", "Petrov", "", "", "UA9XYZ")};
  const std::vector<std::string> lines = f.Build(a, ops);
  auto line = [&](std::string_view head) {
    for (const std::string& l : lines)
      if (l.starts_with(head)) return l;
    return std::string("(none)");
  };
  EXPECT_EQ(line("      Contest Dates"), "      Contest Dates : 03-07-2026 - 03-08-2026");
  EXPECT_EQ(line("               Name"), "               Name : Pavel Sidorov");
  EXPECT_EQ(line("             E-mail"), "             E-mail : ua9xyz@example.org");
  EXPECT_EQ(line(" 20m RTTY"), " 20m RTTY       1         4      0");
  EXPECT_EQ(line(" 20m PSK63"), " 20m PSK63      1         3      0");

  // Without a name in the Cabrillo dialog the first operator's stays.
  a.Name.clear();
  // Index 9 is the Name line of a general sheet without an RDA line.
  EXPECT_EQ(f.Build(a, ops)[9], "               Name : Ivan Petrov");
  // The Russian sheet dates its log the same way.
  SummaryFixture rus{MakeContest(std::string(kRusChampCupCw), 7, {"20m"}, {"CW"}), {first, second, deleted}};
  // Index 2 is the date line of the Russian sheet.
  EXPECT_EQ(rus.Build(a, ops)[2], "Дата           : 03-07-2026 - 03-08-2026");
}

TEST(Summary, ContinentsComeFromTheCountryList) {
  // One country in the text layout LoadPrefixListFromText reads: the continent is the fourth
  // field, and the prefix ends the line and stands on its own line too.
  auto entity = [](const char* name, const char* cont, const char* prefix) {
    char buf[256];
    std::snprintf(buf, sizeof buf, "%-26s%2s:  %2s:  %2s:%8s:%9s:%8s:  %s:\n", (std::string(name) + ":").c_str(), "14",
                  "28", cont, "50.00", "-10.00", "-1.0", prefix);
    return std::string(buf) + "    " + prefix + ";\n";
  };
  CountryList list;
  LoadPrefixListFromText(list, entity("Germany", "EU", "DL") + entity("United States", "NA", "K"));
  TContest contest = MakeContest(kKarde);
  auto continentOf = ContinentLookup(list, &contest);
  EXPECT_EQ(continentOf("DL"), "EU");
  EXPECT_EQ(continentOf("K"), "NA");
  // An unknown prefix gives an empty continent.
  EXPECT_EQ(continentOf("ZZZ"), "");
}

TEST(Summary, ContestSpecificTotals) {
  // Cups: points in hundredths.
  {
    SummaryFixture f{MakeContest(kRusCupCw, 6, {"20m"}, {"CW"}),
                     {At(Qso("K1A", "20m", "CW", 0, "1", "2", 12000), "14:07", "R1"),
                      At(Qso("K1B", "20m", "CW", 0, "1", "2", 345), "14:08", "-")}};
    f.state.TotalPoints = 123456;
    f.state.TotalMults = 7;
    f.claimed = 7001234;
    auto lines = f.Build(Answers(std::string(kRusCupCw)), {});
    // Points are hundredths: 12000+345=12345 prints as 123.45, the state's 123456 as 1234.56; R1
    // is 1 mult word, the lone dash none.
    EXPECT_EQ(lines[16], " 20m CW         2     123.45     1");
    EXPECT_EQ(lines[18], "  Total         2    1234.56     7 ");
    EXPECT_EQ(lines[20], "Claimed Score: 70012.34  points");
  }
  // WAE CW and SSB: the QTC points apart; RTTY keeps the plain total.
  for (std::string_view n : {kWaeSsb, kWaeCw, kWaeRtty}) {
    SummaryFixture f{MakeContest(n, 1, {"20m"}, {"SSB"}),
                     {Qso("K1A", "20m", "SSB", 0, "1", "2", 3), Qso("K1B", "20m", "SSB", 0, "1", "2", 3)}};
    f.state.TotalPoints = 11;
    f.state.TotalMults = 3;
    auto lines = f.Build(Answers(std::string(n)), {});
    if (n == kWaeRtty) {
      EXPECT_EQ(lines[18], "  Total         2        11      3 ");
      EXPECT_EQ(lines[19], "");
    } else {
      EXPECT_EQ(lines[18], "  Total         2         6      3") << n;
      EXPECT_EQ(lines[19], "  Total QTC     5") << n;
      EXPECT_EQ(lines[20], "");
    }
  }
  // UA3R: the different calls.
  {
    SummaryFixture f{MakeContest(kUa3r, 1, {"20m"}, {"CW"}), {}};
    auto lines = f.Build(Answers(std::string(kUa3r)), {});
    EXPECT_EQ(lines[18], "  Total         0         0      0 ");
    // The count of different calls is the fixed 40 the fixture passes in.
    EXPECT_EQ(lines[20], "Different callsigns: 40");
    EXPECT_EQ(lines[21], "");
    EXPECT_EQ(lines[22], "Claimed Score: 0 points");
  }
}

TEST(Summary, RdaLineOfTheRussianDxContest) {
  struct Case {
    std::string_view contest;
    const char* country;
    bool asks;
  };
  // Only RDXC asks, and only for the countries UA, UA9, R1FJ and R1MV here; when it asks, the RDA
  // line moves Operators down by one.
  const Case cases[] = {{kRdxc, "UA", true},        {kRdxc, "UA9", true},  {kRdxc, "R1FJ", true},
                        {kRdxc, "R1MV", true},      {kRdxc, "DL", false},  {kRdxc, "4K", false},
                        {"Test contest", "UA", false}};
  for (const Case& c : cases) {
    SummaryFixture f{MakeContest(c.contest, 1, {"20m"}, {"CW"}), {}};
    f.station.Country = c.country;
    auto lines = f.Build(Answers(std::string(c.contest)), {});
    EXPECT_EQ(f.asked, c.asks ? 1 : 0) << c.country;
    EXPECT_EQ(lines[5] == "                RDA : OM-01", c.asks) << c.country;
    EXPECT_TRUE(lines[c.asks ? 6 : 5].starts_with("          Operators :")) << c.country;
  }
}

TEST(Summary, CountTableIsSizedFromTheContest) {
  std::vector<std::string> bands = {"160m", "80m", "40m", "20m", "15m", "10m", "6m", "2m"};
  std::vector<std::string> modes = {"CW", "SSB", "FM", "RTTY"};
  TContest contest = MakeContest(kWff, 8, bands, modes);
  TQSOData last = Qso("K1A", "2m", "RTTY", 0, "1", "2", 2);
  last.ExtraPoints = 3;
  last.BonusPoints = 4;
  last.MultString = "RFF-0001";  // a dash separates words
  TQSODataArr log = {last, Qso("K1B", "30m", "CW", 0, "1", "2", 9), Qso("K1C", "20m", "AM", 0, "1", "2", 9),
                     Qso("K1D", "2m", "RTTY", 0, "1", "2", -1)};
  SummaryTable t(contest, log);
  ASSERT_EQ(t.Bands(), 8u);
  ASSERT_EQ(t.Modes(), 4u);
  // Cell takes the mode index, then the band index, so (3, 7) is RTTY on 2m; its 9 points are
  // 2+3+4 from QSO, extra and bonus points.
  const SummaryCell& c = t.Cell(3, 7);
  EXPECT_EQ(c.QSOs, 1);
  EXPECT_EQ(c.Points, 9);
  EXPECT_EQ(c.MultWords, 2);
  int64_t total = 0;
  for (std::size_t m = 0; m < 4; ++m)
    for (std::size_t b = 0; b < 8; ++b) total += t.Cell(m, b).QSOs;
  // 30m and AM are not in the contest's lists, and the -1 contact is deleted, so only one QSO is
  // counted.
  EXPECT_EQ(total, 1) << "other bands and modes, and deleted contacts, are not counted";

  SummaryFixture f{contest, log};
  auto lines = f.Build(Answers(std::string(kWff)), {});
  // 8 bands times 4 modes gives 32 rows of width 34; band names are right-aligned in four
  // characters, so the fifth character is a space.
  EXPECT_EQ(std::count_if(lines.begin(), lines.end(), [](const std::string& l) { return l.size() == 34 && l[4] == ' '; }),
            32);
  EXPECT_NE(std::find(lines.begin(), lines.end(), "  2m RTTY       1         9      2"), lines.end());
}

}  // namespace
}  // namespace quorva
