/*
 * Tests LogCommands, which deletes, restores, edits, clears, searches, exports and reports on the
 * log held by a LogWindowsFixture. Deleted or edited contacts go onto `deleted`, and
 * RestoreLastQSO takes them back from there. The tests compare f.log with f.Disk() to check that
 * memory and file agree, and compare Now() snapshots of the scoring to check that a restore or a
 * failed command leaves the totals and band marks as they should be. Failures are forced by
 * putting a directory where a file must be written. Questions, inputs and errors go through
 * f.messages, whose queued answers decide each prompt.
 */
#include "windows/log_commands.h"

#include <gtest/gtest.h>

#include <QTableView>
#include <filesystem>

#include "log_windows_fixture.h"
#include "windows/prev_qso_win.h"
#include "windows/qso_list_win.h"

namespace quorva {
namespace {

namespace fs = std::filesystem;

class LogCommandsTest : public ::testing::Test {
 protected:
  // Members are built in declaration order: list, prev and cmds all take f.ctx, and cmds also
  // takes deleted, list and prev, so this order must hold.
  test::LogWindowsFixture f;
  TQSODataArr deleted;
  TQSOListWin list{f.ctx};
  TPrevQSOWin prev{f.ctx, list};
  LogCommands cmds{deleted, f.ctx, list, &prev, nullptr};

