// The store's durability promise under a killed process: a child writes in a loop and reports
// every write that returned (or, deferring as a run does, every write of a flush that returned);
// it is killed with SIGKILL at random moments, and every reported value must be in the file
// afterwards. A deferred batch lands whole or not at all.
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

// Writes per flush when deferring: more than the keys, so a batch rewrites some of them.
constexpr long long kBatch = 24;

[[noreturn]] void WriteForever(const std::filesystem::path& file, long long first, int reportFd, bool deferred) {
  if (!PreferenceStore::Open(file)) _exit(3);
  PreferenceStore::DeferWrites(deferred);
  for (long long value = first;; ++value) {
    if (!PreferenceStore::SetString(Key(value), Value(value))) _exit(4);
    if (deferred && (value - first + 1) % kBatch != 0) continue;
    if (deferred && !PreferenceStore::Flush()) _exit(6);
    // One report per write or per batch, in one pipe write (atomic below PIPE_BUF), so the parent
    // never sees part of a batch that was stored whole.
    std::array<long long, kBatch> confirmed;
    const long long from = deferred ? value - kBatch + 1 : value;
    for (long long v = from; v <= value; ++v) confirmed[static_cast<size_t>(v - from)] = v;
    const auto bytes = static_cast<ssize_t>(static_cast<size_t>(value - from + 1) * sizeof(long long));
    if (write(reportFd, confirmed.data(), static_cast<size_t>(bytes)) != bytes) _exit(5);
  }
}

void KillWritersAndCheck(bool deferred) {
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
      WriteForever(file, first, fds[1], deferred);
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
    // The write (or batch) in flight when the child died may or may not have landed; nothing
    // else may differ, and a batch is never found in part.
    const long long inFlight = last < 0 ? first : last + 1;
    const long long inFlightEnd = inFlight + (deferred ? kBatch : 1);
    int fromBatch = 0;
    for (int k = 0; k < kKeys; ++k) {
      auto stored = store->Get("key" + std::to_string(k));
      long long number = stored ? Number(*stored) : -1;
      if (number >= inFlight && number < inFlightEnd && number % kKeys == k) {
        // Within a batch only the key's last write of it can be stored.
        EXPECT_GE(number + kKeys, inFlightEnd) << "iteration " << iteration << ", key" << k;
        expected[k] = number;
        EXPECT_EQ(*stored, Value(number));
        ++fromBatch;
        continue;
      }
      ASSERT_EQ(number, expected[k]) << "iteration " << iteration << ", key" << k;
      if (stored) {
        EXPECT_EQ(*stored, Value(number));
      }
    }
    if (deferred) EXPECT_TRUE(fromBatch == 0 || fromBatch == kKeys) << "iteration " << iteration << ": part of a batch";
  }
  std::printf("crash test%s: %d kills, %lld confirmed writes verified\n", deferred ? " (deferred)" : "", kIterations,
              confirmedWrites);
  EXPECT_GT(confirmedWrites, kIterations);  // the children did get to write
}

TEST(PreferenceStoreCrash, EveryReturnedWriteSurvivesSigkill) { KillWritersAndCheck(false); }

TEST(PreferenceStoreCrash, EveryFlushedDeferredWriteSurvivesSigkillAndABatchLandsWhole) { KillWritersAndCheck(true); }

}  // namespace
