// The store's durability promise under a killed process: a child writes in a loop and reports
// every write that returned; it is killed with SIGKILL at random moments, and every reported value
// must be in the file afterwards.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <chrono>
#include <thread>

#include "engine/core/random.h"
#include "engine/prefs/preference_store.h"
#include "engine/prefs/sqlite_preference_backend.h"
#include "tests/support/test_world.h"

namespace {

using engine::PreferenceStore;

constexpr int kKeys = 16;
constexpr int kIterations = 60;

std::string Key(long long value) { return "key" + std::to_string(value % kKeys); }

// Row sizes vary so writes split and merge pages, not just rewrite one.
std::string Value(long long value) {
  return std::to_string(value) + ":" + std::string(static_cast<size_t>(value * 37 % 700), 'x');
}

long long Number(const std::string& stored) { return stored.empty() ? -1 : std::stoll(stored); }

[[noreturn]] void WriteForever(const std::filesystem::path& file, long long first, int reportFd) {
  if (!PreferenceStore::Open(file)) _exit(3);
  for (long long value = first;; ++value) {
    if (!PreferenceStore::SetString(Key(value), Value(value))) _exit(4);
    if (write(reportFd, &value, sizeof value) != sizeof value) _exit(5);
  }
}

TEST(PreferenceStoreCrash, EveryReturnedWriteSurvivesSigkill) {
  tt::test::TempDir dir;
  const auto file = dir.path() / "prefs.db";
  PreferenceStore::Close();  // the child opens its own connection
  engine::Pcg32 random(20240611);
  std::array<long long, kKeys> expected;
  expected.fill(-1);
  long long confirmedWrites = 0;

  for (int iteration = 0; iteration < kIterations; ++iteration) {
    const long long first = (iteration + 1) * 10'000'000LL;
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      close(fds[0]);
      WriteForever(file, first, fds[1]);
    }
    close(fds[1]);
    std::this_thread::sleep_for(std::chrono::microseconds(1000 + random.Below(25000)));
    kill(child, SIGKILL);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "the writer stopped by itself: " << status;

    long long value = 0, last = -1;
    ssize_t got;
    while ((got = read(fds[0], &value, sizeof value)) == sizeof value) {
      expected[value % kKeys] = value;
      last = value;
      ++confirmedWrites;
    }
    close(fds[0]);

    std::string error;
    auto store = engine::SqlitePreferenceBackend::Open(file, error);
    ASSERT_TRUE(store) << "iteration " << iteration << ": " << error;
    // The write in flight when the child died may or may not have landed; nothing else may differ.
    const long long inFlight = last < 0 ? first : last + 1;
    for (int k = 0; k < kKeys; ++k) {
      auto stored = store->Get("key" + std::to_string(k));
      long long number = stored ? Number(*stored) : -1;
      if (number == inFlight && inFlight % kKeys == k) {
        expected[k] = inFlight;
        EXPECT_EQ(*stored, Value(inFlight));
        continue;
      }
      ASSERT_EQ(number, expected[k]) << "iteration " << iteration << ", key" << k;
      if (stored) {
        EXPECT_EQ(*stored, Value(number));
      }
    }
  }
  RecordProperty("confirmedWrites", std::to_string(confirmedWrites));
  std::printf("crash test: %d kills, %lld confirmed writes verified\n", kIterations, confirmedWrites);
  EXPECT_GT(confirmedWrites, kIterations);  // the children did get to write
}

}  // namespace
