// A log file deleted, cut short, replaced, grown or overwritten behind the
// program's back takes no more writes: contacts saved and edited meanwhile
// stay in memory, the roads that read back or write the whole log (Update,
// deletion, the rebuild's write-back, clearing) do nothing, the operator is
// told, and the whole log in memory goes back to a new file when he agrees.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <unistd.h>

#include <cctype>

#include <deque>
#include <filesystem>
#include <functional>
#include <string>
#include <tuple>
#include <vector>

#include "contests/contact_commit.h"
#include "contests/rescore.h"
#include "desk/log_write_back.h"
#include "engine/contest_names.h"
#include "engine/file_util.h"
#include "engine/log_edit.h"
#include "engine/log_file.h"
#include "engine/log_totals.h"
#include "engine/scoring_fixture.h"

namespace quorva {
namespace {

class AnsweringMessages final : public OperatorMessages {
 public:
  void Error(const std::string& text) override { errors.push_back(text); }
  bool Confirm(const std::string& text) override {
    questions.push_back(text);
    return yes;
  }
  bool yes = true;
  std::vector<std::string> errors, questions;
};

// Every write refused for a changed file, as the handler hears of it.
class HeardChanges {
 public:
  HeardChanges() {
    before_ = SetLogFileChangeHandler([this](const std::string& name, LogFileChange change) {
      heard.emplace_back(name, change);
    });
  }
  ~HeardChanges() { SetLogFileChangeHandler(before_); }
  std::vector<std::pair<std::string, LogFileChange>> heard;

