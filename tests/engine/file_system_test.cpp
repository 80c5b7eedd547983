/*
 * Tests file writing, deletion, folder creation, the clearing of leftover temporaries and bounded
 * reading against real files in a temporary folder. Writes are judged by the target's content and
 * by the number of entries left beside it, since a temporary that outlives its write would raise
 * that count. The clean-up test depends on process ids embedded in file names, so it makes a dead
 * process of its own and uses the running test as the live one.
 */
#include "engine/fs/file_system.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "tests/support/test_packages.h"
#include "tests/support/test_world.h"

namespace fs = std::filesystem;
using engine::FileSystem;

namespace {
// Counts hidden files and folders too, but doesn't descend, so a leftover dot-named temporary
// shows up.
size_t FileCount(const fs::path& dir) {
  size_t n = 0;
  for ([[maybe_unused]] const auto& e : fs::directory_iterator(dir)) ++n;
  return n;
}
}  // namespace

TEST(FileSystem, WriteAllBytesReplacesTheFileAndLeavesNoTemporary) {
  tt::test::TempDir dir;
  fs::path file = dir.path() / "Neon Skyline";
  ASSERT_TRUE(FileSystem::WriteAllBytes(file, "first"));
  // The explicit length keeps the zero byte and what follows; built from the bare literal, the
  // string would end after "sec".
  ASSERT_TRUE(FileSystem::WriteAllBytes(file, std::string("sec\0ond", 7)));
  EXPECT_EQ(tt::test::ReadFile(file), std::string("sec\0ond", 7));
  EXPECT_EQ(FileCount(dir.path()), 1u);
  EXPECT_TRUE(FileSystem::Exists(file));
  EXPECT_FALSE(FileSystem::Exists(dir.path()));  // a folder is not a file
}

TEST(FileSystem, AFailedWriteKeepsTheOldFileAndLeavesNothingBehind) {
  tt::test::TempDir dir;
  // The parent folder doesn't exist, and the write must not create it: the count below stays at
  // zero.
  EXPECT_FALSE(FileSystem::WriteAllBytes(dir.path() / "missing" / "file", "x"));
  EXPECT_EQ(FileCount(dir.path()), 0u);
  // A folder in the way of the rename: the write fails and the temporary goes.
  fs::create_directories(dir.path() / "busy" / "inner");
  EXPECT_FALSE(FileSystem::WriteAllBytes(dir.path() / "busy", "x"));
  EXPECT_EQ(FileCount(dir.path()), 1u);
  EXPECT_TRUE(fs::is_directory(dir.path() / "busy" / "inner"));
}

TEST(FileSystem, DeleteAndCreateDirectory) {
  tt::test::TempDir dir;
  fs::path nested = dir.path() / "a" / "b" / "Musics";
  EXPECT_TRUE(FileSystem::CreateDirectory(nested));
  EXPECT_TRUE(FileSystem::CreateDirectory(nested));  // already there
  fs::path file = nested / "x";
  tt::test::WriteFile(file, "x");
  EXPECT_TRUE(FileSystem::Delete(file));
  EXPECT_FALSE(fs::exists(file));
  // Success means the file is absent afterwards, not that this call removed it.
  EXPECT_TRUE(FileSystem::Delete(file));  // gone already
}

TEST(FileSystem, StaleTemporariesOfDeadProcessesAreRemovedAndLiveOnesKept) {
  tt::test::TempDir dir;
  // A child that has exited stands for a writer killed mid-save.
  pid_t dead = fork();
  // _exit skips the exit handlers and stream flushing inherited from the test runner, which would
  // otherwise run a second time in the child.
  if (dead == 0) _exit(0);
  ASSERT_GT(dead, 0);
  // Reaps the child. Until then it remains a zombie whose pid still exists.
  waitpid(dead, nullptr, 0);
  const std::string deadPid = std::to_string(dead), livePid = std::to_string(getpid());
  const std::vector<std::string> stale = {".Neon Skyline.tmp" + deadPid + "-0", ".prefs.db.tmp" + deadPid + "-17"};
  const std::vector<std::string> kept = {
      ".Neon Skyline.tmp" + livePid + "-3",  // this process is still writing it
      "Neon Skyline",                        // the packages themselves
      "Glass Tide.tmp" + deadPid + "-1",     // not hidden: not one of ours
      ".x.tmp" + deadPid + "-",              // no counter
      ".x.tmpabc-1",
  };
  for (const auto& name : stale) tt::test::WriteFile(dir.path() / name, "partial");
  for (const auto& name : kept) tt::test::WriteFile(dir.path() / name, "keep");
  fs::create_directories(dir.path() / (".folder.tmp" + deadPid + "-2"));

  // Only the two stale files count; the folder stays although its name fits the pattern and its
  // pid is dead.
  EXPECT_EQ(FileSystem::RemoveStaleTemporaries(dir.path()), 2);
  for (const auto& name : stale) EXPECT_FALSE(fs::exists(dir.path() / name)) << name;
  for (const auto& name : kept) EXPECT_TRUE(fs::exists(dir.path() / name)) << name;
  EXPECT_TRUE(fs::is_directory(dir.path() / (".folder.tmp" + deadPid + "-2")));
  EXPECT_EQ(FileSystem::RemoveStaleTemporaries(dir.path() / "missing"), 0);
}

TEST(FileSystem, ReadRegularFileRefusesWhatIsNotASmallRegularFile) {
  tt::test::TempDir dir;
  tt::test::WriteFile(dir.path() / "onset.txt", "120|0|1|a|b|");
  // Nothing ever opens the other end, so a plain blocking open for reading would wait forever.
  ASSERT_EQ(mkfifo((dir.path() / "fifo").c_str(), 0600), 0);
  tt::test::WriteFile(dir.path() / "big", std::string(2000, 'x'));
  struct Case {
    fs::path path;
    const char* why;
  } cases[] = {
      {dir.path(), "is a folder"},
      {dir.path() / "fifo", "is not a regular file"},  // used to block in open()
      {"/dev/zero", "is not a regular file"},          // used to read until memory ran out
      {dir.path() / "big", "is larger than"},
      {dir.path() / "missing", "does not exist"},
  };
  for (const auto& c : cases) {
    // Fresh for each case, so an earlier message can't satisfy a later check.
    std::string why;
    EXPECT_FALSE(FileSystem::ReadRegularFile(c.path, 1000, why)) << c.path;
    EXPECT_NE(why.find(c.why), std::string::npos) << c.path << ": " << why;
  }
  std::string why;
  // A failed read falls back to an empty string and so can't match the expected text.
  EXPECT_EQ(FileSystem::ReadRegularFile(dir.path() / "onset.txt", 1000, why).value_or(""), "120|0|1|a|b|");
  EXPECT_EQ(why, "");
}