  // Counts rows in the list window's grid model; an empty log still shows one row.
  int Rows() { return list.Grid()->model()->rowCount(); }
  // The totals as a fresh rebuild of the log in memory gives them.
  // The totals and every worked-band mark of the two lists.
  struct Totals {
    int64_t points;
    int32_t mults;
    // One entry per multiplier of both lists, with its four per-band counters.
    std::vector<std::pair<std::string, std::array<uint16_t, 4>>> marks;
    // The defaulted comparison checks points, multiplier count and every mark, so any drift fails
    // the test.
    bool operator==(const Totals&) const = default;
  };
  Totals Now() {
    const ScoringState& s = f.session.Scoring;
    Totals t{s.TotalPoints, s.TotalMults, {}};
    for (const TMultArray* list : {&s.Mults1, &s.Mults2})
      for (const TMultData& m : *list) t.marks.emplace_back(m.Name, m.Bands);
    return t;
  }
  // A file that keeps ".old" from being written: a directory with something in it.
  void BlockOldCopy() {
    // create_directories makes both levels, so test.old is a non-empty directory and cannot be
    // replaced by a file.
    fs::create_directories(f.dir.File("test.old/x"));
  }
};

TEST_F(LogCommandsTest, ThreeDeletesAndThreeRestoresGiveTheLogBackInItsOrder) {
  for (const char* call : {"K1AA", "DL1XX", "VE3AB", "DL2YY", "JA1ZZ"}) f.Save(call);
  const TQSODataArr log = f.log;
  const Totals totals = Now();

  for (int i = 0; i < 3; ++i) ASSERT_TRUE(cmds.DeleteLastQSO()) << i;
  // Each delete asks one question; with no queued answers the fixture accepts.
  EXPECT_EQ(f.messages.questions.size(), 3u);
  ASSERT_EQ(f.log.size(), 2u);
  EXPECT_EQ(f.Disk(), f.log);
  EXPECT_EQ(Rows(), 2);
  ASSERT_EQ(deleted.size(), 3u);
  // The first delete takes JA1ZZ and the third takes VE3AB; restores take the last deleted first:
  // VE3AB, then DL2YY, then JA1ZZ.
  EXPECT_EQ(deleted.front().Call, "JA1ZZ");
  EXPECT_EQ(deleted.back().Call, "VE3AB");
  // Each default save is worth 1 point here, so the two remaining contacts give 2.
  EXPECT_EQ(f.session.Scoring.TotalPoints, 2);
  EXPECT_GT(f.host.totals, 0);

  for (int i = 0; i < 3; ++i) ASSERT_TRUE(cmds.RestoreLastQSO()) << i;
  EXPECT_TRUE(deleted.empty());
  EXPECT_EQ(f.log, log);
  EXPECT_EQ(f.Disk(), log);
  EXPECT_EQ(Now(), totals);
  EXPECT_EQ(Rows(), 5);
  // Column 2 holds the call, and row 4 is the last of the five contacts.
  EXPECT_EQ(list.Grid()->model()->index(4, 2).data().toString(), "JA1ZZ");
  EXPECT_EQ(f.session.Scoring.Stat.DifCalls, "5");
  EXPECT_TRUE(f.messages.errors.empty());

  // Nothing more to restore.
  EXPECT_FALSE(cmds.RestoreLastQSO());
  EXPECT_EQ(f.log.size(), 5u);
}

TEST_F(LogCommandsTest, ARestoredContactTakesItsMultipliersFromTheLogAsItIsNow) {
  f.Save("DL1XX");
  const TQSOData first = f.Save("K1AA");
  // A leading "K" marks K as a new multiplier for this contact; "-" marks it as not new.
  ASSERT_EQ(first.MultString.substr(0, 1), "K");
  ASSERT_TRUE(cmds.DeleteLastQSO());
  // K is worked again before the first K comes back: the restored one is no longer new.
  const TQSOData second = f.Save("K2BB");
  ASSERT_EQ(second.MultString.substr(0, 1), "K");
  const int32_t mults = f.session.Scoring.TotalMults;

  ASSERT_TRUE(cmds.RestoreLastQSO());
  ASSERT_EQ(f.log.size(), 3u);
  EXPECT_EQ(f.log.back().Call, "K1AA");
  // K2BB took the multiplier while K1AA was gone, so K1AA comes back with "-", its old points, and
  // TotalMults unchanged.
  EXPECT_EQ(f.log.back().MultString.substr(0, 1), "-");
  EXPECT_EQ(f.log.back().Points, first.Points);
  EXPECT_EQ(f.Disk(), f.log);
  EXPECT_EQ(f.session.Scoring.TotalMults, mults);
}

// The call was worked again on the band before the deleted contact came
// back: restored, it is the repeat, earns nothing and says so, as a
// rescoring has it.
TEST_F(LogCommandsTest, ARestoredContactThatIsARepeatByNowEarnsNothing) {
  f.Save("DL1XX");
  f.Save("K1AA", "20m", "CW", "05", 3);
  ASSERT_TRUE(cmds.DeleteLastQSO());
  f.Save("K1AA", "20m", "CW", "05", 3);
  const int32_t points = f.session.Scoring.TotalPoints;

  ASSERT_TRUE(cmds.RestoreLastQSO());
  ASSERT_EQ(f.log.size(), 3u);
  EXPECT_EQ(f.log.back().Points, 0);
  EXPECT_EQ(f.log.back().Note, "##Dupe##");
  // Both multiplier fields are "-" for a repeat.
  EXPECT_EQ(f.log.back().MultString, "- -");
  EXPECT_EQ(f.session.Scoring.TotalPoints, points);
  EXPECT_EQ(f.Disk(), f.log);
}

TEST_F(LogCommandsTest, DeleteLastAskedNothingOnAnEmptyLogAndKeepsARefusedContact) {
  EXPECT_FALSE(cmds.DeleteLastQSO());
  EXPECT_TRUE(f.messages.questions.empty());

  f.Save("K1AA");
  // One refusal queued: the question is asked and answered No.
  f.messages.answers = {false};
  EXPECT_FALSE(cmds.DeleteLastQSO());
  EXPECT_EQ(f.log.size(), 1u);
  EXPECT_TRUE(deleted.empty());
}

TEST_F(LogCommandsTest, ADeleteTheFileRefusesLeavesTheContactWhereItWas) {
  f.Save("K1AA");
  f.Save("DL1XX");
  const TQSODataArr log = f.log;
  // The delete needs the .old copy first, so this makes it fail before the log or the file
  // changes.
  BlockOldCopy();
  EXPECT_FALSE(cmds.DeleteLastQSO());
  EXPECT_EQ(f.log, log);
  EXPECT_EQ(f.Disk(), log);
  EXPECT_TRUE(deleted.empty());
  EXPECT_EQ(f.messages.errors.size(), 1u);
}

TEST_F(LogCommandsTest, ARestoreTheFileRefusesKeepsTheContactForAnotherTry) {
  f.Save("K1AA");
  f.Save("DL1XX");
  ASSERT_TRUE(cmds.DeleteLastQSO());
  const TQSODataArr log = f.log;
  const Totals totals = Now();
  // The log file's name now names a directory: nothing can be appended.
  fs::rename(f.logFile, f.dir.File("saved.qdk"));
  // A directory under the log file's name makes the append fail; the saved file is put back later.
  fs::create_directory(f.logFile);

  EXPECT_FALSE(cmds.RestoreLastQSO());
  ASSERT_EQ(f.messages.errors.size(), 1u);
  EXPECT_NE(f.messages.errors[0].find("Error writing QSO to log file!"), std::string::npos);
  EXPECT_EQ(f.log, log);
  EXPECT_EQ(Now(), totals);
  ASSERT_EQ(deleted.size(), 1u);
  // The contact stays on `deleted` and off the list, so restoring it can be tried again.
  EXPECT_EQ(Rows(), 1);

  fs::remove(f.logFile);
  fs::rename(f.dir.File("saved.qdk"), f.logFile);
  // The same contact comes back once the file can be written again.
  ASSERT_TRUE(cmds.RestoreLastQSO());
  EXPECT_EQ(f.log.back().Call, "DL1XX");
  EXPECT_EQ(f.Disk(), f.log);
  EXPECT_TRUE(deleted.empty());
}

TEST_F(LogCommandsTest, AConnectedStationSendsTheRestoredContactAndKeepsItWhenTheServerFails) {
  f.Save("K1AA");
  ASSERT_TRUE(cmds.DeleteLastQSO());
  // The server error is reported, but the contact is still restored to memory and file.
  f.team.connected = true;  // the fake team's NetAddQSO fails
  ASSERT_TRUE(cmds.RestoreLastQSO());
  EXPECT_EQ(f.messages.errors, (std::vector<std::string>{"Error writing QSO to server! Check your network settings"}));
  EXPECT_EQ(f.log.size(), 1u);
  EXPECT_EQ(f.Disk(), f.log);
  EXPECT_TRUE(deleted.empty());
}

TEST_F(LogCommandsTest, ClearLogEmptiesTheFileFirstThenEverythingThatShowsTheLog) {
  for (const char* call : {"K1AA", "DL1XX", "VE3AB"}) f.Save(call);
  const std::string before = f.dir.Read("test.qdk");

  f.messages.answers = {false};
  // A refused clear changes nothing after its single question.
  EXPECT_FALSE(cmds.ClearLog());
  EXPECT_EQ(f.messages.questions,
            (std::vector<std::string>{"All contacts will be removed from the log. Are you sure?"}));
  EXPECT_EQ(f.log.size(), 3u);

  const int nextExchange = f.host.nextExchange;
  ASSERT_TRUE(cmds.ClearLog());
  EXPECT_TRUE(f.log.empty());
  EXPECT_EQ(f.dir.Read("test.qdk"), "");
  // The previous contents survive in test.old, while test.qdk is emptied.
  EXPECT_EQ(f.dir.Read("test.old"), before);
  ASSERT_EQ(Rows(), 1);  // the header and one empty row
  EXPECT_EQ(list.Grid()->model()->index(0, 2).data().toString(), "");
  const ScoringState& s = f.session.Scoring;
  EXPECT_EQ(s.TotalPoints, 0);
  EXPECT_EQ(s.TotalMults, 0);
  for (const TMultData& m : s.Mults1) EXPECT_EQ(m.Bands, (std::array<uint16_t, 4>{})) << m.Name;
  EXPECT_EQ(s.Stat.lblTotalQSO, "0");
  EXPECT_EQ(s.Stat.QSOStatTotal, 0);
  EXPECT_TRUE(s.LogIndex.Find("K1AA").empty());
  EXPECT_GT(f.host.totals, 0);
  // nextExchange is unchanged because no entry window is attached.
  EXPECT_EQ(f.host.nextExchange, nextExchange);  // no entry window here

  // The log goes on from empty.
  f.Save("JA1ZZ");
  EXPECT_EQ(f.Disk(), f.log);
  EXPECT_EQ(f.session.Scoring.TotalPoints, 1);
}

TEST_F(LogCommandsTest, ClearLogThatCannotWriteTheFileKeepsTheLog) {
  f.Save("K1AA");
  f.Save("DL1XX");
  const TQSODataArr log = f.log;
  const Totals totals = Now();
  // The list is reloaded before the failed clear, so the two rows checked below come from the log
  // itself.
  list.LogReloaded();
  BlockOldCopy();
  EXPECT_FALSE(cmds.ClearLog());
  EXPECT_EQ(f.messages.errors.size(), 1u);
  EXPECT_EQ(f.log, log);
  EXPECT_EQ(f.Disk(), log);
  EXPECT_EQ(Now(), totals);
  EXPECT_EQ(Rows(), 2);
}

TEST_F(LogCommandsTest, EditLastTakesTheContactOutAndAnEditGivenUpCanBeRestored) {
  f.Save("K1AA");
  f.Save("DL1XX");
  const TQSODataArr log = f.log;
  const int focus = f.host.focusEntry;
  // The edit takes the last contact out onto `deleted` and moves the focus to the entry windows.
  ASSERT_TRUE(cmds.EditLastQSO());
  EXPECT_EQ(f.log.size(), 1u);
  EXPECT_EQ(f.Disk(), f.log);
  ASSERT_EQ(deleted.size(), 1u);
  EXPECT_EQ(f.host.focusEntry, focus + 1);
  ASSERT_TRUE(cmds.RestoreLastQSO());
  EXPECT_EQ(f.log, log);
  ASSERT_TRUE(cmds.EditLastQSO());

  // Refused: the contact stays, the entry windows still take the focus.
  f.messages.answers = {false};
  EXPECT_FALSE(cmds.EditLastQSO());
  EXPECT_EQ(f.log.size(), 1u);
  // Two accepted edits and one refused edit each move the focus once: focus + 3.
  EXPECT_EQ(f.host.focusEntry, focus + 3);
  EXPECT_EQ(deleted.size(), 1u);
  f.log.clear();
  // With an empty log there is nothing to edit.
  EXPECT_FALSE(cmds.EditLastQSO());
}

TEST_F(LogCommandsTest, FindListsEveryCallMatchingTheMaskWhateverTheLetterCase) {
  for (const char* call : {"DL1XX", "K1AA", "DL2YY", "DK1AB", "DL1XX"}) f.Save(call);
  f.messages.inputs = {std::string("dl*")};
  ASSERT_TRUE(cmds.FindQSO());
  EXPECT_EQ(f.messages.questions, (std::vector<std::string>{"Enter callsign mask"}));
  // "dl*" matches DL1XX twice and DL2YY, in log order, so DL2YY is second.
  ASSERT_EQ(f.prev.size(), 3u);
  EXPECT_EQ(f.prev[1].Call, "DL2YY");
  // The caption shows the mask in capitals and the number of matches.
  EXPECT_EQ(test::Caption(prev), "Previous QSO - DL* (3)");

  f.messages.inputs = {std::string("D?1*")};
  ASSERT_TRUE(cmds.FindQSO());
  // "?" stands for exactly one letter, so DL2YY does not match.
  EXPECT_EQ(f.prev.size(), 3u);  // DL1XX twice and DK1AB
  EXPECT_EQ(test::Caption(prev), "Previous QSO - D?1* (3)");

  f.messages.inputs = {std::string("xx*")};
  ASSERT_TRUE(cmds.FindQSO());
  EXPECT_TRUE(f.prev.empty());
  EXPECT_EQ(test::Caption(prev), "Previous QSO - XX* (0)");

  // Cancel leaves the listing alone.
  f.prev = f.log;
  // No queued input acts as Cancel, so FindQSO returns false and the listing keeps all five.
  EXPECT_FALSE(cmds.FindQSO());
  EXPECT_EQ(f.prev.size(), 5u);
}

TEST_F(LogCommandsTest, ExportToAdifWritesTheChosenFileAndNamesAFailure) {
  f.Save("K1AA");
  f.Save("DL1XX");
  std::optional<std::string> chosen = f.dir.File("contest.adi");
  // The chosen path decides each export; an empty optional stands for a cancelled choice.
  cmds.ChooseAdifFile = [&] { return chosen; };
  ASSERT_TRUE(cmds.ExportToAdif());
  const std::string adif = f.dir.Read("contest.adi");
  EXPECT_NE(adif.find("K1AA"), std::string::npos);
  EXPECT_NE(adif.find("DL1XX"), std::string::npos);

  fs::create_directories(f.dir.File("busy.adi/x"));
  chosen = f.dir.File("busy.adi");
  // A non-empty directory at the chosen path makes the write fail with one error.
  EXPECT_FALSE(cmds.ExportToAdif());
  EXPECT_EQ(f.messages.errors.size(), 1u);
  chosen.reset();
  EXPECT_FALSE(cmds.ExportToAdif());
  // Cancelling reports no error, so the count stays at 1.
  EXPECT_EQ(f.messages.errors.size(), 1u);
}

TEST_F(LogCommandsTest, StatisticsReportsGoToTheReportWindow) {
  std::vector<std::vector<std::string>> shown;
  cmds.ShowReport = [&](const std::vector<std::string>& lines) { shown.push_back(lines); };
  // Reports reach the caller only through ShowReport.
  cmds.HourRateReport();  // an empty log has no hour-rate report
  EXPECT_TRUE(shown.empty());
  f.Save("K1AA");
  f.Save("DL1XX", "40m");
  cmds.RunSPReport();
  cmds.HourRateReport();
  ASSERT_EQ(shown.size(), 2u);
  EXPECT_EQ(shown[0][4], "20m\t    1(100.00%)\t    0(  0.00%)");
  // Two contacts make one hour-rate line, with 2 at its end.
  EXPECT_EQ(shown[1], (std::vector<std::string>{"12:00    0   0   1   1   0   0     2"}));
}

}  // namespace
}  // namespace quorva
