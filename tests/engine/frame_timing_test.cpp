// The frame limiter's schedule and the frame-time statistics.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>

#include "engine/platform/frame_limiter.h"
#include "engine/render/render_stats.h"

using engine::FrameLimiter;
using namespace std::chrono_literals;

TEST(FrameLimiter, KeepsAStrideAndStartsAfreshWhenFarBehind) {
  const FrameLimiter::Clock::time_point t0{1s};
  const auto period = std::chrono::duration_cast<FrameLimiter::Clock::duration>(16667us);
  struct Case {
    FrameLimiter::Clock::time_point previous, now, next;
  } cases[] = {
      {{}, t0, t0 + period},                                // the first frame
      {t0, t0 + 5ms, t0 + period},                          // early: wait for the stride
      {t0, t0 + 20ms, t0 + period},                         // a little late: no wait, stride kept
      {t0, t0 + 2 * period + 1ms, t0 + 2 * period + 1ms + period},  // over a frame late: resync
  };
  for (const auto& c : cases)
    EXPECT_EQ(FrameLimiter::NextDeadline(c.previous, c.now, period), c.next)
        << std::chrono::duration<double, std::milli>(c.now - t0).count();
}

TEST(RenderStats, PercentilesAndDrawCallFigures) {
  engine::RenderStats stats;
  EXPECT_EQ(stats.CpuPercentileMs(0.5), 0);
  // The audio clock error counts either way: -2 ms is as far off as 2 ms.
  for (int i = 1; i <= 100; ++i)
    stats.Add({i % 10 == 0 ? 40 : 20, 1000, static_cast<double>(i) / 10, i == 50 ? -3.0 : (i % 2 ? 0.495 : -0.25)});
  stats.Add({25, 1000, 250, 0});  // beyond the histogram
  EXPECT_EQ(stats.frames(), 101);
  EXPECT_NEAR(stats.CpuPercentileMs(0.5), 5.1, 0.011);
  EXPECT_NEAR(stats.CpuPercentileMs(0.9), 9.1, 0.011);
  EXPECT_NEAR(stats.CpuPercentileMs(0.99), 10.0, 0.011);
  EXPECT_EQ(stats.CpuPercentileMs(1.0), 250);
  EXPECT_EQ(stats.maxDrawCalls(), 40);
  EXPECT_NEAR(stats.meanDrawCalls(), (90 * 20 + 10 * 40 + 25) / 101.0, 1e-9);
  EXPECT_DOUBLE_EQ(stats.maxAudioClockErrorMs(), 3.0);
  EXPECT_NEAR(stats.AudioClockErrorPercentileMs(0.98), 0.5, 0.011);
  EXPECT_NEAR(stats.AudioClockErrorPercentileMs(0.99), 0.5, 0.011);
  EXPECT_DOUBLE_EQ(stats.AudioClockErrorPercentileMs(1.0), 3.0);
  // 50 frames at 0.495, 49 at -0.25, one at -3 and one at 0: the mean keeps the sign.
  const double sum = 50 * 0.495 - 49 * 0.25 - 3.0;
  const double squares = 50 * 0.495 * 0.495 + 49 * 0.25 * 0.25 + 9.0;
  EXPECT_NEAR(stats.meanAudioClockErrorMs(), sum / 101, 1e-12);
  EXPECT_NEAR(stats.rmsAudioClockErrorMs(), std::sqrt(squares / 101), 1e-12);
  const std::string report = stats.Report("SDL");
  EXPECT_NE(report.find("audio clock error (ms): rms 0.491, mean +0.094, p99 0.50, max 3.00 (audio: SDL device)"),
            std::string::npos)
      << report;
}
