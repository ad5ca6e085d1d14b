#include "engine/log_edit.h"

#include <gtest/gtest.h>

#include "engine/contest_names.h"
#include "engine/file_util.h"
#include "engine/log_totals.h"
#include "engine/scoring_fixture.h"
#include "engine/test_mult_rows.h"

namespace quorva {
namespace {

class LogEdit : public ::testing::Test {
 protected:
  LogEdit() {
    f.Select(kCqWwDxCw, 2);
    f.state.Mults1 = {{"K", {}}, {"VE", {}}, {"DL", {}}, {"F", {}}, {"JA", {}}};
    f.state.Mults2 = {{"05", {}}, {"14", {}}, {"25", {}}};
  }

  // Commits as an entry window does, points fixed at 1.
  void Save(const std::string& call, const std::string& band, const std::string& rcvd) {
    TQSOData q = f.Qso(call, band, "CW", "12:00", rcvd);
    q.Points = 1;
    MultResult r = CheckNewMults(f.Ctx(), q, f.log.empty() ? nullptr : &f.log.back(), test::TestMultRows);
    ASSERT_TRUE(AddQSO(f.Ctx(), q, r));
  }
  TQSODataArr Disk(const std::string& name) {
    TQSODataArr disk;
    std::string n = name;
    EXPECT_TRUE(LoadLogFile(n, disk));
    return disk;
  }
  std::vector<uint32_t> Find(const std::string& call) { return f.state.LogIndex.Find(call); }

