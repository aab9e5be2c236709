// One game to a data folder: the second to ask is refused with the holder's process id, a
// holder that dies, even by SIGKILL, leaves the folder free, deleting the lock's file frees
// nothing, and a folder that cannot be written is said to be read-only.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "engine/storage/DataFolderLock.h"
#include "tests/support/TestApp.h"

using engine::DataFolderLock;
using Kind = engine::DataFolderLock::Refusal::Kind;

namespace {

TEST(DataFolderLock, TheSecondToAskIsRefusedUntilTheFirstLetsGo) {
  testing_support::TempDir dir;
  DataFolderLock::Refusal why;
  {
    auto first = DataFolderLock::Acquire(dir.path(), why);
    ASSERT_TRUE(first) << why.text;
    EXPECT_FALSE(DataFolderLock::Acquire(dir.path(), why));
    EXPECT_EQ(why.kind, Kind::Taken);
    EXPECT_EQ(why.text, "another game (process " + std::to_string(getpid()) + ") is using the data folder " +
                            dir.path().string());
    DataFolderLock moved = std::move(*first);
    EXPECT_FALSE(DataFolderLock::Acquire(dir.path(), why)) << "a moved lock is still held";
  }
  EXPECT_TRUE(DataFolderLock::Acquire(dir.path(), why)) << why.text;

  EXPECT_FALSE(DataFolderLock::Acquire(dir.path() / "no such folder", why));
  EXPECT_EQ(why.kind, Kind::Fault);
  EXPECT_NE(why.text.find("cannot open the data folder"), std::string::npos) << why.text;
}

// Someone clearing the folder by hand while the game runs: the lock's file goes, or is replaced
// by another, and a second game is still turned away.
TEST(DataFolderLock, DeletingOrReplacingItsFileFreesNothing) {
  testing_support::TempDir dir;
  DataFolderLock::Refusal why;
  auto held = DataFolderLock::Acquire(dir.path(), why);
  ASSERT_TRUE(held) << why.text;
  const std::filesystem::path file = dir.path() / DataFolderLock::kFileName;
  ASSERT_TRUE(std::filesystem::remove(file));
  EXPECT_FALSE(DataFolderLock::Acquire(dir.path(), why)) << "a second game took the folder";
  EXPECT_EQ(why.kind, Kind::Taken);
  EXPECT_EQ(why.text, "another game is using the data folder " + dir.path().string());
  dir.Write(DataFolderLock::kFileName, "12345\n");
  EXPECT_FALSE(DataFolderLock::Acquire(dir.path(), why)) << "a second game took the folder";
  EXPECT_NE(why.text.find("(process 12345)"), std::string::npos) << why.text;
}

TEST(DataFolderLock, AHolderKilledLeavesTheFolderFree) {
  testing_support::TempDir dir;
  int ready[2];
  ASSERT_EQ(pipe(ready), 0);
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    DataFolderLock::Refusal why;
    auto lock = DataFolderLock::Acquire(dir.path(), why);
    const char ok = lock ? 1 : 0;
    if (write(ready[1], &ok, 1) != 1) _exit(3);
    pause();
    _exit(0);
  }
  char ok = 0;
  ASSERT_EQ(read(ready[0], &ok, 1), 1);
  ASSERT_EQ(ok, 1);
  DataFolderLock::Refusal why;
  EXPECT_FALSE(DataFolderLock::Acquire(dir.path(), why));
  EXPECT_NE(why.text.find("process " + std::to_string(child)), std::string::npos) << why.text;
  kill(child, SIGKILL);
  waitpid(child, nullptr, 0);
  EXPECT_TRUE(DataFolderLock::Acquire(dir.path(), why)) << why.text;
  close(ready[0]);
  close(ready[1]);
}

// A folder the player may read but not write. Root may write anywhere, so the asking is done by
// a child that gives up root first.
TEST(DataFolderLock, AFolderThatCannotBeWrittenIsSaidToBeReadOnly) {
  testing_support::TempDir dir;
  const std::filesystem::path folder = dir.path() / "data";
  std::filesystem::create_directories(folder);
  std::filesystem::permissions(folder, std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec |
                                           std::filesystem::perms::group_read | std::filesystem::perms::group_exec |
                                           std::filesystem::perms::others_read | std::filesystem::perms::others_exec);
  int answer[2];
  ASSERT_EQ(pipe(answer), 0);
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) _exit(3);
    DataFolderLock::Refusal why;
    const bool got = DataFolderLock::Acquire(folder, why).has_value();
    const std::string said = got ? "locked" : std::to_string(static_cast<int>(why.kind)) + " " + why.text;
    if (write(answer[1], said.data(), said.size()) != static_cast<ssize_t>(said.size())) _exit(3);
    _exit(0);
  }
  close(answer[1]);
  std::string said;
  char buffer[512];
  for (ssize_t n; (n = read(answer[0], buffer, sizeof buffer)) > 0;) said.append(buffer, static_cast<size_t>(n));
  close(answer[0]);
  int status = 0;
  waitpid(child, &status, 0);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the child could not ask";
  EXPECT_EQ(said, std::to_string(static_cast<int>(Kind::ReadOnly)) + " the data folder " + folder.string() +
                      " is read-only (Permission denied)");
  std::filesystem::permissions(folder, std::filesystem::perms::owner_write, std::filesystem::perm_options::add);
}

}  // namespace
