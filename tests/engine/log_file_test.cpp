#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <thread>
#include <vector>

#include "engine/app_paths.h"
#include "engine/file_util.h"
#include "engine/log_file.h"
#include "engine/log_edit.h"
#include "engine/log_index.h"
#include "engine/record_upkeep.h"

using namespace quorva;
namespace fs = std::filesystem;

namespace {

class LogFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char tmpl[] = "/tmp/quorva-log-XXXXXX";
    dir_ = ::mkdtemp(tmpl);
    path_ = dir_ + "/test.qdk";
  }
  void TearDown() override { fs::remove_all(dir_); }

  static TQSOData Contact(const std::string& call, int points = 1) {
    TQSOData q;
    q.Call = call;
    q.Band = "20m";
    q.Mode = "CW";
    q.Points = points;
    return q;
  }
  std::uintmax_t Size() const { return fs::file_size(path_); }

  std::string dir_, path_;
};

}  // namespace

TEST_F(LogFileTest, EmptyNameUsesDefaultLogInStartDirectory) {
  std::string saved = StartDir();
  SetStartDir(dir_);
  std::string name;
  TQSODataArr log{Contact("OLD")};
  ASSERT_TRUE(LoadLogFile(name, log));
  SetStartDir(saved);
  EXPECT_EQ(name, dir_ + "/default.qdk");
  EXPECT_TRUE(log.empty());
  EXPECT_TRUE(FileExists(name));
}

TEST_F(LogFileTest, MissingFileIsCreatedEmpty) {
  TQSODataArr log;
  ASSERT_TRUE(LoadLogFile(path_, log));
  EXPECT_TRUE(log.empty());
  EXPECT_EQ(Size(), 0u);
}

TEST_F(LogFileTest, AppendedRecordsLoadInOrderDeletedOnesIncluded) {
  ASSERT_TRUE(AppendLogRecord(path_, Contact("K1ABC")));
  ASSERT_TRUE(AppendLogRecord(path_, Contact("DL1XYZ", -1)));
  EXPECT_EQ(Size(), 2 * kQSORecordSize);
  TQSODataArr log;
  ASSERT_TRUE(LoadLogFile(path_, log));
  ASSERT_EQ(log.size(), 2u);
  EXPECT_EQ(log[0].Call, "K1ABC");
  EXPECT_EQ(log[1].Points, -1);
}

TEST_F(LogFileTest, TornLastRecordIsIgnoredAndOverwrittenByTheNextAppend) {
  ASSERT_TRUE(AppendLogRecord(path_, Contact("K1ABC")));
  {
    std::ofstream f(path_, std::ios::binary | std::ios::app);
    f << std::string(100, 'Z');
  }
  TQSODataArr log;
  ASSERT_TRUE(LoadLogFile(path_, log));
  EXPECT_EQ(log.size(), 1u);
  ASSERT_TRUE(AppendLogRecord(path_, Contact("W1AW")));
  EXPECT_EQ(Size(), 2 * kQSORecordSize);
  ASSERT_TRUE(LoadLogFile(path_, log));
  ASSERT_EQ(log.size(), 2u);
  EXPECT_EQ(log[1].Call, "W1AW");
}

TEST_F(LogFileTest, RewritesOneRecordInPlace) {
  for (auto c : {"A1A", "B1B", "C1C"}) ASSERT_TRUE(AppendLogRecord(path_, Contact(c)));
  ASSERT_TRUE(RewriteLogRecord(path_, 1, Contact("B1B", -1)));
  TQSODataArr log;
  ASSERT_TRUE(LoadLogFile(path_, log));
  ASSERT_EQ(log.size(), 3u);
  EXPECT_EQ(log[1].Points, -1);
  EXPECT_EQ(log[2].Call, "C1C");
}

TEST_F(LogFileTest, RewriteInPlaceOfAMissingFileFails) {
  EXPECT_FALSE(RewriteLogRecord(path_, 0, Contact("A1A")));
  EXPECT_FALSE(FileExists(path_));
}

