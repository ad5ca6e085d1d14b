// A log file deleted or cut short behind the program's back takes no more
// writes: contacts saved and edited meanwhile stay in memory, the operator is
// told, and the whole log in memory goes back to a new file when he agrees.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <unistd.h>

#include <cctype>

#include <deque>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "contests/contact_commit.h"
#include "desk/log_write_back.h"
#include "engine/contest_names.h"
#include "engine/file_util.h"
#include "engine/log_edit.h"
#include "engine/log_file.h"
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
  EXPECT_FALSE(OfferLogWriteBack(messages, f.logFile, f.log));
  ASSERT_EQ(messages.questions.size(), 1u);
  EXPECT_NE(messages.questions[0].find("\"" + f.logFile + "\""), std::string::npos) << messages.questions[0];
  EXPECT_NE(messages.questions[0].find(damage.name), std::string::npos) << messages.questions[0];

  // He agrees: the file holds the whole log in memory, what was there is kept.
  messages.yes = true;
  EXPECT_TRUE(OfferLogWriteBack(messages, f.logFile, f.log));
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
  EXPECT_FALSE(OfferLogWriteBack(messages, f.logFile, f.log));
  EXPECT_EQ(messages.questions.size(), 2u);
}

INSTANTIATE_TEST_SUITE_P(
    Damages, LogChangedBehindOurBack,
    ::testing::Values(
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
               LogFileChange::Grown, {"DL1ABC", "SP9ABC", "OK1AA", "G3XYZ", "F5ABC", "I2ABC", "EXTRA"}}),
    [](const ::testing::TestParamInfo<Damage>& info) {
      std::string n;
      for (char ch : std::string(info.param.name))
        if (std::isalnum(static_cast<unsigned char>(ch))) n += ch;
      return n;
    });

}  // namespace
}  // namespace quorva
