/*
 * Checks the text tables built from a contact log. RunSPReport counts run and S&P contacts per
 * contest band, first for the whole log and then for each station. HourRateReport counts contacts
 * per clock hour and band. Each test compares the full list of output lines.
 */
#include "reports/operating_stats.h"

#include <gtest/gtest.h>

#include "engine/clock.h"
#include "engine/qtc_traffic.h"

namespace quorva {
namespace {

// Sets only the fields these tests vary; the call is fixed, the date defaults to 0 and the time to
// noon.
TQSOData Q(const std::string& id, const std::string& band, const std::string& mark, TDateTime date = 0,
           const std::string& time = "12:00") {
  TQSOData q;
  q.QSOId = id;
  q.Band = band;
  q.Mark = mark;
  q.QSODate = date;
  q.QSOTime = time;
  q.Call = "K1AA";
  return q;
}

TContest Bands(std::vector<std::string> bands) {
  TContest c;
  c.Bands = std::move(bands);
  return c;
}

TEST(RunSPReport, WholeLogThenOneBlockPerStationInOrderOfFirstAppearance) {
  const TContest contest = Bands({"80m", "40m", "20m"});
  // Station 2's block comes first because 2_1 is the log's first contact. "CQ" counts as run, "X"
  // goes in neither column nor the percentage, and 15m is dropped as a non-contest band. On 40m, 2
  // run of 3 gives 66.67%.
  const TQSODataArr log = {Q("2_1", "40m", "C"), Q("1_1", "40m", "S"), Q("2_2", "40m", "C"),
                           Q("2_3", "20m", "CQ"), Q("1_2", "20m", "X"), Q("2_4", "15m", "C")};
  const std::vector<std::string> expected = {
      "Band         Run               S&P",
      "80m\t    0(  0.00%)\t    0(  0.00%)",
      "40m\t    2( 66.67%)\t    1( 33.33%)",
      "20m\t    1(100.00%)\t    0(  0.00%)",
      "",
      "TrxID:2",
      "Band         Run               S&P",
      "80m\t    0(  0.00%)\t    0(  0.00%)",
      "40m\t    2(100.00%)\t    0(  0.00%)",
      "20m\t    1(100.00%)\t    0(  0.00%)",
      "",
      "TrxID:1",
      "Band         Run               S&P",
      "80m\t    0(  0.00%)\t    0(  0.00%)",
      "40m\t    0(  0.00%)\t    1(100.00%)",
      "20m\t    0(  0.00%)\t    0(  0.00%)",
  };
  EXPECT_EQ(RunSPReport(contest, log), expected);
}

// A contact passed in a QTC keeps its run or S&P letter behind the QTC mark
// and counts where it was made; an older bare "QTC" mark tells nothing.
TEST(RunSPReport, ContactsPassedInAQTCCountWhereTheyWereMade) {
  EXPECT_EQ(QTCMark("C"), "QTCC");
  EXPECT_EQ(QTCMark("S"), "QTCS");
  EXPECT_EQ(QTCMark("QTCS"), "QTCS");
  EXPECT_EQ(QTCMark(""), "QTC");
  const TQSODataArr log = {Q("1_1", "20m", QTCMark("C")), Q("1_2", "20m", QTCMark("S")), Q("1_3", "20m", "C"),
                           Q("1_4", "20m", "QTC")};
  // Row 1 is the 20m row: QTCC and C are run, QTCS is S&P, and the bare QTC is left out, giving 2
  // of 3.
  EXPECT_EQ(RunSPReport(Bands({"20m"}), log)[1], "20m\t    2( 66.67%)\t    1( 33.33%)");
  // None of them is offered for a QTC again.
  EXPECT_EQ(PickQTCContacts(log, "DL1AB", 10), (std::vector<std::size_t>{2}));
}

// An empty log is followed by no station block and no trailing blank line; a band with no contacts
// shows 0.00%.
TEST(RunSPReport, EmptyLogHasTheWholeLogTableOnly) {
  EXPECT_EQ(RunSPReport(Bands({"20m"}), {}),
            (std::vector<std::string>{"Band         Run               S&P", "20m\t    0(  0.00%)\t    0(  0.00%)"}));
}

TEST(HourRateReport, OverMidnightOneRowPerHourWithTheHourRightAligned) {
  const TContest contest = Bands({"80m", "40m"});
  const TDateTime day1 = EncodeDateTime(2024, 3, 5), day2 = EncodeDateTime(2024, 3, 6);
  // The empty hour between 23:00 and 1:00 still gets a zero row. The 20m contact at 01:00 is left
  // out of band and total counts because 20m is not a contest band.
  const TQSODataArr log = {Q("1_1", "80m", "C", day1, "23:10"), Q("1_2", "40m", "C", day1, "23:59"),
                           Q("1_3", "40m", "C", day1, "23:59"), Q("1_4", "20m", "C", day2, "01:00"),
                           Q("1_5", "80m", "C", day2, "01:05")};
  const std::vector<std::string> expected = {
      "23:00    1   2     3",
      " 0:00    0   0     0",
      " 1:00    1   0     1",
  };
  EXPECT_EQ(HourRateReport(contest, log), expected);
}

TEST(HourRateReport, EmptyLogAndContactsOutOfTimeOrder) {
  const TContest contest = Bands({"20m"});
  EXPECT_TRUE(HourRateReport(contest, {}).empty());
  // A contact earlier than the first one still has its row.
  const TDateTime day = EncodeDateTime(2024, 3, 5);
  // Rows come out in time order whatever the log order, and an empty log gives no header.
  const TQSODataArr log = {Q("1_1", "20m", "C", day, "10:30"), Q("1_2", "20m", "C", day, "09:15")};
  EXPECT_EQ(HourRateReport(contest, log), (std::vector<std::string>{" 9:00    1     1", "10:00    1     1"}));
}

}  // namespace
}  // namespace quorva