TEST_F(LogFileTest, ARecordPastTheEndOfTheFileIsNeverWritten) {
  // A file the program never read: its size is all there is to go by.
  ASSERT_TRUE(WriteFileAtomically(path_, std::string(2 * kQSORecordSize, '\0')));
  const LogIoResult r = RewriteLogRecord(path_, 5, Contact("A1A"));
  EXPECT_FALSE(r);
  EXPECT_NE(r.error.find("no record 6"), std::string::npos) << r.error;
  EXPECT_EQ(Size(), 2 * kQSORecordSize);
}

// Every write of a log the program holds first checks that the name still
// leads to that file at that size; when not, nothing is written and the
// handler hears of it.
TEST_F(LogFileTest, AChangeBehindTheProgramsBackStopsEveryWrite) {
  struct Case {
    const char* what;
    std::function<void(const std::string&)> damage;
    LogFileChange change;
  };
  const Case cases[] = {
      {"deleted", [](const std::string& p) { fs::remove(p); }, LogFileChange::Deleted},
      {"cut", [](const std::string& p) { fs::resize_file(p, kQSORecordSize); }, LogFileChange::Truncated},
      {"replaced", [](const std::string& p) { ASSERT_TRUE(WriteFileAtomically(p, std::string(3 * kQSORecordSize, 'x'))); },
       LogFileChange::Replaced},
      {"grown", [](const std::string& p) { fs::resize_file(p, 4 * kQSORecordSize); }, LogFileChange::Grown},
      // Another log of the same size copied over this one (same file, same size).
      {"overwritten in place",
       [](const std::string& p) {
         const int fd = ::open(p.c_str(), O_WRONLY | O_TRUNC);
         ASSERT_GE(fd, 0);
         const std::string other(3 * kQSORecordSize, 'y');
         ASSERT_TRUE(WriteAllAt(fd, other.data(), other.size(), 0));
         ::close(fd);
       },
       LogFileChange::Rewritten},
  };
  using Write = std::function<LogIoResult(const std::string&)>;
  const Write writes[] = {
      [](const std::string& p) { return AppendLogRecord(p, Contact("NEW")); },
      [](const std::string& p) {
        const TQSOData two[] = {Contact("NEW1"), Contact("NEW2")};
        return AppendLogRecords(p, two, 2);
      },
      [](const std::string& p) { return RewriteLogRecord(p, 1, Contact("EDIT")); },
      [](const std::string& p) { return RewriteLogRecords(p, {{0, Contact("EDIT")}}); },
      // The whole-log writes report the refusal as a failure.
      [](const std::string& p) { return RewriteLogFile(p, {Contact("ALL")}, false); },
      [](const std::string& p) { return RewriteLogFile(p, {Contact("ALL")}, true); },
  };
  constexpr std::size_t kFirstWholeLogWrite = 4;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove(path_);
    ASSERT_TRUE(WriteLogBack(path_, {Contact("A1A"), Contact("B1B"), Contact("C1C")}));
    fs::remove(ChangeFileExt(path_, ".old"));
    TQSODataArr log;
    ASSERT_TRUE(LoadLogFile(path_, log));
    c.damage(path_);
    std::string before;
    const bool existed = ReadWholeFile(path_, before);
    std::vector<std::string> heard;
    const LogFileChangeHandler kept = SetLogFileChangeHandler(
        [&heard](const std::string& name, LogFileChange) { heard.push_back(name); });
    for (std::size_t w = 0; w < std::size(writes); ++w) {
      SCOPED_TRACE(w);
      const LogIoResult r = writes[w](path_);
      EXPECT_EQ(r.ok, w < kFirstWholeLogWrite) << r.error;
      EXPECT_FALSE(r.Written());
      EXPECT_EQ(r.notWritten, c.change);
      std::string after;
      EXPECT_EQ(ReadWholeFile(path_, after), existed);
      EXPECT_EQ(after, before);
    }
    SetLogFileChangeHandler(kept);
    EXPECT_EQ(heard, std::vector<std::string>(std::size(writes), path_));
    EXPECT_EQ(CheckLogFile(path_), c.change);
    EXPECT_FALSE(LogFileChangeText(path_, c.change, log.size()).empty());

    // Written back whole, the log is the program's again.
    ASSERT_TRUE(WriteLogBack(path_, log));
    EXPECT_EQ(CheckLogFile(path_), LogFileChange::None);
    EXPECT_EQ(FileExists(ChangeFileExt(path_, ".old")), existed);
    LogIoResult again = AppendLogRecord(path_, Contact("D1D"));
    EXPECT_TRUE(again);
    EXPECT_EQ(again.notWritten, LogFileChange::None);
    EXPECT_EQ(Size(), 4 * kQSORecordSize);
  }
}