  test::ScoringFixture f;
};

TEST_F(LogEdit, ReplaceWritesInPlaceAndMemoryHoldsWhatTheFileHolds) {
  Save("K1ABC", "20m", "05");
  Save("DL1XX", "20m", "14");
  Save("F5AB", "40m", "14");
  const std::string before = f.dir.Read("test.qdk");

  TQSOData q = f.log[1];
  q.Call = "DL2YY";
  q.Note = std::string(200, 'n');     // cut to 127
  q.SentExch = "14 \u4E2D";           // not in the file's code page
  ASSERT_TRUE(ReplaceLogRecord(f.log, f.state.LogIndex, f.logFile, 1, q));

  EXPECT_EQ(f.log[1].Note.size(), 127u);
  EXPECT_EQ(f.log[1].SentExch, "14 ?");
  EXPECT_EQ(f.log[1].QSOId, q.QSOId);
  EXPECT_EQ(Disk(f.logFile), f.log);
  // Only the second record's bytes changed.
  const std::string after = f.dir.Read("test.qdk");
  ASSERT_EQ(after.size(), before.size());
  EXPECT_EQ(after.substr(0, kQSORecordSize), before.substr(0, kQSORecordSize));
  EXPECT_EQ(after.substr(2 * kQSORecordSize), before.substr(2 * kQSORecordSize));

  EXPECT_TRUE(Find("DL1XX").empty());
  EXPECT_EQ(Find("DL2YY"), (std::vector<uint32_t>{1}));
}

TEST_F(LogEdit, AFailedReplaceChangesNothing) {
  Save("K1ABC", "20m", "05");
  Save("DL1XX", "20m", "14");
  const TQSODataArr log = f.log;
  TQSOData q = f.log[1];
  q.Call = "DL2YY";

  // The file vanished, was cut short, or the record is not there.
  EXPECT_FALSE(ReplaceLogRecord(f.log, f.state.LogIndex, f.dir.File("gone.qdk"), 1, q));
  f.dir.Write("short.qdk", f.dir.Read("test.qdk").substr(0, kQSORecordSize + 100));
  EXPECT_FALSE(ReplaceLogRecord(f.log, f.state.LogIndex, f.dir.File("short.qdk"), 1, q));
  EXPECT_EQ(f.dir.Read("short.qdk").size(), kQSORecordSize + 100);
  LogIoResult r = ReplaceLogRecord(f.log, f.state.LogIndex, f.logFile, 2, q);
  EXPECT_FALSE(r);
  EXPECT_NE(r.error.find("record 3"), std::string::npos);

  EXPECT_EQ(f.log, log);
  EXPECT_EQ(Disk(f.logFile), log);
  EXPECT_EQ(Find("DL1XX"), (std::vector<uint32_t>{1}));
}

TEST_F(LogEdit, RemoveRewritesTheFileAndKeepsThePreviousOne) {
  for (const char* call : {"K1ABC", "K2ABC", "DL1XX", "F5AB", "JA1AA"}) Save(call, "20m", "05");
  const std::string before = f.dir.Read("test.qdk");
  TQSODataArr expected = f.log;
  expected.erase(expected.begin() + 2);

  ASSERT_TRUE(RemoveLogRecord(f.log, f.state.LogIndex, f.logFile, 2));
  EXPECT_EQ(f.log, expected);
  EXPECT_EQ(Disk(f.logFile), expected);
  EXPECT_EQ(f.dir.Read("test.old"), before);
  EXPECT_TRUE(Find("DL1XX").empty());
  EXPECT_EQ(Find("JA1AA"), (std::vector<uint32_t>{3}));

  // The only contact: an empty file remains, the contact is in the ".old" copy.
  while (f.log.size() > 1) ASSERT_TRUE(RemoveLogRecord(f.log, f.state.LogIndex, f.logFile, 0));
  const std::string last = f.dir.Read("test.qdk");
  ASSERT_TRUE(RemoveLogRecord(f.log, f.state.LogIndex, f.logFile, 0));
  EXPECT_TRUE(f.log.empty());
  EXPECT_EQ(f.dir.Read("test.qdk"), "");
  EXPECT_EQ(f.dir.Read("test.old"), last);
}

TEST_F(LogEdit, AFailedRemoveKeepsTheContact) {
  Save("K1ABC", "20m", "05");
  Save("DL1XX", "20m", "14");
  const TQSODataArr log = f.log;
  LogIoResult r = RemoveLogRecord(f.log, f.state.LogIndex, f.dir.File("no/such/dir/test.qdk"), 0);
  EXPECT_FALSE(r);
  EXPECT_FALSE(r.error.empty());
  EXPECT_EQ(f.log, log);
  EXPECT_EQ(Find("K1ABC"), (std::vector<uint32_t>{0}));
  EXPECT_FALSE(RemoveLogRecord(f.log, f.state.LogIndex, f.logFile, 2));
  EXPECT_EQ(f.log, log);
}

TEST_F(LogEdit, AfterARemoveAMultiplierAnotherContactBringsStillCounts) {
  Save("DL1XX", "20m", "14");  // DL and 14, new
  Save("DL2YY", "20m", "14");  // nothing new
  Save("K1ABC", "20m", "05");  // K and 05, new
  ASSERT_EQ(f.log[1].MultString, "- -");
  ASSERT_EQ(f.state.TotalMults, 4);

  ASSERT_TRUE(RemoveLogRecord(f.log, f.state.LogIndex, f.logFile, 0));
  ASSERT_TRUE(RebuildLogTotals(f.Ctx(), false, test::TestMultRows));
  EXPECT_EQ(f.log[0].MultString, "DL 14");
  EXPECT_EQ(f.state.TotalMults, 4);
  EXPECT_EQ(f.state.TotalPoints, 2);
  EXPECT_EQ(f.state.Stat.lblTotalQSO, "2");
  EXPECT_EQ(f.state.Stat.QSOStatTotal, 2);
  // The new multiplier text is on disk too.
  EXPECT_EQ(Disk(f.logFile), f.log);

  // Removing the last one that brings them drops them.
  ASSERT_TRUE(RemoveLogRecord(f.log, f.state.LogIndex, f.logFile, 0));
  ASSERT_TRUE(RebuildLogTotals(f.Ctx(), false, test::TestMultRows));
  EXPECT_EQ(f.state.TotalMults, 2);
  EXPECT_EQ(f.state.Mults1[2].Bands[0], 0);  // DL unmarked
}

TEST_F(LogEdit, ManyWriteBacksGoToTheFileInOneRewrite) {
  // The first contact brings K and 05, the later ones nothing.
  for (int i = 0; i < 40; ++i) Save("K" + std::to_string(i) + "AA", "20m", "05");
  // Store stale texts on disk and in memory, as a file from another program might hold.
  for (auto& q : f.log) q.MultString = "K 05";
  ASSERT_TRUE(RewriteLogFile(f.logFile, f.log, false));
  ASSERT_TRUE(RebuildLogTotals(f.Ctx(), false, test::TestMultRows));
  EXPECT_EQ(f.log[0].MultString, "K 05");
  EXPECT_EQ(f.log[39].MultString, "- -");
  EXPECT_EQ(Disk(f.logFile), f.log);
  EXPECT_EQ(f.state.TotalMults, 2);

  // A write-back that fails is reported once the totals are rebuilt.
  for (auto& q : f.log) q.MultString = "K 05";
  f.state.TotalMults = 99;
  std::string gone = f.dir.File("gone/test.qdk");
  ScoringContext c{f.contest, f.state, f.log, f.countries, f.alt, f.domestic, f.station, f.prev, gone};
  EXPECT_FALSE(RebuildLogTotals(c, false, test::TestMultRows));
  EXPECT_EQ(f.state.TotalMults, 2);
}

}  // namespace
}  // namespace quorva
