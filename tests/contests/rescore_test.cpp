#include "contests/rescore.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstring>

#include <stdexcept>

#include "engine/contest_names.h"
#include "engine/file_util.h"
#include "engine/log_edit.h"
#include "engine/log_file.h"
#include "engine/scoring_fixture.h"

namespace quorva {
namespace {

class Rescore : public ::testing::Test {
 protected:
  test::ScoringFixture f;
  std::string backup = f.dir.File("Backup.dat");
  std::vector<std::string> asked;

  void SetUp() override { f.Select(kCqWwDxCw, 2); }

  // Writes the log file and the in-memory log alike.
  void Store(const std::vector<TQSOData>& qsos) {
    for (const TQSOData& q : qsos) {
      ASSERT_TRUE(AppendLogRecord(f.logFile, q));
      f.Log(q);
    }
  }
  RescoreResult Run(bool answer = true, MultRowFinder rows = FindMultRow) {
    return RescoreLog(f.Ctx(), backup, [&](const std::string& q) {
      asked.push_back(q);
      return answer;
    }, rows);
  }
  TQSODataArr FileLog() {
    TQSODataArr log;
    std::string name = f.logFile;
    EXPECT_TRUE(LoadLogFile(name, log));
    return log;
  }
};

TEST_F(Rescore, DropsDeletedMarksRepeatsOnceAndKeepsTheOldLog) {
  TQSOData deleted = f.Qso("F5AB", "40m");
  deleted.Points = -1;
  TQSOData first = f.Qso("K1ABC", "20m", "CW", "12:00");
  first.Note = "##Dupe## stale";  // a mark from an earlier contest goes
  first.Points = 99;
  TQSOData repeat = f.Qso("K1ABC", "20m", "SSB", "12:05");
  repeat.Note = "  loud";
  TQSOData other = f.Qso("JA1AB", "15m", "CW", "12:10");
  other.DXPrefix = "?";
  Store({deleted, first, repeat, other});
  std::string before;
  ASSERT_TRUE(ReadWholeFile(f.logFile, before));

  ASSERT_EQ(Run().Outcome, RescoreOutcome::Done);
  EXPECT_TRUE(asked.empty());
  std::string kept;
  ASSERT_TRUE(ReadWholeFile(backup, kept));
  EXPECT_EQ(kept, before);

  TQSODataArr file = FileLog();
  ASSERT_EQ(file.size(), 3u);
  EXPECT_EQ(f.log, file);
  EXPECT_EQ(file[0].Call, "K1ABC");
  EXPECT_EQ(file[0].Note, " stale");  // the blank after a removed mark stays
  EXPECT_GT(file[0].Points, 0);
  EXPECT_NE(file[0].Points, 99);
  EXPECT_EQ(file[1].Note, "##Dupe## loud");
  EXPECT_EQ(file[1].Points, 0);
  EXPECT_EQ(file[1].ExtraPoints, 0);
  EXPECT_EQ(file[2].DXPrefix, "JA");
  EXPECT_EQ(f.state.Stat.lblTotalQSO, "3");
  EXPECT_EQ(f.state.TotalPoints, file[0].Points + file[2].Points);
  EXPECT_EQ(f.state.Stat.QSOStatTotal, 3);

  // Again: the operator is asked about the backup, and the mark stays single.
  ASSERT_EQ(Run().Outcome, RescoreOutcome::Done);
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_NE(asked[0].find("Backup contest QSO file exists!"), std::string::npos);
  EXPECT_EQ(FileLog()[1].Note, "##Dupe## loud");
}

// What the file holds is rescored, where the log in memory differs from it
// too; the backup keeps the file as it was, and the new log is a file of its
// own that took the log's name.
TEST_F(Rescore, TheFileIsRescoredAndKeptAsTheBackup) {
  Store({f.Qso("K1ABC", "20m"), f.Qso("JA1AB", "15m", "CW", "12:10")});
  TQSOData elsewhere = f.Qso("DL2XY", "40m", "CW", "12:20");
  ASSERT_TRUE(AppendLogRecord(f.logFile, elsewhere));  // not in memory
  f.log[0].Call = "W1AW";                               // memory differs from the file
  std::string before;
  ASSERT_TRUE(ReadWholeFile(f.logFile, before));
  struct stat old {};
  ASSERT_EQ(::stat(f.logFile.c_str(), &old), 0);

  ASSERT_EQ(Run().Outcome, RescoreOutcome::Done);
  std::string kept;
  ASSERT_TRUE(ReadWholeFile(backup, kept));
  EXPECT_EQ(kept, before);
  struct stat now {};
  ASSERT_EQ(::stat(f.logFile.c_str(), &now), 0);
  EXPECT_NE(now.st_ino, old.st_ino);
  const TQSODataArr file = FileLog();
  ASSERT_EQ(file.size(), 3u);
  EXPECT_EQ(file[0].Call, "K1ABC");
  EXPECT_EQ(file[2].Call, "DL2XY");
  EXPECT_EQ(f.log, file);
}

TEST_F(Rescore, KeepingTheOldBackupChangesNothing) {
  Store({f.Qso("K1ABC"), f.Qso("K1ABC")});
  ASSERT_TRUE(WriteFileAtomically(backup, "old"));
  EXPECT_EQ(Run(false).Outcome, RescoreOutcome::Cancelled);
  EXPECT_EQ(asked.size(), 1u);
  EXPECT_EQ(FileLog()[1].Note, "");
  EXPECT_EQ(f.log.size(), 2u);
  std::string kept;
  ASSERT_TRUE(ReadWholeFile(backup, kept));
  EXPECT_EQ(kept, "old");
}

// No backup, no change; the operator is told the folder and the system's reason.
TEST_F(Rescore, NoBackupNoChange) {
  Store({f.Qso("K1ABC"), f.Qso("K1ABC")});
  struct {
    std::string folder;
    int err;
  } cases[] = {{f.dir.File("missing"), ENOENT}, {f.dir.File("read-only"), EACCES}};
  ASSERT_EQ(::mkdir(cases[1].folder.c_str(), 0555), 0);
  for (const auto& c : cases) {
    // Root writes into any folder: the read-only one stops others only.
    if (c.err == EACCES && ::geteuid() == 0) continue;
    SCOPED_TRACE(c.folder);
    backup = c.folder + "/Backup.dat";
    const RescoreResult r = Run();
    EXPECT_EQ(r.Outcome, RescoreOutcome::BackupFailed);
    EXPECT_EQ(r.Message, "Can't create temporary file for update score procedure\n" + c.folder + ": " +
                             std::strerror(c.err));
    EXPECT_EQ(f.log.size(), 2u);
    EXPECT_EQ(FileLog()[1].Note, "");
  }
}

// A log file that cannot be written anew (a full disk, here a file size
// limit) is told as it is, not as a wrong contest; the log stays as it was.
TEST_F(Rescore, AFailedWriteIsToldAsItIs) {
  Store({f.Qso("K1ABC", "20m"), f.Qso("JA1AB", "15m"), f.Qso("K1ABC", "20m", "CW", "12:30")});
  std::string before;
  ASSERT_TRUE(ReadWholeFile(f.logFile, before));
  struct rlimit old {};
  ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &old), 0);
  const auto oldSignal = std::signal(SIGXFSZ, SIG_IGN);
  struct rlimit small = old;
  small.rlim_cur = kQSORecordSize;
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
  const RescoreResult r = Run();
  ::setrlimit(RLIMIT_FSIZE, &old);
  std::signal(SIGXFSZ, oldSignal);
  EXPECT_EQ(r.Outcome, RescoreOutcome::Failed);
  EXPECT_EQ(r.Message.rfind("The log was not updated: ", 0), 0u) << r.Message;
  EXPECT_NE(r.Message.find(std::strerror(EFBIG)), std::string::npos) << r.Message;
  EXPECT_EQ(r.Message.find("Wrong contest"), std::string::npos) << r.Message;
  std::string after;
  ASSERT_TRUE(ReadWholeFile(f.logFile, after));
  EXPECT_EQ(after, before);
  EXPECT_EQ(f.log.size(), 3u);
  EXPECT_FALSE(FileExists(backup));
}