TEST_F(LogFileTest, ALogDirectoryIsRefusedAsAnUnreadableLog) {
  fs::create_directory(path_);
  TQSODataArr log;
  const LogIoResult r = LoadLogFile(path_, log);
  EXPECT_FALSE(r);
  EXPECT_NE(r.error.find(std::strerror(EISDIR)), std::string::npos) << r.error;
}

TEST_F(LogFileTest, DatesAndFrequenciesThatAreNoNumberMarkADamagedRecord) {
  TQSODataArr onDisk{Contact("A1A"), Contact("B1B"), Contact("C1C"), Contact("D1D")};
  onDisk[1].Freq = std::numeric_limits<double>::quiet_NaN();
  onDisk[2].QSODate = std::numeric_limits<double>::infinity();
  onDisk[3].ModTime = -std::numeric_limits<double>::infinity();
  onDisk[0].Freq = 14025000;
  ASSERT_TRUE(RewriteLogFile(path_, onDisk, false));
  TQSODataArr log;
  const LogIoResult r = LoadLogFile(path_, log);
  ASSERT_TRUE(r);
  EXPECT_EQ(r.damagedRecords, 3u);
  // They keep their places: record i of the file stays element i of the log.
  ASSERT_EQ(log.size(), 4u);
  EXPECT_EQ(log[1].Call, "B1B");
  EXPECT_EQ(log[0].Freq, 14025000);
  EXPECT_EQ(log[1].Freq, 0);
  EXPECT_EQ(log[2].QSODate, 0);
  EXPECT_EQ(log[3].ModTime, 0);
}

// The server's log held open notices that its name leads elsewhere.
TEST_F(LogFileTest, HeldLogNoticesItsNameNoLongerLeadsToIt) {
  HeldLogFile held;
  ASSERT_TRUE(held.Open(path_));
  EXPECT_EQ(held.NameChange(), LogFileChange::None);
  fs::rename(path_, path_ + ".moved");
  EXPECT_EQ(held.NameChange(), LogFileChange::Deleted);
  ASSERT_TRUE(WriteFileAtomically(path_, ""));
  EXPECT_EQ(held.NameChange(), LogFileChange::Replaced);
  ASSERT_TRUE(held.Open(path_));
  EXPECT_EQ(held.NameChange(), LogFileChange::None);
}

TEST_F(LogFileTest, WholeRewriteKeepsThePreviousFileAsOld) {
  for (auto c : {"A1A", "B1B"}) ASSERT_TRUE(AppendLogRecord(path_, Contact(c)));
  ASSERT_TRUE(RewriteLogFile(path_, {Contact("B1B")}, true));
  TQSODataArr log, old;
  ASSERT_TRUE(LoadLogFile(path_, log));
  std::string oldName = dir_ + "/test.old";
  ASSERT_TRUE(LoadLogFile(oldName, old));
  EXPECT_EQ(log.size(), 1u);
  EXPECT_EQ(old.size(), 2u);
  // A second rewrite replaces the earlier copy.
  ASSERT_TRUE(RewriteLogFile(path_, {}, true));
  ASSERT_TRUE(LoadLogFile(oldName, old));
  EXPECT_EQ(old.size(), 1u);
}

