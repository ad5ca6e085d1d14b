/*
 * Tests the XML score report: QSO counts per band by exact band name, and the full document text.
 * The counts fill six places for 160, 80, 40, 20, 15 and 10 metres in that order, as the breakdown
 * tags show.
 */
#include "reports/score_report.h"

#include <gtest/gtest.h>

namespace quorva {
namespace {

TQSOData OnBand(const char* band) {
  TQSOData q;
  q.Band = band;
  return q;
}

TEST(ScoreReportTest, BandsAreCountedByTheirExactName) {
  // 40M in capitals, 6m and the empty band fall in no place: the name must match exactly, so the
  // result is 160m 1, 40m 2, 10m 1.
  const TQSODataArr log = {OnBand("40m"), OnBand("6m"), OnBand("40m"), OnBand("6m"), OnBand("40M"), OnBand("160m"),
                           OnBand("10m"), OnBand("")};
  EXPECT_EQ(CountScoreReportBands(log), (std::array<int32_t, 6>{1, 0, 2, 0, 0, 1}));
}

TEST(ScoreReportTest, TheDocumentInFullWithValuesUnescaped) {
  ScoreReportInput in;
  in.CabrilloName = "CQ-WW-CW";
  // The call holds & and <, and the expected XML keeps them unescaped.
  in.Station.Call = "A&B<1";
  in.Station.CatOperator = "SINGLE-OP";
  in.Station.CatMode = "CW";
  in.Station.CatPower = "HIGH";
  in.Station.CatBand = "ALL";
  in.TotalQSOs = 5;  // 40m and 6m contacts only: the 6m ones count in the total alone
  in.BandQSOs = {0, 0, 3, 0, 0, 0};
  // With no per-type counts taken, the Mults text stands in the state tag and the other types show
  // 0.
  in.Mults = "12";
  in.Score = "1 234";
  // The timestamp is written with zero-padded fields and seconds.
  in.NowUtc = EncodeDateTime(2026, 12, 5, 7, 4, 9);
  EXPECT_EQ(BuildScoreReportXml(in),
            "<?xml version=\"1.0\"?><dynamicresults><soft>Quorva</soft><contest>CQ-WW-CW</contest>"
            "<call>A&B<1</call><class ops=\"SINGLE-OP\" mode=\"CW\" power=\"HIGH\" bands=\"ALL\"></class>"
            "<breakdown><qso band=\"total\">5</qso><qso band=\"160\">0</qso><qso band=\"80\">0</qso>"
            "<qso band=\"40\">3</qso><qso band=\"20\">0</qso><qso band=\"15\">0</qso><qso band=\"10\">0</qso>"
            "<mult band=\"total\" type=\"state\">12</mult><mult band=\"total\" type=\"country\">0</mult>"
            "<mult band=\"total\" type=\"zone\">0</mult><mult band=\"total\" type=\"prefix\">0</mult></breakdown>"
            "<score>1 234</score><timestamp>2026-12-05 07:04:09</timestamp></dynamicresults>");
}

}  // namespace
}  // namespace quorva