int finderCalls = 0;
const MultRow* ThrowsOnSecondContact(std::string_view name) {
  if (++finderCalls == 2) throw std::runtime_error("unreadable exchange");
  return FindMultRow(name);
}

TEST_F(Rescore, AFailureLeavesTheLogFileAndRestoresTheTotals) {
  Store({f.Qso("K1ABC", "20m"), f.Qso("JA1AB", "15m"), f.Qso("K1ABC", "20m", "CW", "12:30")});
  std::string before;
  ASSERT_TRUE(ReadWholeFile(f.logFile, before));
  finderCalls = 0;
  const RescoreResult r = Run(true, ThrowsOnSecondContact);
  EXPECT_EQ(r.Outcome, RescoreOutcome::Failed);
  EXPECT_EQ(r.Message.rfind("Error! Wrong contest selected!", 0), 0u);
  std::string after;
  ASSERT_TRUE(ReadWholeFile(f.logFile, after));
  EXPECT_EQ(after, before);
  EXPECT_EQ(f.log.size(), 3u);
  EXPECT_EQ(f.state.Stat.QSOStatTotal, 3);
  EXPECT_FALSE(FileExists(backup));
}

TEST_F(Rescore, AnEditLeavesThePointsARescoringGives) {
  Store({f.Qso("K1ABC", "20m"), f.Qso("JA1AB", "15m", "CW", "12:10"), f.Qso("K2ABC", "40m", "CW", "12:20")});
  ASSERT_EQ(Run().Outcome, RescoreOutcome::Done);
  const int32_t k = f.log[2].Points;
  ASSERT_GT(k, 0);
  // Record, new call and band; the points of the log afterwards.
  struct {
    std::size_t at;
    const char* call;
    const char* band;
    std::vector<int32_t> points;
  } cases[] = {{2, "K1ABC", "20m", {k, f.log[1].Points, 0}},
               {0, "VE3AA", "20m", {k, f.log[1].Points, k}},
               {2, "K2ABC", "40m", {k, f.log[1].Points, k}}};
  for (const auto& c : cases) {
    TQSOData q = f.log[c.at];
    const std::string oldCall = q.Call;
    q.Call = c.call;
    q.Band = c.band;
    ASSERT_TRUE(ReplaceLogRecord(f.log, f.state.LogIndex, f.logFile, c.at, q));
    ASSERT_TRUE(RescoreAfterEdit(f.Ctx(), c.at, oldCall));
    std::vector<int32_t> points;
    for (const TQSOData& r : f.log) points.push_back(r.Points);
    EXPECT_EQ(points, c.points) << c.call;
    EXPECT_EQ(f.log[c.at].DXPrefix, f.Ctx().Country(c.call).Prefix);
    EXPECT_EQ(FileLog(), f.log) << c.call;
    EXPECT_EQ(f.state.LogIndex.Find(c.call).empty(), false);
    const int32_t total = f.state.TotalPoints;
    std::remove(backup.c_str());
    ASSERT_EQ(Run().Outcome, RescoreOutcome::Done);
    EXPECT_EQ(total, f.state.TotalPoints) << c.call;
  }
}