// A file system without hard links (FAT and exFAT sticks, many network
// mounts): the previous log is copied instead, still kept as ".old". Deleting
// a contact and clearing the log both take this road.
TEST_F(LogFileTest, WithoutHardLinksThePreviousFileIsCopied) {
  struct NoLinks {
    HardLinkCall previous = SetHardLinkCall([](const char*, const char*) {
      errno = EPERM;
      return -1;
    });
    ~NoLinks() { SetHardLinkCall(previous); }
  } noLinks;
  for (auto c : {"A1A", "B1B", "C1C"}) ASSERT_TRUE(AppendLogRecord(path_, Contact(c)));
  TQSODataArr log;
  ASSERT_TRUE(LoadLogFile(path_, log));
  LogCallIndex index;
  index.Rebuild(log);
  const LogIoResult removed = RemoveLogRecord(log, index, path_, 1);
  ASSERT_TRUE(removed) << removed.error;
  TQSODataArr onDisk, old;
  std::string oldName = dir_ + "/test.old";
  ASSERT_TRUE(LoadLogFile(path_, onDisk));
  ASSERT_TRUE(LoadLogFile(oldName, old));
  EXPECT_EQ(onDisk.size(), 2u);
  EXPECT_EQ(old.size(), 3u);
  // "Clear log".
  const LogIoResult cleared = RewriteLogFile(path_, {}, true);
  ASSERT_TRUE(cleared) << cleared.error;
  EXPECT_EQ(Size(), 0u);
  ASSERT_TRUE(LoadLogFile(oldName, old));
  EXPECT_EQ(old.size(), 2u);
  for (const auto& e : fs::directory_iterator(dir_))
    EXPECT_EQ(e.path().string().find(".tmp~"), std::string::npos) << e.path();
}

// Any other failure to keep the previous file is reported and changes nothing.
TEST_F(LogFileTest, APreviousFileThatCannotBeKeptIsReported) {
  struct Refused {
    HardLinkCall previous = SetHardLinkCall([](const char*, const char*) {
      errno = EACCES;
      return -1;
    });
    ~Refused() { SetHardLinkCall(previous); }
  } refused;
  for (auto c : {"A1A", "B1B"}) ASSERT_TRUE(AppendLogRecord(path_, Contact(c)));
  const LogIoResult r = RewriteLogFile(path_, {}, true);
  EXPECT_FALSE(r.ok);
  EXPECT_NE(r.error.find("test.old"), std::string::npos) << r.error;
  TQSODataArr log;
  ASSERT_TRUE(LoadLogFile(path_, log));
  EXPECT_EQ(log.size(), 2u);
}

TEST_F(LogFileTest, UnreadableExistingLogIsReportedAndNeverReplaced) {
  if (::geteuid() == 0) {
    // root reads any file; a directory in the log's place is unreadable as a log for everyone.
    fs::create_directory(path_);
    TQSODataArr log{Contact("KEEP")};
    LogIoResult r = LoadLogFile(path_, log);
    EXPECT_FALSE(r.ok);
    EXPECT_FALSE(r.error.empty());
    EXPECT_TRUE(fs::is_directory(path_));
    return;
  }
  ASSERT_TRUE(AppendLogRecord(path_, Contact("A1A")));
  ::chmod(path_.c_str(), 0);
  TQSODataArr log;
  EXPECT_FALSE(LoadLogFile(path_, log));
  ::chmod(path_.c_str(), 0644);
  EXPECT_EQ(Size(), kQSORecordSize);
}

TEST_F(LogFileTest, AppendToAnUnwritableLogReportsTheFailure) {
  fs::create_directory(path_);
  LogIoResult r = AppendLogRecord(path_, Contact("A1A"));
  EXPECT_FALSE(r.ok);
  EXPECT_NE(r.error.find("test.qdk"), std::string::npos);
}

// The held-open log writes where the one-shot functions do: appends go over a
// torn last record, rewrites stay in place, and what it wrote loads back.
TEST_F(LogFileTest, HeldLogWritesWhereTheLogFunctionsDo) {
  ASSERT_TRUE(AppendLogRecord(path_, Contact("K1ABC")));
  {
    std::ofstream f(path_, std::ios::binary | std::ios::app);
    f << std::string(100, 'Z');
  }
  HeldLogFile held;
  ASSERT_TRUE(held.Open(path_));
  EXPECT_FALSE(held.Unsynced());
  ASSERT_TRUE(held.Append(EncodeQSO(Contact("W1AW"))));
  ASSERT_TRUE(held.Append(EncodeQSO(Contact("G3XYZ"))));
  ASSERT_TRUE(held.Rewrite(0, EncodeQSO(Contact("K1ABC", -1))));
  EXPECT_FALSE(held.Rewrite(3, EncodeQSO(Contact("F5AB"))));  // not in the file
  // Written means readable at once, before any flush.
  EXPECT_TRUE(held.Unsynced());
  EXPECT_EQ(Size(), 3 * kQSORecordSize);
  TQSODataArr log;
  ASSERT_TRUE(LoadLogFile(path_, log));
  ASSERT_EQ(log.size(), 3u);
  EXPECT_EQ(log[0].Points, -1);
  EXPECT_EQ(log[1].Call, "W1AW");
  EXPECT_EQ(log[2].Call, "G3XYZ");
  ASSERT_TRUE(held.Sync());
  EXPECT_FALSE(held.Unsynced());
  ASSERT_TRUE(held.Close());
  ASSERT_TRUE(LoadLogFile(path_, log));
  EXPECT_EQ(log.size(), 3u);

  // A missing file is created on open.
  HeldLogFile fresh;
  ASSERT_TRUE(fresh.Open(dir_ + "/new.qdk"));
  EXPECT_TRUE(FileExists(dir_ + "/new.qdk"));
}

