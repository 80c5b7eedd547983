#include "engine/fs/file_system.h"

#include <gtest/gtest.h>

#include "tests/support/test_packages.h"
#include "tests/support/test_world.h"

namespace fs = std::filesystem;
using engine::FileSystem;

namespace {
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
  ASSERT_TRUE(FileSystem::WriteAllBytes(file, std::string("sec\0ond", 7)));
  EXPECT_EQ(tt::test::ReadFile(file), std::string("sec\0ond", 7));
  EXPECT_EQ(FileCount(dir.path()), 1u);
  EXPECT_TRUE(FileSystem::Exists(file));
  EXPECT_FALSE(FileSystem::Exists(dir.path()));  // a folder is not a file
}

TEST(FileSystem, AFailedWriteKeepsTheOldFileAndLeavesNothingBehind) {
  tt::test::TempDir dir;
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
  EXPECT_TRUE(FileSystem::Delete(file));  // gone already
}