// Where a contact's points read the log (ten more for the first contact with
// a call on a band, or with a call at all; a bonus for the first of an hour
// and zone, which another call's removal changes), the contacts scored again
// after a removal see only the contacts before them, as the rescoring of the
// whole log does.
TEST(RescoreLater, ARemovalScoresTheLaterContactsAgainstTheLogBeforeThem) {
  for (std::string_view contest : {kUralCup, kRusChampCupCw}) {
    test::ScoringFixture f;
    f.Select(contest, 1);
    f.Own("UA3ABC", "UA", "EU");
    f.station.State = "2";
    for (TQSOData q : {f.Qso("UA9AA", "20m", "CW", "12:00", "3"), f.Qso("UA9BB", "20m", "CW", "12:01", "3"),
                       f.Qso("UA9AA", "20m", "CW", "13:30", "3")}) {
      ASSERT_TRUE(AppendLogRecord(f.logFile, q));
      f.Log(q);
    }
    const std::string backup = f.dir.File("Backup.dat");
    const auto update = [&] {
      std::remove(backup.c_str());
      return RescoreLog(f.Ctx(), backup, [](const std::string&) { return true; }).Outcome;
    };
    ASSERT_EQ(update(), RescoreOutcome::Done) << contest;
    const int32_t firstExtra = f.log[0].ExtraPoints;
    ASSERT_GT(firstExtra, 0) << contest;
    ASSERT_EQ(f.log[2].ExtraPoints, 0) << contest << ": the call was worked before";

    ASSERT_TRUE(RemoveLogRecord(f.log, f.state.LogIndex, f.logFile, 0));
    ASSERT_TRUE(RescoreAfterRemove(f.Ctx(), 0, "UA9AA"));
    EXPECT_EQ(f.log[1].ExtraPoints, firstExtra) << contest;
    const TQSODataArr live = f.log;
    const int32_t total = f.state.TotalPoints;
    ASSERT_EQ(update(), RescoreOutcome::Done) << contest;
    EXPECT_EQ(f.log, live) << contest;
    EXPECT_EQ(f.state.TotalPoints, total) << contest;
  }
}

}  // namespace
}  // namespace quorva