// A flush on a thread of its own: the writes go on meanwhile, what they wrote
// waits for the next flush, and the end is taken once.
TEST_F(LogFileTest, HeldLogFlushesBesideItsWrites) {
  HeldLogFile held;
  ASSERT_TRUE(held.Open(path_));
  EXPECT_FALSE(held.StartSync({})) << "nothing written";
  ASSERT_TRUE(held.Append(EncodeQSO(Contact("K1ABC"))));
  std::atomic<bool> done{false};
  ASSERT_TRUE(held.StartSync([&] { done = true; }));
  EXPECT_FALSE(held.StartSync({})) << "one runs";
  ASSERT_TRUE(held.Append(EncodeQSO(Contact("W1AW"))));
  EXPECT_TRUE(held.Unsynced());
  for (int i = 0; i < 5000 && !done; ++i) usleep(1000);
  EXPECT_TRUE(done);
  EXPECT_TRUE(held.FinishSync());
  EXPECT_TRUE(held.Unsynced()) << "written while the flush ran";
  ASSERT_TRUE(held.StartSync({}));
  // Closing waits for the flush that runs and flushes the rest.
  ASSERT_TRUE(held.Append(EncodeQSO(Contact("G3XYZ"))));
  ASSERT_TRUE(held.Close());
  EXPECT_FALSE(held.Unsynced());
  TQSODataArr log;
  ASSERT_TRUE(LoadLogFile(path_, log));
  EXPECT_EQ(log.size(), 3u);

  // A failure is reported by the end taken, once.
  HeldLogFile full;
  ASSERT_TRUE(full.Open("/dev/full"));
  EXPECT_FALSE(full.Append(EncodeQSO(Contact("K1ABC"))));
  ASSERT_TRUE(full.StartSync({}));
  LogIoResult r = full.FinishSync();
  EXPECT_FALSE(r);
  EXPECT_NE(r.error.find("Cannot flush the log file \"/dev/full\""), std::string::npos);
  EXPECT_TRUE(full.FinishSync());
  EXPECT_TRUE(full.Sync());
}

TEST_F(LogFileTest, HeldLogReportsWhatItCannotWriteOrFlush) {
  // The full device takes no byte and cannot be flushed.
  HeldLogFile full;
  ASSERT_TRUE(full.Open("/dev/full"));
  LogIoResult r = full.Append(EncodeQSO(Contact("K1ABC")));
  EXPECT_FALSE(r);
  EXPECT_NE(r.error.find("/dev/full"), std::string::npos);
  EXPECT_FALSE(full.Sync());
  EXPECT_TRUE(full.Sync()) << "a flush failure is reported once";

  // A log that cannot be opened is tried again by the next write.
  HeldLogFile later;
  EXPECT_FALSE(later.Open(dir_ + "/sub/test.qdk"));
  EXPECT_FALSE(later.IsOpen());
  EXPECT_FALSE(later.Append(EncodeQSO(Contact("K1ABC"))));
  fs::create_directory(dir_ + "/sub");
  EXPECT_TRUE(later.Append(EncodeQSO(Contact("K1ABC"))));
  EXPECT_TRUE(later.IsOpen());
  EXPECT_EQ(fs::file_size(dir_ + "/sub/test.qdk"), kQSORecordSize);
}

