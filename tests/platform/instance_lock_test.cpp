/*
 * Checks that one InstanceLock per directory can be held at a time. A second lock on the same
 * directory is busy and names the holder's pid, while a lock on another directory is unaffected.
 * The lock comes free when its holder is destroyed, or when the holding process ends without
 * running any destructor. A directory where the lock file cannot be made is reported as an error,
 * with the file's path, rather than as a busy lock.
 */
#include "platform/instance_lock/instance_lock.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <memory>

#include "engine/temp_dir.h"

namespace quorva {
namespace {

TEST(InstanceLockTest, SecondProgramInTheSameDirectoryIsKeptOutUntilTheFirstEnds) {
  test::TempDir dir;
  auto first = std::make_unique<InstanceLock>(dir.Path());
  ASSERT_TRUE(first->Held()) << first->Error();

  InstanceLock second(dir.Path());
  EXPECT_FALSE(second.Held());
  EXPECT_TRUE(second.Busy());
  // The first lock is held by this same process, so the second lock sees this process's own pid as
  // the holder.
  EXPECT_EQ(second.HolderPid(), static_cast<long>(::getpid()));

  // Another directory is another log.
  test::TempDir other;
  EXPECT_TRUE(InstanceLock(other.Path()).Held());

  first.reset();
  InstanceLock third(dir.Path());
  EXPECT_TRUE(third.Held());
}

TEST(InstanceLockTest, HolderThatDiesWithoutCleaningUpLeavesNoStaleLock) {
  test::TempDir dir;
  int toParent[2], toChild[2];
  ASSERT_EQ(::pipe(toParent), 0);
  ASSERT_EQ(::pipe(toChild), 0);
  // The child takes the lock and reports it through toParent, then blocks on toChild so the parent
  // can probe while the lock is still held. Its _exit skips all destructors, so only the end of
  // the process can free the lock.
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    auto* lock = new InstanceLock(dir.Path());  // never destroyed: the process just ends
    const char held = lock->Held() ? '1' : '0';
    (void)!::write(toParent[1], &held, 1);
    char go;
    (void)!::read(toChild[0], &go, 1);
    ::_exit(0);
  }
  char held = 0;
  ASSERT_EQ(::read(toParent[0], &held, 1), 1);
  EXPECT_EQ(held, '1');
  {
    InstanceLock whileChildRuns(dir.Path());
    EXPECT_TRUE(whileChildRuns.Busy());
    EXPECT_EQ(whileChildRuns.HolderPid(), static_cast<long>(child));
  }
  (void)!::write(toChild[1], "x", 1);
  int status = 0;
  ::waitpid(child, &status, 0);
  EXPECT_TRUE(InstanceLock(dir.Path()).Held());
  for (int fd : {toParent[0], toParent[1], toChild[0], toChild[1]}) ::close(fd);
}

TEST(InstanceLockTest, DirectoryThatCannotHoldTheFileIsAnErrorNotABusyLock) {
  test::TempDir dir;
  InstanceLock lock(dir.File("missing/deeper"));
  EXPECT_FALSE(lock.Held());
  EXPECT_FALSE(lock.Busy());
  EXPECT_NE(lock.Error().find("missing/deeper/quorva.lock"), std::string::npos) << lock.Error();
}

}  // namespace
}  // namespace quorva
