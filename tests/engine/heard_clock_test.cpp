#include "engine/audio/heard_clock.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>

using engine::HeardClock;
using Report = HeardClock::Report;

namespace {
constexpr double kFrame = 1.0 / 60.0;
// A device that has played `position` seconds at `at` and holds one 512-frame buffer beyond it.
Report At(double position, double at) { return {position, at, position + 512.0 / 48000.0}; }
}  // namespace

TEST(HeardClock, StartsAtTheDevicePositionAndInterpolatesBetweenReports) {
  HeardClock clock;
  EXPECT_DOUBLE_EQ(clock.Sample(At(1.0, 10.0), 10.0), 1.0);
  // No new report: the steady clock carries it on, with sub-millisecond resolution.
  EXPECT_NEAR(clock.Sample(At(1.0, 10.0), 10.0004), 1.0004, 1e-9);
  EXPECT_NEAR(clock.Sample(At(1.0, 10.0), 10.0071), 1.0071, 1e-9);
  // Never beyond what the device holds, however long it stalls.
  EXPECT_NEAR(clock.Sample(At(1.0, 10.0), 10.5), 1.0 + 512.0 / 48000.0, 1e-9);
}

TEST(HeardClock, DecaysASmallErrorByHalfEachHalfLife) {
  HeardClock clock;
  clock.Sample(At(0.0, 0.0), 0.0);
  // From now on the device reports 10 ms further than the clock believes (and keeps playing).
  const double ahead = 0.010;
  double previousError = ahead;
  double now = 0;
  for (int i = 0; i < 3; ++i) {
    now += kFrame;
    const double error = (now + ahead) - clock.Sample({now + ahead, now, 100}, now);
    EXPECT_LT(error, previousError);
    EXPECT_GT(error, 0.0);
    previousError = error;
  }
  // The decay is exact in elapsed time: after exactly one half-life, half the error remains.
  HeardClock c2;
  c2.Sample(At(0.0, 0.0), 0.0);
  const double t = HeardClock::kDecayHalfLife;
  EXPECT_NEAR((t + ahead) - c2.Sample({t + ahead, t, 100}, t), ahead / 2, 1e-12);
}

TEST(HeardClock, SnapsWhenTheErrorExceedsTwoFrames) {
  struct Case {
    double jump;
    bool snaps;
  };
  const Case cases[] = {{0.030, false}, {0.034, true}, {0.250, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.jump);
    HeardClock clock;
    clock.Sample(At(0.0, 0.0), 0.0);
    const double got = clock.Sample({kFrame + c.jump, kFrame, 100}, kFrame);
    // The error it saw is reported as it was, before the snap or the decay took it away.
    EXPECT_NEAR(clock.lastErrorSeconds(), c.jump, 1e-12);
    if (c.snaps)
      EXPECT_DOUBLE_EQ(got, kFrame + c.jump);
    else
      EXPECT_LT(got, kFrame + c.jump - 0.005);
  }
}

TEST(HeardClock, NeverRunsBackwardsAndHoldsUntilTheDeviceCatchesUp) {
  HeardClock clock;
  clock.Sample(At(5.0, 0.0), 0.0);
  const double before = clock.Sample(At(5.0, 0.0), 0.01);
  // A seek back or a device restart: the device is now 100 ms behind.
  EXPECT_DOUBLE_EQ(clock.Sample({4.91, 0.02, 100}, 0.02), before);
  EXPECT_DOUBLE_EQ(clock.Sample({4.92, 0.03, 100}, 0.03), before);
  // Once the device passes the held value the clock follows it again.
  EXPECT_NEAR(clock.Sample({5.02, 0.13, 100}, 0.13), 5.02, 1e-12);
  // Small backward errors (jitter) are decayed, not shown.
  const double a = clock.Sample({5.036, 0.15, 100}, 0.15);
  const double b = clock.Sample({5.036, 0.151, 100}, 0.151);
  EXPECT_GE(b, a);
}

TEST(HeardClock, WaitsAtWhatTheDeviceHoldsWhileItsCallbacksStall) {
  // Callbacks every buffer, then one 15 ms late, as a driver woken late on a busy machine does:
  // the device plays nothing more than it holds, so the late report finds it where it stopped.
  constexpr double kBuffer = 512.0 / 48000.0;
  HeardClock clock;
  clock.Sample(At(1.0, 0.0), 0.0);
  clock.Sample(At(1.0 + kBuffer, kBuffer), kBuffer);
  EXPECT_LE(clock.Sample(At(1.0 + kBuffer, kBuffer), kBuffer + kFrame), 1.0 + 2 * kBuffer);
  clock.Sample(At(1.0 + 2 * kBuffer, 2 * kBuffer + 0.015), kBuffer + 2 * kFrame);
  // Carried on at full speed through the stall it would be 12 ms ahead.
  EXPECT_LT(std::abs(clock.lastErrorSeconds()), 0.004);
}

TEST(HeardClock, SmoothsAJitteryCallbackDevice) {
  // A device with 512-frame callbacks that run up to 2 ms late and always report one buffer held,
  // sampled at 60 fps. The raw position (last report carried on by the steady clock) jumps by the
  // jitter from frame to frame; the clock must stay monotonic, close to the truth, and smoother.
  constexpr double kBuffer = 512.0 / 48000.0;
  std::mt19937 rng(7);
  std::uniform_real_distribution<double> late(0.0, 0.002);
  HeardClock clock;
  Report report{0, 0, kBuffer};
  double nextCallback = kBuffer;
  double last = 0, lastRaw = 0;
  double worstError = 0, worstStep = 0, worstRawStep = 0;
  for (int frame = 1; frame < 600; ++frame) {
    const double now = frame * kFrame;
    while (nextCallback <= now) {
      const double heard = nextCallback - kBuffer;  // what rendered minus held says
      report = {heard, nextCallback + late(rng), heard + 2 * kBuffer};
      nextCallback += kBuffer;
    }
    const double got = clock.Sample(report, now);
    const double raw = std::min(report.position + std::max(0.0, now - report.at), report.limit);
    ASSERT_GE(got, last);
    if (frame > 30) {
      worstError = std::max(worstError, std::abs(got - (now - kBuffer)));
      worstStep = std::max(worstStep, std::abs(got - last - kFrame));
      worstRawStep = std::max(worstRawStep, std::abs(raw - lastRaw - kFrame));
    }
    last = got;
    lastRaw = raw;
  }
  EXPECT_LT(worstError, 0.002);
  EXPECT_GT(worstRawStep, 0.0015);
  EXPECT_LT(worstStep, worstRawStep / 2);
}