// Writes whose flush is left for later are in the file when they return;
// the flush of both (one file, held once) runs off the caller's thread, and
// the end is taken there. A flush that fails is reported once, with the file.
TEST_F(LogFileTest, WritesFlushedLaterAreInTheFileAndFlushedOffTheCallersThread) {
  ASSERT_TRUE(RewriteLogFile(path_, {Contact("A1A")}, false));
  LogFlushLater later;
  EXPECT_FALSE(later.Pending());
  const TQSOData added[] = {Contact("K1ABC"), Contact("DL1ABC")};
  ASSERT_TRUE(AppendLogRecords(path_, added, 2, &later));
  ASSERT_TRUE(RewriteLogRecords(path_, {{0, Contact("B2B")}}, &later));
  EXPECT_TRUE(later.Pending());
  TQSODataArr log;
  std::string name = path_;
  ASSERT_TRUE(LoadLogFile(name, log));
  ASSERT_EQ(log.size(), 3u);
  EXPECT_EQ(log[0].Call, "B2B");
  EXPECT_EQ(log[2].Call, "DL1ABC");

  std::atomic<int> flushes{0};
  const std::thread::id caller = std::this_thread::get_id();
  std::atomic<bool> offThread{false};
  ASSERT_TRUE(later.Start([&] {
    ++flushes;
    offThread = std::this_thread::get_id() != caller;
  }));
  EXPECT_FALSE(later.Start({})) << "one flush at a time";
  EXPECT_TRUE(later.Finish());
  EXPECT_EQ(flushes, 1);
  EXPECT_TRUE(offThread);
  EXPECT_FALSE(later.Pending());
  EXPECT_FALSE(later.Start({})) << "nothing left to flush";

  // The full device takes writes to the kernel but no flush.
  const int full = ::open("/dev/full", O_WRONLY | O_CLOEXEC);
  ASSERT_GE(full, 0);
  later.Hold(full, "/dev/full");
  ASSERT_TRUE(later.Start({}));
  const LogIoResult r = later.Finish();
  EXPECT_FALSE(r);
  EXPECT_NE(r.error.find("Cannot flush the log file \"/dev/full\""), std::string::npos);
  EXPECT_TRUE(later.Finish());
  EXPECT_TRUE(later.FlushNow());
}

TEST_F(LogFileTest, ANameWithoutExtensionGetsTheLogExtensionUnlessItNamesAFile) {
  { std::ofstream(dir_ + "/existing"); }
  const struct {
    std::string typed, opened;
  } cases[] = {
      {dir_ + "/cq2026", dir_ + "/cq2026.qdk"},
      {dir_ + "/cq2026.", dir_ + "/cq2026.qdk"},
      {dir_ + "/cq2026.qdk", dir_ + "/cq2026.qdk"},
      {dir_ + "/cq2026.log", dir_ + "/cq2026.log"},  // an extension of the operator's own
      {dir_ + "/.hidden", dir_ + "/.hidden.qdk"},
      {dir_ + "/existing", dir_ + "/existing"},
      {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(LogFileNameOf(c.typed), c.opened) << c.typed;
}

// A write cut short by a kill leaves "<file>.tmp~<pid>[.<n>]" behind: the
// start removes those of processes gone (and of its own id), nothing else.
TEST_F(LogFileTest, StaleTemporaryFilesOfOurNamingAreRemovedAtStart) {
  const pid_t child = ::fork();
  if (child == 0) ::_exit(0);
  ASSERT_GT(child, 0);
  ::waitpid(child, nullptr, 0);
  const std::string dead = std::to_string(child), own = std::to_string(::getpid()),
                    running = std::to_string(::getppid());
  const struct {
    std::string name;
    bool stays;
  } files[] = {
      {"default.qdk.tmp~" + dead + ".3", false}, {"Backup.dat.tmp~" + dead, false},
      {"quorva.ini.tmp~" + own + ".0", false},   {"default.qdk.tmp~" + running + ".1", true},
      {"default.qdk", true},                     {"notes.tmp~draft", true},
      {"notes.tmp~" + dead + ".x", true},        {".tmp~" + dead, true},
  };
  for (const auto& f : files) std::ofstream(dir_ + "/" + f.name) << "x";
  EXPECT_EQ(RemoveStaleTempFiles(dir_), 3u);
  for (const auto& f : files) EXPECT_EQ(fs::exists(dir_ + "/" + f.name), f.stays) << f.name;
}
