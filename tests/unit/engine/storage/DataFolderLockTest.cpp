// One game to a data folder: the second to ask is refused with the holder's process id, and a
// holder that dies, even by SIGKILL, leaves the folder free.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>

#include "engine/storage/DataFolderLock.h"
#include "tests/support/TestApp.h"

using engine::DataFolderLock;

namespace {

TEST(DataFolderLock, TheSecondToAskIsRefusedUntilTheFirstLetsGo) {
  testing_support::TempDir dir;
  std::string why;
  {
    auto first = DataFolderLock::Acquire(dir.path(), why);
    ASSERT_TRUE(first) << why;
    EXPECT_FALSE(DataFolderLock::Acquire(dir.path(), why));
    EXPECT_EQ(
        why, "another game (process " + std::to_string(getpid()) + ") is using the data folder " + dir.path().string());
    DataFolderLock moved = std::move(*first);
    EXPECT_FALSE(DataFolderLock::Acquire(dir.path(), why)) << "a moved lock is still held";
  }
  EXPECT_TRUE(DataFolderLock::Acquire(dir.path(), why)) << why;

  EXPECT_FALSE(DataFolderLock::Acquire(dir.path() / "no such folder", why));
  EXPECT_NE(why.find("cannot make the lock file"), std::string::npos) << why;
}

TEST(DataFolderLock, AHolderKilledLeavesTheFolderFree) {
  testing_support::TempDir dir;
  int ready[2];
  ASSERT_EQ(pipe(ready), 0);
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    std::string why;
    auto lock = DataFolderLock::Acquire(dir.path(), why);
    const char ok = lock ? 1 : 0;
    if (write(ready[1], &ok, 1) != 1) _exit(3);
    pause();
    _exit(0);
  }
  char ok = 0;
  ASSERT_EQ(read(ready[0], &ok, 1), 1);
  ASSERT_EQ(ok, 1);
  std::string why;
  EXPECT_FALSE(DataFolderLock::Acquire(dir.path(), why));
  EXPECT_NE(why.find("process " + std::to_string(child)), std::string::npos) << why;
  kill(child, SIGKILL);
  waitpid(child, nullptr, 0);
  EXPECT_TRUE(DataFolderLock::Acquire(dir.path(), why)) << why;
  close(ready[0]);
  close(ready[1]);
}

}  // namespace
