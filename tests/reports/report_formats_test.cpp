// Whole logs scored through the catalogue and the commit road, saved as
// Cabrillo and ADIF files the way the program saves them, and read back by
// checkers written from the public formats.
#include <gtest/gtest.h>

#include "contests/logging_fixture.h"
#include "contests/exchange_to_send.h"
#include "engine/adif.h"
#include "engine/adif_reader.h"
#include "engine/claimed_score.h"
#include "engine/contest_names.h"
#include "engine/qtc_traffic.h"
#include "reports/cabrillo.h"
#include "reports/cabrillo_reader.h"
#include "reports/report_save.h"
#include "reports/score_report.h"

namespace quorva {
namespace {

// Tests start a contest, save contacts into log through the logging session, then write the log to
// Cabrillo and ADIF files in dir_ and read the bytes back.
class ReportFormats : public test::LoggingSession {
 protected:
  // The Cabrillo file as saved, split into its lines.
  std::vector<std::string> SavedCabrillo(const TQTCList* qtcs = nullptr) {
    // The score is computed from the session at each call, so a later change to the scoring state
    // shows up in CLAIMED-SCORE.
    CabrilloSource src{*session.CurrentContest, log, CalcScore(Ctx()), {}, qtcs};
    CabrilloAnswers a = CabrilloAnswersFromStation(session.StationCFG);
    // Categories are fixed and the operators line is the station's own call, so every header the
    // reader needs is filled.
    a.CatOperator = "SINGLE-OP";
    a.CatBand = "ALL";
    a.CatMode = "MIXED";
    a.CatPower = "LOW";
    a.CatTransmitter = "ONE";
    a.Operators = a.Call;
    const CabrilloResult r = BuildCabrillo(src, a, {});
    EXPECT_TRUE(r.ok) << r.error;
    const std::string path = JoinPath(dir_, "log.cbr");
    EXPECT_TRUE(SaveReport(path, r.lines).ok);
    std::string bytes;
    EXPECT_TRUE(ReadWholeFile(path, bytes));
    std::vector<std::string> lines;
    std::size_t start = 0;
    // Lines are split on CR LF only; text after the last CR LF is kept as a final line.
    for (std::size_t p; (p = bytes.find("\r\n", start)) != std::string::npos; start = p + 2)
      lines.push_back(bytes.substr(start, p - start));
    if (start < bytes.size()) lines.push_back(bytes.substr(start));
    return lines;
  }
  // The ADIF file as exported, checked; its records.
  std::vector<test::AdifFields> CheckedAdif() {
    const std::string path = JoinPath(dir_, "log.adi");
    EXPECT_TRUE(ExportADIF(path, log));
    std::string bytes;
    EXPECT_TRUE(ReadWholeFile(path, bytes));
    // An ADIF file with problems fails here and prints its bytes; its records are still returned
    // when they parse.
    EXPECT_EQ(test::AdifProblems(bytes), std::vector<std::string>{}) << bytes;
    const auto f = test::ReadAdif(bytes);
    return f ? f->records : std::vector<test::AdifFields>{};
  }
  // Keeps the lines that start with the tag, in file order.
  static std::vector<std::string> Tagged(const std::vector<std::string>& lines, std::string_view tag) {
    std::vector<std::string> out;
    for (const std::string& l : lines)
      if (l.starts_with(tag)) out.push_back(l);
    return out;
  }
};

TEST_F(ReportFormats, CqWwVhfLogKeepsToCabrilloAndAdif) {
  // Bands are given in metres, yet the Cabrillo QSO lines carry 50 and 144, and SSB is written as
  // PH.
  Start(kCqVhf, "DL", "DL1ABC", "JO31");
  Save({"K1AB", "FN42", "6", "CW", "14:07", 50095000, "JO31"});
  // A frequency of 0 still yields the band's Cabrillo value, taken from the band name.
  Save({"G3AA", "IO91", "6", "SSB", "14:20", 0, "JO31"});
  Save({"EA1AB", "IN53", "2", "FM", "15:01", 144300000, "JO31"});
  Save({"I1AB", "JN35", "2", "CW", "15:30", 0, "JO31"});
  ASSERT_EQ(log.size(), 4u);

  const std::vector<std::string> cabrillo = SavedCabrillo();
  // 8 is the word count each QSO line must have for this contest.
  EXPECT_EQ(test::CabrilloProblems(cabrillo, 8), std::vector<std::string>{});
  const std::vector<std::string> qsos = Tagged(cabrillo, "QSO:");
  ASSERT_EQ(qsos.size(), 4u);
  EXPECT_TRUE(qsos[0].starts_with("QSO:    50 CW 2026-06-20 1407 DL1ABC")) << qsos[0];
  EXPECT_TRUE(qsos[1].starts_with("QSO:    50 PH ")) << qsos[1];
  EXPECT_TRUE(qsos[2].starts_with("QSO:   144 FM ")) << qsos[2];
  EXPECT_TRUE(qsos[3].starts_with("QSO:   144 CW ")) << qsos[3];

  const std::vector<test::AdifFields> adif = CheckedAdif();
  ASSERT_EQ(adif.size(), 4u);
  // ADIF writes each band with its unit, as 6m and 2m.
  EXPECT_EQ(*test::AdifField(adif[0], "BAND"), "6m");
  EXPECT_EQ(*test::AdifField(adif[3], "BAND"), "2m");
}

// Logs of the contests committees read by robot, saved as the program saves
// them: every line keeps to the format and the header rules.
TEST_F(ReportFormats, ContestLogsPassACabrilloReader) {
  const struct {
    std::string_view contest;
    const char *country, *call, *state, *cont;
    std::vector<test::Logged> contacts;
    std::size_t qsoWords;
    const char* contestLine;
  } cases[] = {
      {kCqWwDxCw, "DL", "DL1ABC", "", "EU",
       {{"K1ABC", "5", "20m", "CW", "12:00", 14025000, "14"}, {"JA1XYZ", "25", "15m", "CW", "12:10", 21012000, "14"}}, 10,
       "CONTEST: CQ-WW-CW"},
      {kCqWpxCw, "DL", "DL1ABC", "", "EU",
       {{"K1ABC", "001", "20m", "CW", "12:00", 14025000, "001"}, {"JA1XYZ", "017", "40m", "CW", "12:10", 7012000, "002"}},
       10, "CONTEST: CQ-WPX-CW"},
      {kArrlDxCw, "DL", "DL1ABC", "", "EU",
       {{"K1ABC", "MA", "20m", "CW", "12:00", 14025000, "100"}, {"VE3AB", "ON", "80m", "CW", "12:10", 3512000, "100"}}, 10,
       "CONTEST: ARRL-DX-CW"},
      {kRdxc, "DL", "DL1ABC", "", "EU",
       {{"UA3AA", "MO", "20m", "CW", "12:00", 14025000, "001"}, {"K1ABC", "002", "40m", "SSB", "12:10", 7012000, "002"}},
       10, "CONTEST: RDXC"},
      {kRusCupCw, "UA", "UA3AA", "KO85", "EU",
       {{"UA3BB", "001KO85", "20m", "CW", "12:00", 14025000, "001KO85"},
        {"UA9CC", "002MO05", "40m", "CW", "12:10", 7012000, "002KO85"}},
       10, "CONTEST: RF-CUP-CW"},
      {kRusCupDigi, "UA", "UA3AA", "KO85", "EU",
       {{"UA3BB", "001KO85", "20m", "RTTY", "12:00", 14085000, "001KO85"},
        {"UA9CC", "002MO05", "40m", "RTTY", "12:10", 7040000, "002KO85"}},
       10, "CONTEST: RF-CUP-DIGI"},
      {kRusChampCw, "UA", "UA3AA", "1", "EU",
       {{"UA3BB", "1001", "20m", "CW", "06:00", 14025000, "1001"},
        {"UA9CC", "3002", "40m", "CW", "06:10", 7012000, "1002"}},
       10, "CONTEST: RF-CHAMP-CW"},
  };
  // The same fixture restarts for each contest; the size check would catch contacts carried over
  // from the last case.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.contest);
    Start(c.contest, c.country, c.call, c.state, c.cont);
    for (const test::Logged& k : c.contacts) Save(k);
    ASSERT_EQ(log.size(), c.contacts.size());
    const std::vector<std::string> cabrillo = SavedCabrillo();
    EXPECT_EQ(test::CabrilloProblems(cabrillo, c.qsoWords), std::vector<std::string>{});
    // Exactly one CONTEST line, holding the committee's contest name.
    EXPECT_EQ(Tagged(cabrillo, "CONTEST:"), std::vector<std::string>{c.contestLine});
    EXPECT_EQ(Tagged(cabrillo, "QSO:").size(), c.contacts.size());
    EXPECT_EQ(CheckedAdif().size(), c.contacts.size());
  }
}

// EPC Russia sends the own State: left empty, the sent column is empty and
// readers cannot take the lines; the Cabrillo dialog warns first.
TEST_F(ReportFormats, AnEmptySentExchangeIsWarnedAbout) {
  // An empty state and a filled one; only the empty state leads to a warning.
  for (const char* state : {"", "1234"}) {
    SCOPED_TRACE(state);
    Start(kEpcRussia, "UA", "UA3AA", state);
    // The sent exchange is taken as the program fills it, so an empty state gives an empty sent
    // column.
    const std::string sent = GetSentExchange(Ctx(), "20m", false, {});
    Save({"UA9CC", "5678", "20m", "BPSK", "12:00", 14070000, sent.c_str()});
    Save({"DL1AB", "DL", "20m", "BPSK", "12:05", 14071000, sent.c_str()});
    const std::string warning = CabrilloEmptySentWarning(log, Ctx().CurrentContest, Ctx().StationCFG);
    if (*state) {
      EXPECT_EQ(warning, "");
      EXPECT_EQ(log[0].SentExch, state);
    } else {
      // Both contacts lack a sent exchange, and the warning carries that count.
      EXPECT_EQ(CabrilloEmptySentExchanges(log), 2u);
      EXPECT_NE(warning.find("2"), std::string::npos) << warning;
      // The setting the exchange lacks, as the station settings window names it.
      EXPECT_NE(warning.find("Check the station settings (User exchange).\n"), std::string::npos) << warning;
    }
  }
}

TEST_F(ReportFormats, WaeLogWithQtcsKeepsToCabrilloAndAdif) {
  Start(kWaeCw, "K", "K1ABC", "", "NA");
  Save({"DL1AB", "001", "20m", "CW", "12:00", 14025000, "001"});
  Save({"G3AA", "017", "20m", "CW", "12:05", 14026000, "002"});
  Save({"UR5AB", "598", "20m", "CW", "22:50", 0, "003"});
  Save({"I1AB", "044", "40m", "CW", "23:10", 7012000, "004"});
  ASSERT_EQ(log.size(), 4u);
  // A team station deletes the contact with UR5AB after it was passed.
  log[2].Points = -1;

  // The QTC file path comes from the log path; one group of three lines from DL1AB is appended to
  // it.
  const std::string qtcFile = QTCFileOf(JoinPath(dir_, "wae.qdk"));
  std::string error;
  QTCGroup g{"DL1AB", "1/3",
             FormatQTCDate(EncodeDateTime(2026, 6, 20)) + "|" + FormatQTCTime(EncodeDateTime(2026, 6, 20, 23, 30)),
             "14025",
             {"1205|G3AA|017", "2250|UR5AB|598", "2310|I1AB|044"}};
  ASSERT_TRUE(AppendQTCGroup(qtcFile, g, error)) << error;
  const QTCTraffic traffic = LoadQTCFile(qtcFile, {false, false, "K1ABC"});
  ASSERT_EQ(traffic.QTCList.size(), 1u);

  const std::vector<std::string> cabrillo = SavedCabrillo(&traffic.QTCList);
  EXPECT_EQ(test::CabrilloProblems(cabrillo, 10), std::vector<std::string>{});
  EXPECT_EQ(Tagged(cabrillo, "QSO:").size(), 3u) << "a deleted contact is not submitted";
  const std::vector<std::string> qtcs = Tagged(cabrillo, "QTC:");
  // The group listed UR5AB, but its line is dropped, leaving two of the three.
  ASSERT_EQ(qtcs.size(), 2u) << "a deleted contact is never passed";
  for (const std::string& l : qtcs) EXPECT_EQ(l.find("UR5AB"), std::string::npos) << l;
  // The group's count follows the lines it carries.
  EXPECT_EQ(qtcs[0], "QTC: 14025 CW 2026-06-20 2330 DL1AB         1/2        K1ABC         1205 G3AA           017");

  // The QTC points are the lines the file carries.
  EXPECT_EQ(SubmittedQTC(log, "K1ABC").Lines(traffic.QTCList), 2);
  // The two QTC lines go into scoring, so the total rises by 2 over the base points and the
  // claimed score in the file follows.
  SetQTCPoints(session.Scoring, SubmittedQTC(log, "K1ABC").Lines(traffic.QTCList));
  const std::vector<std::string> claimed = Tagged(SavedCabrillo(&traffic.QTCList), "CLAIMED-SCORE:");
  ASSERT_EQ(claimed.size(), 1u);
  EXPECT_EQ(claimed[0], "CLAIMED-SCORE: " + std::to_string(CalcScore(Ctx())));
  EXPECT_EQ(session.Scoring.TotalPoints, session.Scoring.BasePointsTotal + 2);

  // The deleted contact is offered for no further QTC either.
  for (std::size_t i : PickQTCContacts(log, "OH2BH", 10)) EXPECT_NE(log[i].Call, "UR5AB");

  EXPECT_EQ(CheckedAdif().size(), 3u) << "a deleted contact is not exported";
}

// The on-line score report of a CQ WW log names each kind of multiplier by
// its own type: the countries and the zones, no states.
TEST_F(ReportFormats, ScoreReportOfCqWwHasCountriesAndZones) {
  // Three contacts give six multipliers, split between countries and zones.
  Start(kCqWwDxCw, "DL", "DL1ABC");
  Save({"K1ABC", "5", "20m", "CW", "12:00", 14025000, "14"});
  Save({"JA1XYZ", "25", "15m", "CW", "12:10", 21012000, "14"});
  Save({"K2ABC", "5", "15m", "CW", "12:20", 21013000, "14"});
  ScoreReportInput in;
  // With only Mults set, the total would stand in the state tag; once TakeScoreReportMults has
  // run, state is 0 and the counts go to country and zone.
  in.Mults = "6";
  TakeScoreReportMults(in, session.Scoring);
  const std::string xml = BuildScoreReportXml(in);
  EXPECT_NE(xml.find("<mult band=\"total\" type=\"state\">0</mult>"), std::string::npos) << xml;
  EXPECT_NE(xml.find("<mult band=\"total\" type=\"country\">" + std::to_string(session.Scoring.MultCounts[0])),
            std::string::npos) << xml;
  EXPECT_NE(xml.find("<mult band=\"total\" type=\"zone\">" + std::to_string(session.Scoring.MultCounts[1])),
            std::string::npos) << xml;
  EXPECT_EQ(session.Scoring.MultCounts[0] + session.Scoring.MultCounts[1], 6);
  // The type is picked from the contest's multiplier description: DXCC gives country even when
  // states are named too.
  EXPECT_EQ(ScoreReportMultType("DXCC and K/VE states"), "country");
  EXPECT_EQ(ScoreReportMultType("Word prefixes"), "prefix");
  EXPECT_EQ(ScoreReportMultType("ARRL sections"), "state");
}

}  // namespace
}  // namespace quorva