 private:
  LogFileChangeHandler before_;
};

// The records of the file as they lie there (read as the program reads them
// would make the file the one it holds).
TQSODataArr ReadBack(const std::string& name) {
  std::vector<QSOBytes> records;
  EXPECT_TRUE(LoadLogRecords(name, records));
  TQSODataArr log;
  for (const QSOBytes& rec : records) log.push_back(DecodeQSO(rec.data()));
  return log;
}

std::vector<std::string> Calls(const TQSODataArr& log) {
  std::vector<std::string> calls;
  for (const TQSOData& q : log) calls.push_back(q.Call);
  return calls;
}

struct Damage {
  const char* name;
  std::function<void(const std::string& path)> apply;
  LogFileChange change;
  std::vector<std::string> leftInFile;  // what the file holds while writes are refused
};

std::string NameOf(const char* text) {
  std::string n;
  for (char ch : std::string(text))
    if (std::isalnum(static_cast<unsigned char>(ch))) n += ch;
  return n;
}

const Damage kDamages[] = {

        Damage{"deleted", [](const std::string& p) { ::unlink(p.c_str()); }, LogFileChange::Deleted, {}},
        Damage{"cut short", [](const std::string& p) { ASSERT_EQ(::truncate(p.c_str(), 2 * kQSORecordSize), 0); },
               LogFileChange::Truncated, {"DL1ABC", "SP9ABC"}},
        Damage{"replaced",
               [](const std::string& p) {
                 // Another program writes a log of its own and renames it over ours.
                 TQSOData q;
                 q.Call = "OTHER";
                 ASSERT_TRUE(WriteFileAtomically(p, std::string(reinterpret_cast<const char*>(EncodeQSO(q).data()),
                                                                kQSORecordSize)));
               },
               LogFileChange::Replaced, {"OTHER"}},
        Damage{"written to by another program",
               [](const std::string& p) {
                 TQSOData q;
                 q.Call = "EXTRA";
                 const QSOBytes rec = EncodeQSO(q);
                 std::string bytes;
                 ASSERT_TRUE(ReadWholeFile(p, bytes));
                 bytes.append(reinterpret_cast<const char*>(rec.data()), rec.size());
                 const int fd = ::open(p.c_str(), O_WRONLY);
                 ASSERT_GE(fd, 0);
                 ASSERT_TRUE(WriteAllAt(fd, bytes.data(), bytes.size(), 0));
                 ::close(fd);
               },
               LogFileChange::Grown, {"DL1ABC", "SP9ABC", "OK1AA", "G3XYZ", "F5ABC", "I2ABC", "EXTRA"}},
        Damage{"written over by another program",
               [](const std::string& p) {
                 // Another log of the same size copied over this one in place.
                 std::string bytes;
                 for (int i = 1; i <= 6; ++i) {
                   TQSOData q;
                   q.Call = "OTHER" + std::to_string(i);
                   bytes.append(reinterpret_cast<const char*>(EncodeQSO(q).data()), kQSORecordSize);
                 }
                 const int fd = ::open(p.c_str(), O_WRONLY | O_TRUNC);
                 ASSERT_GE(fd, 0);
                 ASSERT_TRUE(WriteAllAt(fd, bytes.data(), bytes.size(), 0));
                 ::close(fd);
               },
               LogFileChange::Rewritten,
               {"OTHER1", "OTHER2", "OTHER3", "OTHER4", "OTHER5", "OTHER6"}}};

class LogChangedBehindOurBack : public ::testing::TestWithParam<Damage> {};

TEST_P(LogChangedBehindOurBack, SavesAndAnEditStayInMemoryUntilTheLogIsWrittenBack) {
  const Damage& damage = GetParam();
  HeardChanges changes;
  test::ScoringFixture f;
  f.Select(kDxpedition);
  const ScoringContext c = f.Ctx();
  ASSERT_TRUE(LoadLogFile(f.logFile, f.log));
  for (const char* call : {"DL1ABC", "SP9ABC", "OK1AA", "G3XYZ", "F5ABC", "I2ABC"}) {
    TQSOData q = f.Qso(call);
    ASSERT_TRUE(CommitContact(c, q, ContactPoints::Score));
  }

  damage.apply(f.logFile);
  TQSOData later = f.Qso("UA3AAA");
  const LogIoResult saved = CommitContact(c, later, ContactPoints::Score);
  EXPECT_TRUE(saved) << saved.error;
  EXPECT_EQ(saved.notWritten, damage.change);
  TQSOData last = f.Qso("W1AW");
  ASSERT_TRUE(CommitContact(c, last, ContactPoints::Score));
  // The edit of the third contact must not land on whatever is record 3 now.
  TQSOData edited = f.log[2];
  edited.Call = "OK1AB";
  const LogIoResult replaced = ReplaceLogRecord(f.log, f.state.LogIndex, f.logFile, 2, edited);
  EXPECT_TRUE(replaced);
  EXPECT_EQ(replaced.notWritten, damage.change);

  const std::vector<std::string> inMemory{"DL1ABC", "SP9ABC", "OK1AB", "G3XYZ", "F5ABC", "I2ABC", "UA3AAA", "W1AW"};
  EXPECT_EQ(Calls(f.log), inMemory);
  EXPECT_EQ(changes.heard.size(), 3u);
  for (const auto& [name, change] : changes.heard) {
    EXPECT_EQ(name, f.logFile);
    EXPECT_EQ(change, damage.change);
  }
  if (damage.change == LogFileChange::Deleted) EXPECT_FALSE(FileExists(f.logFile));
  else EXPECT_EQ(Calls(ReadBack(f.logFile)), damage.leftInFile);

  // The operator declines: nothing is written.
  AnsweringMessages messages;
  messages.yes = false;
  EXPECT_EQ(OfferLogWriteBack(messages, f.logFile, f.log), WriteBackOffer::Declined);
  ASSERT_EQ(messages.questions.size(), 1u);
  EXPECT_NE(messages.questions[0].find("\"" + f.logFile + "\""), std::string::npos) << messages.questions[0];
  EXPECT_NE(messages.questions[0].find(damage.name), std::string::npos) << messages.questions[0];

  // He agrees: the file holds the whole log in memory, what was there is kept.
  messages.yes = true;
  EXPECT_EQ(OfferLogWriteBack(messages, f.logFile, f.log), WriteBackOffer::Written);
  EXPECT_TRUE(messages.errors.empty());
  EXPECT_EQ(Calls(ReadBack(f.logFile)), inMemory);
  const std::string old = ChangeFileExt(f.logFile, ".old");
  if (damage.change == LogFileChange::Deleted) EXPECT_FALSE(FileExists(old));
  else EXPECT_EQ(Calls(ReadBack(old)), damage.leftInFile);

  // Writes go to the file again, and nothing is left to offer.
  TQSOData after = f.Qso("JA1ABC");
  const LogIoResult again = CommitContact(c, after, ContactPoints::Score);
  EXPECT_TRUE(again);
  EXPECT_EQ(again.notWritten, LogFileChange::None);
  EXPECT_EQ(ReadBack(f.logFile).size(), inMemory.size() + 1);
  EXPECT_EQ(OfferLogWriteBack(messages, f.logFile, f.log), WriteBackOffer::Unchanged);
  EXPECT_EQ(messages.questions.size(), 2u);
}

// The roads that read back or write the whole log: each checks the file
// first; on a change it leaves memory and file as they are and reports the
// refusal as a failure (never as done), the handler hears of it, and the
// write-back then writes memory, never the file's records.
struct WholeLogRoad {
  const char* name;
  // Runs the road; true when it reported success.
  std::function<bool(test::ScoringFixture& f, const ScoringContext& c)> run;
};

const WholeLogRoad kWholeLogRoads[] = {
    {"Update",
     [](test::ScoringFixture& f, const ScoringContext& c) {
       const std::string backup = f.dir.File("Backup.dat");
       const RescoreResult r = RescoreLog(c, backup, [](const std::string&) { return true; });
       EXPECT_EQ(r.Outcome, RescoreOutcome::FileChanged);
       EXPECT_NE(r.Message.find(f.logFile), std::string::npos) << r.Message;
       EXPECT_FALSE(FileExists(backup));
       return r.Outcome == RescoreOutcome::Done;
     }},
    {"deletion",
     [](test::ScoringFixture& f, const ScoringContext&) {
       return bool(RemoveLogRecord(f.log, f.state.LogIndex, f.logFile, 1));
     }},
    {"rebuild write-back",
     [](test::ScoringFixture& f, const ScoringContext& c) {
       // A multiplier text the rebuild corrects: the record must be written back.
       const std::string kept = f.log[0].MultString;
       f.log[0].MultString = "stale";
       const bool ok = bool(RebuildLogTotals(c, false, FindMultRow, WriteBack::KeepOld));
       EXPECT_EQ(f.log[0].MultString, kept);
       return ok;
     }},
    {"clearing", [](test::ScoringFixture& f, const ScoringContext&) { return bool(RewriteLogFile(f.logFile, {}, true)); }},
};

class WholeLogRoadOnAChangedFile : public ::testing::TestWithParam<std::tuple<Damage, WholeLogRoad>> {};

TEST_P(WholeLogRoadOnAChangedFile, KeepsMemoryWritesNothingAndOffersTheWriteBack) {
  const auto& [damage, road] = GetParam();
  HeardChanges changes;
  test::ScoringFixture f;
  f.Select(kDxpedition);
  const ScoringContext c = f.Ctx();
  ASSERT_TRUE(LoadLogFile(f.logFile, f.log));
  for (const char* call : {"DL1ABC", "SP9ABC", "OK1AA", "G3XYZ", "F5ABC", "I2ABC"}) {
    TQSOData q = f.Qso(call);
    ASSERT_TRUE(CommitContact(c, q, ContactPoints::Score));
  }
  damage.apply(f.logFile);
  // Saved while the file takes no writes: in memory only.
  TQSOData later = f.Qso("UA3AAA");
  ASSERT_TRUE(CommitContact(c, later, ContactPoints::Score));
  const TQSODataArr before = f.log;
  std::string fileBefore;
  const bool existed = ReadWholeFile(f.logFile, fileBefore);
  const std::size_t heardBefore = changes.heard.size();

  EXPECT_FALSE(road.run(f, c));

  EXPECT_EQ(Calls(f.log), Calls(before));
  EXPECT_TRUE(f.log == before);
  std::string fileAfter;
  EXPECT_EQ(ReadWholeFile(f.logFile, fileAfter), existed);
  EXPECT_EQ(fileAfter, fileBefore);
  EXPECT_FALSE(FileExists(ChangeFileExt(f.logFile, ".old")));
  ASSERT_EQ(changes.heard.size(), heardBefore + 1);
  EXPECT_EQ(changes.heard.back().second, damage.change);

  // The write-back writes the log in memory; the file found is kept as ".old".
  AnsweringMessages messages;
  ASSERT_EQ(OfferLogWriteBack(messages, f.logFile, f.log), WriteBackOffer::Written);
  EXPECT_EQ(Calls(ReadBack(f.logFile)), Calls(before));
  if (damage.change == LogFileChange::Deleted) EXPECT_FALSE(FileExists(ChangeFileExt(f.logFile, ".old")));
  else EXPECT_EQ(Calls(ReadBack(ChangeFileExt(f.logFile, ".old"))), damage.leftInFile);
  EXPECT_EQ(CheckLogFile(f.logFile), LogFileChange::None);
}

INSTANTIATE_TEST_SUITE_P(Damages, LogChangedBehindOurBack, ::testing::ValuesIn(kDamages),
                         [](const ::testing::TestParamInfo<Damage>& info) { return NameOf(info.param.name); });

INSTANTIATE_TEST_SUITE_P(Roads, WholeLogRoadOnAChangedFile,
                         ::testing::Combine(::testing::ValuesIn(kDamages), ::testing::ValuesIn(kWholeLogRoads)),
                         [](const ::testing::TestParamInfo<std::tuple<Damage, WholeLogRoad>>& info) {
                           return NameOf(std::get<0>(info.param).name) + "_" + NameOf(std::get<1>(info.param).name);
                         });

}  // namespace
}  // namespace quorva
