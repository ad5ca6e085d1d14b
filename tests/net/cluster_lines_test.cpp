#include "net/cluster_lines.h"

#include <gtest/gtest.h>

#include "engine/band_mode.h"
#include "engine/codepoints.h"
#include "net/spot_table.h"

namespace quorva {
namespace {

TDateTime Hm(int h, int m) { return (h * 60.0 + m) / 1440.0; }

struct DxDeCase {
  const char* line;
  const char* call;
  const char* spotter;  // columns 7 to 16 without ":" and without blanks at the ends
  int32_t hz;
  const char* comment;  // without blanks at the ends
  int hour, minute;
};

// Lines as nodes broadcast them.
const DxDeCase kDxDe[] = {
    {"DX de W3LPL:     14025.0  JA1ABC       CQ CQ                          1744Z", "JA1ABC", "W3LPL", 14025000,
     "CQ CQ", 17, 44},
    {"DX de DL1ABC-#:   7012.5  UA9CDE       tnx QSO 599                    0003Z", "UA9CDE", "DL1ABC-#", 7012500,
     "tnx QSO 599", 0, 3},
    {"DX de OH2BBT:   144300.0  ES1XYZ       KO29 tropo                     2359Z", "ES1XYZ", "OH2BBT", 144300000,
     "KO29 tropo", 23, 59},
    // The call is cut at 12 characters; a comma is a decimal mark too.
    {"DX de UA3AAA:     1830,5  3B8/DL1ABCDEFGH loud                        1200Z", "3B8/DL1ABCDE", "UA3AAA",
     1830500, "GH loud", 12, 0},
    // Columns count characters, not bytes: a Cyrillic comment keeps the time in place.
    {"DX de RA3ABC:     3510.0  R100ABC      привет из Москвы               0815Z", "R100ABC", "RA3ABC", 3510000,
     "привет из Москвы", 8, 15},
    // "dx de" in lower case is a spot line all the same.
    {"dx de k1ttt:     28400.2  w1aw         qrz                            2100Z", "w1aw", "k1ttt", 28400200,
     "qrz", 21, 0},
};

TEST(ClusterLines, ReadsDxDeLinesByColumn) {
  for (const DxDeCase& c : kDxDe) {
    SCOPED_TRACE(c.line);
    EXPECT_TRUE(IsDxDeLine(c.line));
    EXPECT_FALSE(IsShDxReplyLine(c.line));
    const auto s = ParseDxDeLine(c.line);
    ASSERT_TRUE(s);
    EXPECT_EQ(s->Call, c.call);
    EXPECT_EQ(DxDeCall(c.line), c.call);
    EXPECT_EQ(Trim(s->Spotter), c.spotter);
    EXPECT_EQ(s->FreqHz, c.hz);
    EXPECT_EQ(Trim(s->Comment), c.comment);
    EXPECT_NEAR(s->SpotTime, Hm(c.hour, c.minute), 1e-9);
    EXPECT_EQ(s->SpotDate, 0);
  }
  // Fields keep their columns as they stand: the spotter's blanks and the comment's width.
  const auto s = ParseDxDeLine(kDxDe[0].line);
  EXPECT_EQ(s->Spotter, "W3LPL    ");
  EXPECT_EQ(CpLength(s->Comment), 28u);
}

TEST(ClusterLines, BrokenDxDeLinesAreRefusedWhole) {
  const char* broken[] = {
      "",
      "DX de",
      "DX de W3LPL:     14025.0  JA1ABC       CQ",                                      // no time
      "DX de W3LPL:     14O25.0  JA1ABC       CQ CQ                          1744Z",  // letter O in the frequency
      "DX de W3LPL:     14025.0  JA1ABC       CQ CQ                          2460Z",  // no time of day
      "DX de W3LPL:     14025.0  JA1ABC       CQ CQ                          17-4Z",
      "DX de W3LPL:              JA1ABC       CQ CQ                          1744Z",  // no frequency
      "DX de W3LPL:         0.0  JA1ABC       CQ CQ                          1744Z",  // zero
      "DX de W3LPL:     -14025.  JA1ABC       CQ CQ                          1744Z",  // below zero
      "DX de W3LPL:       -0.01  JA1ABC       CQ CQ                          1744Z",
  };
  for (const char* line : broken) {
    SCOPED_TRACE(line);
    EXPECT_FALSE(ParseDxDeLine(line));
  }
  // The call can still be read: the team is told of the spot before it is parsed.
  EXPECT_EQ(DxDeCall(broken[2]), "JA1ABC");
}

TEST(ClusterLines, OwnSpotLinesReadBack) {
  const std::string line = FormatSpotLine("UA9CDE", "1744", "RA3ABC", 14025500.0);
  ASSERT_TRUE(IsDxDeLine("DX de" + line.substr(5)));
  const auto s = ParseDxDeLine(line);
  ASSERT_TRUE(s);
  EXPECT_EQ(s->Call, "UA9CDE");
  EXPECT_EQ(Trim(s->Spotter), "RA3ABC");
  EXPECT_EQ(s->FreqHz, 14025500);
  EXPECT_NEAR(s->SpotTime, Hm(17, 44), 1e-9);
  const auto marker = ParseDxDeLine(FormatSpotLine(kCQMarkerCall, "0001", "CQ", 7001000.0));
  ASSERT_TRUE(marker);
  EXPECT_EQ(marker->Call, kCQMarkerCall);
}

TEST(ClusterLines, ReadsShDxReplyLines) {
  const char* line = " 14025.0  JA1ABC      12-Dec-2026 1744Z  CQ CQ                        <W3LPL>";
  EXPECT_TRUE(IsShDxReplyLine(line));
  EXPECT_FALSE(IsDxDeLine(line));
  auto s = ParseShDxLine(line);
  ASSERT_TRUE(s);
  EXPECT_EQ(s->Call, "JA1ABC");
  EXPECT_EQ(s->FreqHz, 14025000);
  EXPECT_EQ(s->Spotter, "<W3LPL>");
  EXPECT_EQ(Trim(s->Comment), "CQ CQ");
  EXPECT_NEAR(s->SpotTime, Hm(17, 44), 1e-9);
  EXPECT_EQ(s->SpotDate, EncodeDateTime(2026, 12, 12));

  // A one-digit day is padded with a blank.
  s = ParseShDxLine("  3525.5  UA9CDE       1-Jan-2027 0003Z  599                          <DL1ABC-#>");
  ASSERT_TRUE(s);
  EXPECT_EQ(s->SpotDate, EncodeDateTime(2027, 1, 1));
  EXPECT_EQ(s->FreqHz, 3525500);

  // The month is compared exactly: in lower case it names none and the date stays empty.
  s = ParseShDxLine(" 14025.0  JA1ABC      12-dec-2026 1744Z  CQ CQ                        <W3LPL>");
  ASSERT_TRUE(s);
  EXPECT_EQ(s->SpotDate, 0);

  // A known month with a day it does not have, or no time, is no spot.
  EXPECT_FALSE(ParseShDxLine(" 14025.0  JA1ABC      31-Feb-2026 1744Z  CQ CQ                        <W3LPL>"));
  EXPECT_FALSE(ParseShDxLine(" 14025.0  JA1ABC      12-Dec-2026"));
  // Nor is a frequency of zero or below.
  EXPECT_FALSE(ParseShDxLine("     0.0  JA1ABC      12-Dec-2026 1744Z  CQ CQ                        <W3LPL>"));
  EXPECT_FALSE(ParseShDxLine("-14025.0  JA1ABC      12-Dec-2026 1744Z  CQ CQ                        <W3LPL>"));
}

TEST(ClusterLines, TellsReplyLinesFromOtherText) {
  struct Case {
    const char* line;
    bool reply;
  };
  const Case cases[] = {
      {" 14025.0  JA1ABC      12-Dec-2026 1744Z  CQ", true},
      {"144300.0  ES1XYZ      12-Dec-2026 1744z  tropo", true},  // "z" in lower case
      {"  1830.5  3B8XX       12-Dec-2026 0101Z", true},
      {"sh/dx", false},
      {"W3LPL de K1TTT 12-Dec-2026 1744Z dxspider >", false},
      {"14.025    JA1ABC      12-Dec-2026 1744Z", false},  // "14.025" is no integer
      {"", false},
  };
  for (const Case& c : cases) EXPECT_EQ(IsShDxReplyLine(c.line), c.reply) << c.line;
}

TEST(ClusterLines, BandMapFields) {
  EXPECT_EQ(BandMapSpotter("DX de W3LPL:     14025.0  JA1ABC"), "W3LPL");
  EXPECT_EQ(BandMapSpotter("      RA3ABC:  14025.5  UA9CDE"), "RA3ABC");
  EXPECT_EQ(BandMapSpotter("DX de W3LPL      14025.0  JA1ABC"), "");  // no colon
  // kHz with one decimal become whole Hz without the 1 Hz a division by 1000 can lose.
  EXPECT_EQ(BandMapFreqHz("14025.1"), 14025100);
  EXPECT_EQ(BandMapFreqHz(" 7012,5 "), 7012500);
  EXPECT_EQ(BandMapFreqHz("abc"), 0);
}

}  // namespace
}  // namespace quorva
