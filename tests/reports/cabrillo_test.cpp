#include "reports/cabrillo.h"

#include <gtest/gtest.h>

#include <set>

#include "contests/contest_definition.h"
#include "engine/codepoints.h"
#include "engine/contest_names.h"
#include "engine/qtc_traffic.h"
#include "report_fixtures.h"
#include "reports/cabrillo_reader.h"
#include "reports/operator_info.h"
#include "reports/report_save.h"
#include "reports/standard_report.h"

namespace quorva {
namespace {

using testing_fixtures::MakeContest;
using testing_fixtures::Qso;

CabrilloAnswers Answers() {
  CabrilloAnswers a;
  a.Call = "UA9XYZ";
  a.Name = "Ivan Petrov";
  a.Location = "DX";
  a.CatOperator = "SINGLE-OP";
  a.CatTransmitter = "ONE";
  a.CatAssisted = "NON-ASSISTED ";
  a.CatBand = "ALL";
  a.CatPower = "HIGH";
  a.CatMode = "CW";
  a.Club = "Radio Club";
  a.Operators = "UA9XYZ";
  a.Address = {"Lenina 1", "Omsk"};
  a.Soapbox = {"Good fun"};
  a.EMail = "ua9xyz@example.org";
  return a;
}

std::vector<std::string> Build(const TContest& contest, const TQSODataArr& log, const CabrilloAnswers& a,
                               std::string extra = "", int32_t score = 1800, const TQTCList* qtc = nullptr,
                               StartFreqFn startFreq = {}) {
  CabrilloSource src{contest, log, score, std::move(startFreq), qtc};
  CabrilloResult r = BuildCabrillo(src, a, std::move(extra));
  EXPECT_TRUE(r.ok) << r.error;
  return r.lines;
}

std::vector<std::string> Prefixed(const std::vector<std::string>& lines, std::string_view prefix) {
  std::vector<std::string> out;
  for (const std::string& l : lines)
    if (l.starts_with(prefix)) out.push_back(l);
  return out;
}

std::string OnlyQso(const std::vector<std::string>& lines) {
  auto q = Prefixed(lines, "QSO: ");
  EXPECT_EQ(q.size(), 1u);
  return q.empty() ? std::string() : q[0];
}

TEST(Cabrillo, WholeLogOfTheDefaultLayout) {
  TContest contest = MakeContest("Test contest");
  TQSODataArr log = {Qso("DL1ABC", "20m", "CW", 14025600, "15", "14")};
  std::vector<std::string> expected = {
      "START-OF-LOG: 3.0",
      "CONTEST: TEST-CONTEST",
      "CREATED-BY: Quorva v.1.0",
      "CALLSIGN: UA9XYZ",
      "CATEGORY-OPERATOR: SINGLE-OP",
      "CATEGORY-BAND: ALL",
      "CATEGORY-MODE: CW",
      "CATEGORY-POWER: HIGH",
      "CATEGORY-ASSISTED: NON-ASSISTED",
      "CATEGORY-TRANSMITTER: ONE",
      "LOCATION: DX",
      "EMAIL: ua9xyz@example.org",
      "CLAIMED-SCORE: 1800",
      "OPERATORS: UA9XYZ",
      "CLUB: Radio Club",
      "NAME: Ivan Petrov",
      "ADDRESS: Lenina 1",
      "ADDRESS: Omsk",
      "SOAPBOX: Good fun",
      "QSO: 14025 CW 2026-03-07 1407 UA9XYZ        599 15     DL1ABC        599 14",
      "END-OF-LOG:",
  };
  EXPECT_EQ(Build(contest, log, Answers()), expected);
}

// Every header tag of Cabrillo 3.0.
const std::set<std::string> kCabrilloTags = {
    "START-OF-LOG", "END-OF-LOG", "CALLSIGN", "CONTEST", "CATEGORY-ASSISTED", "CATEGORY-BAND",
    "CATEGORY-MODE", "CATEGORY-OPERATOR", "CATEGORY-POWER", "CATEGORY-STATION", "CATEGORY-TIME",
    "CATEGORY-TRANSMITTER", "CATEGORY-OVERLAY", "CERTIFICATE", "CLAIMED-SCORE", "CLUB", "CREATED-BY",
    "EMAIL", "GRID-LOCATOR", "LOCATION", "NAME", "ADDRESS", "ADDRESS-CITY", "ADDRESS-STATE-PROVINCE",
    "ADDRESS-POSTALCODE", "ADDRESS-COUNTRY", "OPERATORS", "OFFTIME", "SOAPBOX", "QSO", "QTC", "X-QSO", "DEBUG"};

std::vector<std::string> FileLines(const std::vector<std::string>& items) {
  std::vector<std::string> out;
  for (const std::string& item : items) {
    std::size_t start = 0;
    for (std::size_t p; (p = item.find("\r\n", start)) != std::string::npos; start = p + 2)
      out.push_back(item.substr(start, p - start));
    out.push_back(item.substr(start));
  }
  return out;
}

TEST(Cabrillo, HeaderUsesCabrillo3Tags) {
  // The Russian committees' own line "CLAIMED QSO TOTAL:" is the one text that
  // is no Cabrillo tag; they ask for it in this form.
  struct Case {
    std::string contest;
    std::string extra;
  };
  const Case cases[] = {
      {"Test contest", ""},
      {std::string(kRusCupCw), "CLAIMED QSO TOTAL: 1\r\nOPERATORS: Petrov, Ivan, Ivanovich, 1970, МС, UA9XYZ, SO"},
  };
  for (const Case& c : cases) {
    TContest contest = MakeContest(c.contest, 6);
    auto lines = FileLines(Build(contest, {Qso("DL1ABC", "20m", "CW", 14025000, "15", "14")}, Answers(), c.extra));
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(lines.front(), "START-OF-LOG: 3.0");
    EXPECT_EQ(lines.back(), "END-OF-LOG:");
    std::map<std::string, int> seen;
    for (const std::string& l : lines) {
      std::size_t colon = l.find(':');
      ASSERT_NE(colon, std::string::npos) << l;
      std::string tag = l.substr(0, colon);
      ASSERT_TRUE(colon + 1 == l.size() || l[colon + 1] == ' ') << l;
      if (tag == "CLAIMED QSO TOTAL") continue;
      EXPECT_TRUE(kCabrilloTags.count(tag)) << "not a Cabrillo 3.0 tag: " << l;
      ++seen[tag];
    }
    for (const char* once : {"CONTEST", "CALLSIGN", "CREATED-BY", "CLAIMED-SCORE", "CATEGORY-OPERATOR", "CATEGORY-BAND",
                             "CATEGORY-MODE", "CATEGORY-POWER", "CATEGORY-ASSISTED", "CATEGORY-TRANSMITTER"})
      EXPECT_EQ(seen[once], 1) << once;
    // No overlay was chosen: the tag is left out rather than written empty.
    EXPECT_EQ(seen["CATEGORY-OVERLAY"], 0);
  }
}

TEST(Cabrillo, HeaderVariants) {
  struct Case {
    const char* what;
    void (*change)(CabrilloAnswers&);
    std::vector<std::string> expectedTail;  // from "CLUB: " on, QSO lines and the end dropped
  };
  const Case cases[] = {
      // Tags without a value are left out, and no value ends in a blank.
      {"one address line", [](CabrilloAnswers& a) { a.Address = {"Omsk  "}; },
       {"CLUB: Radio Club", "NAME: Ivan Petrov", "ADDRESS: Omsk", "SOAPBOX: Good fun"}},
      {"no address, blank soapbox", [](CabrilloAnswers& a) { a.Address = {}; a.Soapbox = {"  "}; },
       {"CLUB: Radio Club", "NAME: Ivan Petrov"}},
      {"empty soapbox, a blank address line",
       [](CabrilloAnswers& a) {
         a.Soapbox = {};
         a.Address = {"Lenina 1", "", "Omsk"};
       },
       {"CLUB: Radio Club", "NAME: Ivan Petrov", "ADDRESS: Lenina 1", "ADDRESS: Omsk"}},
  };
  TContest contest = MakeContest("Test contest");
  for (const Case& c : cases) {
    CabrilloAnswers a = Answers();
    c.change(a);
    auto lines = Build(contest, {}, a);
    auto club = std::find(lines.begin(), lines.end(), "CLUB: Radio Club");
    EXPECT_EQ(std::vector<std::string>(club, lines.end() - 1), c.expectedTail) << c.what;
  }

  CabrilloAnswers blank = Answers();
  blank.Location = "  ";
  blank.EMail = " ";
  auto lines = Build(contest, {}, blank);
  EXPECT_TRUE(Prefixed(lines, "LOCATION").empty());
  EXPECT_TRUE(Prefixed(lines, "EMAIL").empty());
}

// Every contest of the catalogue names itself in a way a robot reads: the
// public contest-name list's name where it has the contest, else the
// catalogue's text without stray characters, the whole name where the text
// is cut or missing; never empty. The contest keeps its stored text.
TEST(Cabrillo, ContestNamesOfTheWholeCatalogue) {
  for (const ContestFields& f : AllContestFields()) {
    TContest contest;
    contest.Name = std::string(f.Name);
    contest.CabrilloName = CpCopy(f.CabrilloName, 1, 15);
    const std::string stored = contest.CabrilloName;
    const std::string name = CabrilloContestName(contest);
    EXPECT_TRUE(test::CabrilloContestName(name)) << f.Name << ": \"" << name << "\"";
    EXPECT_EQ(contest.CabrilloName, stored);
  }
  const std::pair<std::string_view, std::string_view> cases[] = {
      {kWaeCw, "DARC-WAEDC-CW"},        // was WAE-CW
      {kJidx, "JIDX-CW"},               // was JIDX_LFCW; with a stray semicolon
      {kOkOmDx, "OK-OM-DX"},            // was OK/OM contest
      {kCqWwDxCw, "CQ-WW-CW"},          // a published name already
      {kRdxc, "RDXC"},                  // the catalogue's text
      {kUralCup, "URAL-CUP"},           // the catalogue's text as one word
      {kUbaFielddaySsb, "UBA-FIELDDAY-SSB"},      // a cut text gives way to the whole name
      {kIaruFielddayCw, "IARU-REGION-1-FIELDDAY-CW"},
      {kEpcRussia, "EPC-RUSSIA-DX-CONTEST"},
      {kVolgaChamp, "CHEMPIONAT-POVOLZHYA"},      // cut after a first word: completed from the name
      {kCustomVhf, "CUSTOM-VHF"},
      {kRusChampCupCw, "CHEMPIONAT-KUBOK-ROSSII-TELEGRAFOM"},  // none in the catalogue
      {kPolarRadist, "POLYARNYY-RADIST"},         // spelt in Latin letters
  };
  for (const auto& [contest, expected] : cases) {
    const ContestFields* f = FindContestFields(contest);
    ASSERT_NE(f, nullptr) << contest;
    TContest c;
    c.Name = std::string(f->Name);
    c.CabrilloName = CpCopy(f->CabrilloName, 1, 15);
    EXPECT_EQ(CabrilloContestName(c), expected) << contest;
    EXPECT_EQ(Build(c, {}, Answers())[1], "CONTEST: " + std::string(expected));
  }
}

TEST(Cabrillo, ClaimedScoreOfTheCupsIsInHundredths) {
  const std::pair<std::string_view, std::string> cases[] = {
      {kRusCupSsb, "CLAIMED-SCORE: 1234.56"},
      {kRusCupCw, "CLAIMED-SCORE: 1234.56"},
      {kRusCupDigi, "CLAIMED-SCORE: 1234.56"},
      {kRusChampSsb, "CLAIMED-SCORE: 123456"},
  };
  for (auto& [name, line] : cases)
    EXPECT_EQ(Prefixed(Build(MakeContest(name, 6), {}, Answers(), "", 123456), "CLAIMED-SCORE")[0], line) << name;
}

TEST(Cabrillo, ExtraInfoReplacesOperatorsAndDropsTheReports) {
  TQSODataArr log = {Qso("DL1ABC", "20m", "CW", 14025000, "15", "14")};
  // QVJN: the support line instead of OPERATORS, exchanges without reports.
  std::string extra = CabrilloExtraInfo(kQvjn, "ignored");
  EXPECT_EQ(extra, "QVJN: For QVJN support");
  auto lines = Build(MakeContest(kQvjn), log, Answers(), extra);
  EXPECT_EQ(Prefixed(lines, "OPERATORS"), std::vector<std::string>{"OPERATORS: UA9XYZ"});
  EXPECT_EQ(Prefixed(lines, "QVJN: ").size(), 1u);
  EXPECT_EQ(OnlyQso(lines), "QSO: 14025 CW 2026-03-07 1407 UA9XYZ        15         DL1ABC        14");

  // The portal contest and the in-person championship keep the reports.
  for (std::string_view name : {kPortalContest, kOzChR}) {
    ASSERT_TRUE(CabrilloAsksAdditionalInfo(name));
    std::string block = CabrilloExtraInfo(name, "CLAIMED QSO TOTAL: 1\r\nOPERATORS: ");
    auto l = Build(MakeContest(name), log, Answers(), block);
    EXPECT_EQ(OnlyQso(l), "QSO: 14025 CW 2026-03-07 1407 UA9XYZ        599 15     DL1ABC        599 14")
        << name;
    EXPECT_NE(std::find(l.begin(), l.end(), "CLAIMED QSO TOTAL: 1"), l.end());
  }

  // A text of ten characters or fewer is written but leaves the reports in place.
  auto shortExtra = Build(MakeContest("Test contest"), log, Answers(), "RDA: MO-15");
  EXPECT_NE(std::find(shortExtra.begin(), shortExtra.end(), "RDA: MO-15"), shortExtra.end());
  EXPECT_NE(OnlyQso(shortExtra).find("599 15"), std::string::npos);

  // QK3VT Cup: the block goes into the header, the QSO lines keep reports (layout 8).
  auto qk = Build(MakeContest(kQk3vtCup, 8), log, Answers(), "CLAIMED QSO TOTAL: 1\r\nOPERATORS: ");
  EXPECT_NE(OnlyQso(qk).find("599 15      "), std::string::npos);

  EXPECT_FALSE(CabrilloAsksAdditionalInfo("Test contest"));
  EXPECT_EQ(CabrilloExtraInfo("Test contest", "block"), "");
  for (std::string_view name :
       {kRusCupCw, kRusCupSsb, kRusCupDigi, kRusChampCw, kRusChampSsb, kAsiaChamp, kRusYouth, kQk3vtCup})
    EXPECT_EQ(CabrilloExtraInfo(name, "block"), "block") << name;
}

// One column of a QSO line: the gap before it, its width, left or right
// alignment, and the text it must hold.
struct Col {
  std::string gap;
  std::size_t width;
  bool left;
  std::string text;
};

// The line is the columns laid out in full, ended at its last field.
void CheckColumns(const std::string& line, const std::vector<Col>& cols, const std::string& what) {
  std::string expected;
  for (const Col& c : cols) {
    const std::size_t n = CpLength(c.text);
    const std::string pad(std::max(c.width, n) - n, ' ');
    expected += c.gap + (c.left ? c.text + pad : pad + c.text);
  }
  EXPECT_EQ(line, TrimRight(expected)) << what;
}

std::vector<Col> Head(const std::string& freq, const std::string& mode, const std::string& own) {
  return {{"QSO:", 0, true, ""},  {" ", 5, false, freq}, {" ", 2, false, mode},
          {" ", 10, false, "2026-03-07"}, {" ", 4, false, "1407"}, {" ", 13, true, own}};
}

std::vector<Col> Concat(std::vector<Col> a, const std::vector<Col>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

TEST(Cabrillo, EveryLayoutColumnByColumn) {
  // Each contact fills its columns as far as the record's capacities allow;
  // the own call fills its thirteen characters.
  const std::string own = "UA9XYZ/QRP123";
  const std::string call = "DL1ABCDE/QRP";  // twelve, the record's capacity
  struct Case {
    std::string what;
    TContest contest;
    TQSOData q;
    std::vector<Col> cols;
  };
  std::vector<Case> cases;
  {
    TQSOData q = Qso(call, "10m", "SSB", 28025000, "ABCDEF", "FEDCBA");
    q.QSOId = "7_60123456";
    cases.push_back({"layout 1", MakeContest("Test contest", 1), q,
                     Concat(Head("28025", "PH", own), {{" ", 10, true, "599 ABCDEF"}, {" ", 13, true, call},
                                                       {" ", 10, true, "599 FEDCBA"}, {" ", 1, true, "7"}})});
  }
  cases.push_back({"layout 2", MakeContest(kCqVhf, 2), Qso(call, "2m", "FM", 144300000, "KO85AB", "JO31CD"),
                   Concat(Head("144", "FM", own), {{"     ", 6, true, "KO85AB"}, {" ", 13, true, call},
                                                      {"     ", 6, true, "JO31CD"}})});
  {
    TQSOData q = Qso(call, "40m", "CW", 7025000, "1234EU-123", "4321AS-321");
    q.RSTSent = "599";
    q.RSTRcvd = "579";
    cases.push_back({"layout 5", MakeContest(kIota, 5), q,
                     Concat(Head("7025", "CW", own), {{" ", 3, true, "599"}, {" ", 4, false, "1234"},
                                                     {" ", 6, true, "EU-123"}, {" ", 13, true, call},
                                                     {" ", 3, true, "579"}, {" ", 4, false, "4321"},
                                                     {" ", 6, true, "AS-321"}, {" ", 1, true, " "}})});
  }
  cases.push_back({"layout 6", MakeContest(kRusCupCw, 6), Qso(call, "80m", "CW", 3512000, "MOSCOW15", "ABCD1234"),
                   Concat(Head("3512", "CW", own), {{" ", 4, true, "MOSC"}, {" ", 5, true, "OW15"},
                                                    {" ", 13, true, call}, {" ", 4, true, "ABCD"},
                                                    {" ", 5, true, "1234"}, {" ", 1, true, " "}})});
  cases.push_back({"layout 7", MakeContest(kRusChampCw, 7), Qso(call, "160m", "CW", 1830000, "A1234", "B4321"),
                   Concat(Head("1830", "CW", own), {{" ", 3, false, "A"}, {" ", 6, false, "1234"},
                                                    {" ", 13, true, call}, {" ", 3, false, "B"},
                                                    {" ", 6, false, "4321"}, {" ", 1, true, " "}})});
  cases.push_back({"layout 8", MakeContest(kWff, 8), Qso(call, "20m", "SSB", 14250000, "RFF-0123", "UFF-0456"),
                   Concat(Head("14250", "PH", own), {{" ", 12, true, "599 RFF-0123"}, {" ", 13, true, call},
                                                     {" ", 12, true, "599 UFF-0456"}, {" ", 1, true, " "}})});
  cases.push_back({"layout 9", MakeContest(kEpcRussia, 9), Qso(call, "20m", "BPSK", 14070000, "RU-123456", "UA-654321"),
                   Concat(Head("14070", "DG", own), {{" ", 13, true, "599 RU-123456"}, {" ", 13, true, call},
                                                     {" ", 13, true, "599 UA-654321"}, {" ", 1, true, " "}})});
  for (const Case& c : cases) {
    CabrilloAnswers a = Answers();
    a.Call = own;
    a.CatOperator = "MULTI-OP";
    a.CatTransmitter = "TWO";
    CheckColumns(OnlyQso(Build(c.contest, {c.q}, a)), c.cols, c.what);
  }
}

TEST(Cabrillo, ShortValuesAreAlignedAndLongOnesNeverCut) {
  // Short values: every column padded to its width.
  CheckColumns(OnlyQso(Build(MakeContest("Test contest"), {Qso("K1A", "80m", "CW", 3500000, "1", "2")}, Answers())),
               Concat(Head("3500", "CW", "UA9XYZ"), {{" ", 10, true, "599 1     "}, {" ", 13, true, "K1A"},
                                                      {" ", 10, true, "599 2     "}, {" ", 1, true, " "}}),
               "short layout 1");
  // Values as long as the record holds push the later columns right.
  TQSOData q = Qso("DL1ABCDE/QRP", "20m", "CW", 14025000, "123456789012", "ABCDEFGHIJKL");
  q.RSTSent = "5995995995";
  q.RSTRcvd = "5795795795";
  for (uint8_t layout : {1, 2, 5, 6, 7, 8, 9}) {
    std::string line = OnlyQso(Build(MakeContest("Test contest", layout), {q}, Answers()));
    if (layout == 5) {
      EXPECT_NE(line.find("5995995995"), std::string::npos);
      continue;
    }
    if (layout == 6) {
      EXPECT_NE(line.find("12345678 9012"), std::string::npos) << line;
      EXPECT_NE(line.find("ABCDEFGH IJKL"), std::string::npos) << line;
      continue;
    }
    if (layout == 7) {
      EXPECT_NE(line.find("  1   2345 DL1ABCDE/QRP  "), std::string::npos) << line;
      continue;
    }
    EXPECT_NE(line.find("123456789012 DL1ABCDE/QRP"), std::string::npos) << "layout " << int(layout) << ": " << line;
    EXPECT_NE(line.find("ABCDEFGHIJKL"), std::string::npos) << line;
  }
}

TEST(Cabrillo, FrequencyColumn) {
  auto start = [](const std::string& band) -> int32_t { return band == "40m" ? 7000000 : -1; };
  struct Case {
    uint8_t layout;
    TQSOData q;
    std::string freq;
  };
  const Case cases[] = {
      {1, Qso("K1A", "6m", "SSB", 50150000, "1", "2"), "   50"},
      {1, Qso("K1A", "10m", "SSB", 30000000, "1", "2"), "30000"},
      {1, Qso("K1A", "10m", "SSB", 30000999, "1", "2"), "28000"},  // above 30 MHz by a fraction
      {1, Qso("K1A", "30m", "SSB", 30001000, "1", "2"), "  30m"},  // no designator: the band as it stands
      // Above 30 MHz every layout writes the band designator, also without a
      // frequency when the band is one (the contest's "2" is the plan's "2m").
      {2, Qso("K1A", "6m", "SSB", 50150000, "1", "2"), "   50"},
      {2, Qso("K1A", "6", "SSB", 0, "1", "2"), "   50"},
      {2, Qso("K1A", "2", "CW", 0, "1", "2"), "  144"},
      {8, Qso("K1A", "23cm", "CW", 1296100000, "1", "2"), " 1.2G"},
      {1, Qso("K1A", "40m", "CW", 0, "1", "2"), " 7000"},
      {1, Qso("K1A", "17m", "CW", 0, "1", "2"), "    0"},
      {6, Qso("K1A", "2m", "FM", 144300000, "1", "2"), "  144"},
  };
  for (const Case& c : cases) {
    TQSODataArr log = {c.q};
    const TQSODataArr before = log;
    std::string line = OnlyQso(Build(MakeContest("Test contest", c.layout), log, Answers(), "", 0, nullptr, start));
    EXPECT_EQ(line.substr(5, c.freq.size()), c.freq) << line;
    EXPECT_EQ(log, before) << "building a report never changes the log";
  }
}

TEST(Cabrillo, ContestSpecificColumns) {
  // CQ/RJ WW RTTY: a numeric exchange is followed by DX, dashes become blanks.
  std::string l = OnlyQso(Build(MakeContest(kCqRjRtty), {Qso("K1A", "20m", "RTTY", 14085000, "15", "05-MA")}, Answers()));
  EXPECT_NE(l.find(" RY "), std::string::npos);
  EXPECT_TRUE(l.ends_with("UA9XYZ        599 15 DX  K1A           599 05 MA")) << l;

  // Transmitter column: station ID for MULTI-OP with TWO, else blank, "0" for CQMM.
  struct Tx {
    std::string_view contest;
    const char* op;
    const char* tx;
    const char* last;
  };
  const Tx txs[] = {{"Test contest", "MULTI-OP", "TWO", "1"},
                    {"Test contest", "MULTI-OP-2", "TWO", " "},
                    {"Test contest", "MULTI-OP", "ONE", " "},
                    {kCqmm, "SINGLE-OP", "ONE", "0"},
                    {kCqmm, "MULTI-OP", "TWO", "1"}};
  for (const Tx& t : txs) {
    CabrilloAnswers a = Answers();
    a.CatOperator = t.op;
    a.CatTransmitter = t.tx;
    std::string line = OnlyQso(Build(MakeContest(t.contest), {Qso("K1A", "20m", "CW", 14025000, "1", "2")}, a));
    EXPECT_TRUE(line.ends_with(TrimRight(std::string("K1A           599 2      ") + t.last)))
        << t.contest << " " << t.op << " " << t.tx << ": [" << line << "]";
  }
  TQSOData noId = Qso("K1A", "20m", "CW", 14025000, "1", "2");
  noId.QSOId = "60123456";
  CabrilloAnswers m2 = Answers();
  m2.CatOperator = "MULTI-OP";
  m2.CatTransmitter = "TWO";
  EXPECT_TRUE(OnlyQso(Build(MakeContest("Test contest"), {noId}, m2)).ends_with("K1A           599 2"));

  // IOTA-style layout: references and numbers; an exchange without a number
  // leaves the number column empty, as received.
  struct Iota {
    std::string_view contest;
    std::string rcvd;
    std::string number, ref;
  };
  const Iota iotas[] = {{kIota, "001", "0001", ""},         {kRsgb160, "001", "0001", "--"},
                        {kIota, "EU", "", "EU-"}, {kIota, "EU005", "0005", "EU-005"}, {kIota, "15 EU-5", "0015", "EU-005"},
                        {kRsgb160, "023 LN", "0023", "LN"}, {kIota, "", "", ""}};
  for (const Iota& c : iotas) {
    std::string line = OnlyQso(Build(MakeContest(c.contest, 5), {Qso("G4ABC", "160m", "CW", 1830000, "001", c.rcvd)}, Answers()));
    std::string tail = "G4ABC         599 " + std::string(4 - c.number.size(), ' ') + c.number + " " + c.ref;
    EXPECT_TRUE(line.ends_with(TrimRight(tail))) << c.rcvd << ": [" << line << "]";
    EXPECT_EQ(line.find(" -0"), std::string::npos) << line;
  }

  // Layout 7: a short exchange leaves the number column empty.
  EXPECT_NE(OnlyQso(Build(MakeContest(kRusChampCw, 7), {Qso("K1A", "20m", "CW", 14025000, "1", "R")}, Answers()))
                .find("  1        K1A             R"),
            std::string::npos);
}

TEST(Cabrillo, LayoutsWithoutQsoLinesAndDeletedContacts) {
  TQSOData deleted = Qso("TEAMDEL", "20m", "CW", 14025000, "1", "2", -1);
  TQSODataArr log = {Qso("K1A", "20m", "CW", 14025000, "1", "2"), deleted};
  for (uint8_t layout : {0, 3, 4, 10, 255}) {
    auto lines = Build(MakeContest("Test contest", layout), log, Answers());
    EXPECT_TRUE(Prefixed(lines, "QSO:").empty()) << int(layout);
    EXPECT_EQ(lines.back(), "END-OF-LOG:");
  }
  for (uint8_t layout : {1, 2, 5, 6, 7, 8, 9}) {
    auto lines = Build(MakeContest("Test contest", layout), log, Answers());
    ASSERT_EQ(Prefixed(lines, "QSO:").size(), 1u) << "a team-deleted contact is not submitted, layout " << int(layout);
    EXPECT_EQ(lines.back(), "END-OF-LOG:");
  }
}

TEST(Cabrillo, NulCharactersLeaveTheLine) {
  TQSOData q = Qso(std::string("K1\0A", 4), "20m", "CW", 14025000, "1", "2");
  EXPECT_NE(OnlyQso(Build(MakeContest("Test contest"), {q}, Answers())).find(" K1A "), std::string::npos);
  // The layout without reports too: a NUL would corrupt the submitted file.
  std::string line2 = OnlyQso(Build(MakeContest("Test contest", 2), {q}, Answers()));
  EXPECT_EQ(line2.find('\0'), std::string::npos);
  EXPECT_NE(line2.find(" K1A "), std::string::npos);
}

TEST(Cabrillo, QtcLinesOfTheWaeContests) {
  TQTCList qtc = {{"DL1ABC", "K1AR", "3/2", "07.03.2026|14:35:12", " 20m ", "1402|UA9XYZ|00123\r\n1405|R3A|00124\r\n"},
                  {"DL1ABC", "W2XYZ", "1/1", "2026-03-08|9:05:00", "14025", "0901|RK3A|00007\r\n"}};
  TQSODataArr log = {Qso("K1AR", "20m", "CW", 14025000, "599 001", "599 014")};
  struct Case {
    std::string_view contest;
    std::string mode;
  };
  for (const Case& c : {Case{kWaeCw, "CW"}, Case{kWaeSsb, "PH"}, Case{kWaeRtty, "RY"}}) {
    auto lines = Build(MakeContest(c.contest), log, Answers(), "", 0, &qtc);
    std::vector<std::string> expected = {
        "QTC: 14000 " + c.mode + " 2026-03-07 1435 DL1ABC        3/2        K1AR          1402 UA9XYZ        00123",
        "QTC: 14000 " + c.mode + " 2026-03-07 1435 DL1ABC        3/2        K1AR          1405 R3A           00124",
        "QTC: 14025 " + c.mode + " 2026-03-08 0905 DL1ABC        1/1        W2XYZ         0901 RK3A          00007",
    };
    EXPECT_EQ(Prefixed(lines, "QTC: "), expected) << c.contest;
    EXPECT_EQ(lines.back(), "END-OF-LOG:");
  }
  // Only the WAE contests write QTC lines; an empty log still gets them.
  EXPECT_TRUE(Prefixed(Build(MakeContest("Test contest"), log, Answers(), "", 0, &qtc), "QTC:").empty());
  EXPECT_EQ(Prefixed(Build(MakeContest(kWaeCw), {}, Answers(), "", 0, &qtc), "QTC:").size(), 3u);

  // A group whose date cannot be read ends the generation without output.
  TQTCList bad = {{"DL1ABC", "K1AR", "3/2", "someday|14:35:12", "20m", "1402|UA9XYZ|00123\r\n"}};
  TContest wae = MakeContest(kWaeCw);
  CabrilloSource src{wae, log, 0, {}, &bad};
  CabrilloResult r = BuildCabrillo(src, Answers(), "");
  EXPECT_FALSE(r.ok);
  EXPECT_TRUE(r.lines.empty());
  EXPECT_NE(r.error.find("someday"), std::string::npos);
}

TEST(Cabrillo, QtcLinesOfAGroupAsTheQtcFileKeepsIt) {
  // What the QTC window writes is what the writer reads: the date and time
  // texts and the frequency as the window leaves them.
  const std::string file = FormatQTCGroup({"DL1ABC", "4/2", FormatQTCDate(EncodeDateTime(2026, 8, 9)) + "|" +
                                                               FormatQTCTime(EncodeDateTime(2026, 8, 9, 14, 35, 12)),
                                           " 14025", {"1402|UA9XYZ|123", "1405|R3A|00124"}});
  const QTCTraffic t = ParseQTCFile(file, {false, false, "K1AR"});
  auto lines = Build(MakeContest(kWaeCw), {}, Answers(), "", 0, &t.QTCList);
  EXPECT_EQ(Prefixed(lines, "QTC: "),
            (std::vector<std::string>{
                "QTC: 14025 CW 2026-08-09 1435 DL1ABC        4/2        K1AR          1402 UA9XYZ         123",
                "QTC: 14025 CW 2026-08-09 1435 DL1ABC        4/2        K1AR          1405 R3A           00124"}));
}

TEST(Cabrillo, DesignatorModeAndKilohertzTables) {
  const std::pair<const char*, const char*> bands[] = {
      {"160", "1800"}, {"160m", "1800"}, {"80", "3500"},   {"80m", "3500"},  {"40", "7000"},  {"40m", "7000"},
      {"20", "14000"}, {"20m", "14000"}, {"15", "21000"},  {"15m", "21000"}, {"10", "28000"}, {"10m", "28000"},
      {"6", "50"},     {"6m", "50"},     {"50", "50"},     {"2", "144"},     {"2m", "144"},   {"144", "144"},
      {"222", "222"},  {"1.25m", "222"}, {"432", "432"},   {"70cm", "432"},  {"902", "902"},  {"35cm", "902"},
      {"1260", "1.2G"}, {"23cm", "1.2G"}, {"4m", "70"},    {"13cm", "2.3G"}, {"3cm", "10G"},
      {"30m", "30m"},  {"20M", "20M"},   {"", ""}};
  for (auto& [band, freq] : bands) EXPECT_EQ(BandToCabrilloFreq(band), freq) << band;
  // Cabrillo 3.0 has five modes: the PSK variants and every other data mode are DG.
  const std::pair<const char*, const char*> modes[] = {
      {"SSB", "PH"},  {"CW", "CW"},   {"FM", "FM"},    {"RTTY", "RY"},  {"DIGI", "DG"},   {"PSK", "DG"},  {"BPSK", "DG"},
      {"QPSK", "DG"}, {"PSK31", "DG"}, {"PSK63", "DG"}, {"PSK6", "DG"}, {"PSK125", "DG"}, {"AMTOR", "DG"}, {"SSTV", "DG"},
      {"AM", "PH"},   {"ssb", "PH"}};
  for (auto& [mode, cab] : modes) EXPECT_EQ(ModeToCabrillo(mode), cab) << mode;
  EXPECT_EQ(FreqToKHzText(14025600), "14025");
  EXPECT_EQ(FreqToKHzText(14025999.9), "14025");
  EXPECT_EQ(FreqToKHzText(-1), "0");
  EXPECT_EQ(FreqToKHzText(0), "0");
  EXPECT_EQ(FreqToKHzText(10368100000.0), "10368100");
}

TEST(Cabrillo, DialogLists) {
  EXPECT_EQ(CabrilloLocations().size(), 81u);
  EXPECT_EQ(CabrilloLocations().front(), "DX");
  EXPECT_EQ(CabrilloLocations().back(), "WY");
  EXPECT_EQ(CabrilloBandItems("Test contest").size(), 9u);
  EXPECT_EQ(CabrilloBandItems(kRusChampSsb).back(), "20M-15M-10M");
  EXPECT_EQ(CabrilloOverlayItems("Test contest").size(), 5u);
  EXPECT_EQ(CabrilloOverlayItems(kRusCupCw).back(), "POLAR");
  EXPECT_EQ(CabrilloOverlayItems(kRusCupDigi).size(), 5u);
  EXPECT_EQ(CabrilloAssistedItems().back(), "NON-ASSISTED ");

  TStationCFG st;
  st.Call = "UA9XYZ";
  st.CatOperator = "SINGLE-OP";
  st.CatBand = "ALL";
  st.CatMode = "CW";
  st.CatPower = "LOW";
  CabrilloAnswers a = CabrilloAnswersFromStation(st);
  EXPECT_EQ(a.Call, "UA9XYZ");
  EXPECT_EQ(a.CatOperator, "SINGLE-OP");
  EXPECT_EQ(a.CatBand, "ALL");
  EXPECT_EQ(a.CatMode, "CW");
  EXPECT_EQ(a.CatPower, "LOW");
}

// The reader beside these tests refuses what a contest robot refuses; a log
// it passes is not made of lines it lets through by mistake.
TEST(CabrilloReader, RefusesWhatARobotRefuses) {
  const std::vector<std::string> good = {"START-OF-LOG: 3.0",
                                         "CONTEST: CQ-WW-CW",
                                         "CALLSIGN: UA9XYZ",
                                         "CATEGORY-MODE: DIGI",
                                         "OPERATORS: UA9XYZ",
                                         "QSO: 14025 CW 2026-03-07 1407 UA9XYZ        599 15     DL1ABC        599 14",
                                         "END-OF-LOG:"};
  EXPECT_EQ(test::CabrilloProblems(good, 10), std::vector<std::string>{});
  EXPECT_EQ(test::CabrilloFileProblems(EncodeReport(good), 10), std::vector<std::string>{});
  struct Case {
    const char* what;
    std::size_t line;
    std::string text;
  };
  const Case cases[] = {
      {"a PSK designator", 5, "QSO: 14070 PM 2026-03-07 1407 UA9XYZ        599 15     DL1ABC        599 14"},
      {"a blank ends a QSO line", 5, "QSO: 14025 CW 2026-03-07 1407 UA9XYZ        599 15     DL1ABC        599 14  "},
      {"an empty tag", 4, "OPERATORS: "},
      {"an empty tag without its blank", 4, "OPERATORS:"},
      {"a contest name with blanks", 1, "CONTEST: EPC RUSSIA DX CONTEST"},
      {"a contest name with a slash", 1, "CONTEST: OK/OM"},
      {"a category mode outside the format", 3, "CATEGORY-MODE: PSK"},
      {"another first line", 0, "START-OF-LOG: 2.0"},
  };
  for (const Case& c : cases) {
    std::vector<std::string> bad = good;
    bad[c.line] = c.text;
    EXPECT_NE(test::CabrilloProblems(bad, 10), std::vector<std::string>{}) << c.what;
    EXPECT_NE(test::CabrilloFileProblems(EncodeReport(bad), 10), std::vector<std::string>{}) << c.what;
  }
  // The file's first bytes are START-OF-LOG, and every line ends in CR LF.
  const std::string bytes = EncodeReport(good);
  EXPECT_NE(test::CabrilloFileProblems("\r\n" + bytes, 10), std::vector<std::string>{});
  EXPECT_NE(test::CabrilloFileProblems("\xEF\xBB\xBF" + bytes, 10), std::vector<std::string>{});
  EXPECT_NE(test::CabrilloFileProblems(bytes.substr(0, bytes.size() - 2), 10), std::vector<std::string>{});
  // A block item holding CR LF is read line by line: its empty tag is seen.
  std::vector<std::string> block = good;
  block[4] = "CLAIMED QSO TOTAL: 1\r\nOPERATORS: ";
  EXPECT_NE(test::CabrilloProblems(block, 10, {"CLAIMED QSO TOTAL"}), std::vector<std::string>{});
}

// The frequency of a test contact on a band: kHz on HF, none above 30 MHz
// (the band's designator stands in), a satellite's uplink on 70 cm.
double TestFrequency(const std::string& band) {
  static const std::pair<std::string_view, double> kKHz[] = {
      {"160m", 1830}, {"80m", 3530},  {"40m", 7030},  {"30m", 10110}, {"20m", 14030},
      {"17m", 18080}, {"15m", 21030}, {"12m", 24900}, {"10m", 28030}, {"SAT", 435300}};
  for (const auto& [b, khz] : kKHz)
    if (band == b) return khz * 1000;
  return 0;
}

// The Cabrillo log of every contest of the catalogue, with a contact in each
// of its modes and one on each of its bands, passes the reader: the format's
// modes and band designators, one-word contest names, no empty tag, no blank
// at a line's end, START-OF-LOG first in the saved file.
TEST(Cabrillo, EveryCatalogueContestPassesTheReader) {
  TOperatorInfo op;
  op.Name = "Ivan";
  op.LastName = "Petrov";
  op.Call = "UA9XYZ";
  std::size_t checked = 0;
  for (const ContestFields& f : AllContestFields()) {
    SCOPED_TRACE(std::string(f.Name));
    TContest contest;
    contest.Name = std::string(f.Name);
    contest.CabrilloName = CpCopy(f.CabrilloName, 1, 15);
    contest.CabrilloFormat = f.CabrilloFormat;
    contest.Modes = SplitWords(f.Modes);
    contest.Bands = ExpandBands(f.Bands);
    contest.UseWAE = f.UseWAE;
    if (contest.Modes.empty() || contest.Bands.empty()) continue;  // filled in by the selection
    const uint8_t layout = contest.CabrilloFormat;
    const std::string sent = layout == 5 ? "001 EU005" : "A1234";
    const std::string rcvd = layout == 5 ? "002 AS007" : "B4321";
    TQSODataArr log;
    for (const std::string& mode : contest.Modes)
      log.push_back(Qso("DL1ABC", contest.Bands[0], mode, TestFrequency(contest.Bands[0]), sent, rcvd));
    for (const std::string& band : contest.Bands)
      log.push_back(Qso("DL2ABC", band, contest.Modes[0], TestFrequency(band), sent, rcvd));
    const std::string extra = CabrilloExtraInfo(contest.Name, BuildAdditionalInfo({op}, log));
    CabrilloAnswers a = Answers();
    a.CatMode = "MIXED";
    const std::vector<std::string> lines = Build(contest, log, a, extra);
    // Words after "QSO:" of each layout; the committees' block drops the
    // reports where the contest's lines carry none.
    const bool noReports = CpLength(extra) > 10 && contest.Name != kQk3vtCup &&
                           !(layout == 1 && (contest.Name == kPortalContest || contest.Name == kOzChR));
    std::size_t words = layout == 2 ? 8 : layout == 5 ? 12 : 10;
    if (noReports && (layout == 1 || layout == 8 || layout == 9)) words = 8;
    const std::vector<std::string> ownTags = {"CLAIMED QSO TOTAL", "QVJN"};
    EXPECT_EQ(test::CabrilloProblems(lines, words, ownTags), std::vector<std::string>{});
    EXPECT_EQ(test::CabrilloFileProblems(EncodeReport(lines), words, ownTags), std::vector<std::string>{});
    const bool writesQso = layout == 1 || layout == 2 || (layout >= 5 && layout <= 9);
    EXPECT_EQ(Prefixed(lines, "QSO: ").size(), writesQso ? log.size() : 0u);
    ++checked;
  }
  EXPECT_GT(checked, 140u);
}

// PSK contacts: DG in the Cabrillo lines, the DIGI category where the contest
// is held in the digital modes alone; the listing keeps the stored mode.
TEST(Cabrillo, PskContactsAreDigitalInCabrilloOnly) {
  struct Case {
    std::string_view contest;
    std::vector<std::string> modes;
    std::string qsoMode, category;
  };
  const Case cases[] = {
      {kEpcRussia, {"BPSK", "QPSK"}, "QPSK", "DIGI"},
      {kAnatolianPsk, {"PSK"}, "PSK", "DIGI"},
      {kRusCupDigi, {"RTTY", "PSK63"}, "PSK6", "DIGI"},  // the record holds four characters
      {"RTTY contest", {"RTTY"}, "RTTY", "RTTY"},
      {kKdrWeek, {"CW", "SSB", "PSK"}, "PSK", "MIXED"},  // not all digital: the dialog's answer
  };
  for (const Case& c : cases) {
    TContest contest = MakeContest(c.contest, 1, {"20m"}, c.modes);
    TQSODataArr log = {Qso("DL1ABC", "20m", c.qsoMode, 14070000, "15", "14")};
    CabrilloAnswers a = Answers();
    a.CatMode = "MIXED";
    const auto lines = Build(contest, log, a);
    EXPECT_EQ(Prefixed(lines, "CATEGORY-MODE"), std::vector<std::string>{"CATEGORY-MODE: " + c.category}) << c.contest;
    EXPECT_EQ(OnlyQso(lines).substr(11, 2), c.qsoMode == "RTTY" ? "RY" : "DG") << c.contest;
    EXPECT_EQ(test::CabrilloProblems(lines, 10), std::vector<std::string>{}) << c.contest;
    // The listing and the log keep the mode as stored.
    EXPECT_EQ(log[0].Mode, c.qsoMode);
    bool listed = false;
    for (const std::string& l : BuildQSOReport(contest, StandardReportAnswers{}, log))
      listed = listed || l.find(" " + c.qsoMode + " ") != std::string::npos;
    EXPECT_TRUE(listed) << c.contest;
  }
}

// The Russian contests' block: the operators typed in the dialog stay, the
// block's lines come after them, and an empty OPERATORS line is never written.
TEST(Cabrillo, OperatorsOfTheRussianContestsKeepTheTypedAnswer) {
  TQSODataArr log = {Qso("DL1ABC", "20m", "CW", 14025000, "A1234", "B4321")};
  TOperatorInfo op;
  op.Name = "Ivan";
  op.LastName = "Petrov";
  op.Call = "UA9XYZ";
  struct Case {
    std::string typed;
    TOperatorInfoArr ops;
    std::vector<std::string> operators;
  };
  const Case cases[] = {
      {"UA9XYZ RA9ABC", {}, {"OPERATORS: UA9XYZ RA9ABC"}},
      {"UA9XYZ RA9ABC", {TOperatorInfo{}}, {"OPERATORS: UA9XYZ RA9ABC"}},  // an operator without a name
      {"UA9XYZ", {op}, {"OPERATORS: UA9XYZ", "OPERATORS: Petrov, Ivan, , , , UA9XYZ,"}},
      {"  ", {}, {}},
  };
  for (std::string_view name : {kRusCupCw, kRusChampSsb, kQk3vtCup}) {
    for (const Case& c : cases) {
      CabrilloAnswers a = Answers();
      a.Operators = c.typed;
      const auto lines = FileLines(Build(MakeContest(name, 6), log, a,
                                         CabrilloExtraInfo(name, BuildAdditionalInfo(c.ops, log))));
      EXPECT_EQ(Prefixed(lines, "OPERATORS"), c.operators) << name << " [" << c.typed << "]";
      EXPECT_EQ(Prefixed(lines, "CLAIMED QSO TOTAL"), std::vector<std::string>{"CLAIMED QSO TOTAL: 1"});
      EXPECT_EQ(test::CabrilloProblems(lines, 10, {"CLAIMED QSO TOTAL"}), std::vector<std::string>{})
          << name << " [" << c.typed << "]";
    }
  }
}

TEST(Cabrillo, SatelliteContactsHaveTheirFrequencysDesignator) {
  const std::pair<double, std::string> cases[] = {
      {435300000, "  432"}, {145900000, "  144"}, {2401000000.0, " 2.3G"}, {29400000, "29400"}};
  for (const auto& [hz, freq] : cases) {
    const std::string line = OnlyQso(Build(MakeContest(kCqM), {Qso("DL1ABC", "SAT", "CW", hz, "1", "2")}, Answers()));
    EXPECT_EQ(line.substr(5, 5), freq) << line;
  }
  EXPECT_EQ(CabrilloDesignatorOfFreq(1296200000), "1.2G");
  EXPECT_EQ(CabrilloDesignatorOfFreq(160000000), "");
}

TEST(Cabrillo, CategoryTextForTheSummarySheet) {
  CabrilloAnswers a = Answers();
  a.CatOverlay = "";
  EXPECT_EQ(CabrilloCategoryText(MakeContest("Test contest"), a), "SINGLE-OP NON-ASSISTED ALL HIGH CW ONE");
  EXPECT_EQ(CabrilloCategoryText(MakeContest(kEpcRussia, 9, {}, {"BPSK", "QPSK"}), a),
            "SINGLE-OP NON-ASSISTED ALL HIGH DIGI ONE");
  EXPECT_EQ(CabrilloCategoryText(MakeContest("Test contest"), CabrilloAnswers{}), "");
}

}  // namespace
}  // namespace quorva
