/*
 * Gathers frame costs as running sums, maxima and histograms, from which means, deviations and
 * percentiles are worked out on demand without keeping the single frames. Add feeds everything
 * once per frame, and Report formats the results. Intervals keep their own count, because not
 * every frame has one.
 */
#include "engine/render/render_stats.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace engine {

void RenderStats::Histogram::Add(double ms) {
  max = std::max(max, ms);
  // Clamping comes before the cast so the index stays within the array: 0.034 ms lands in bin 3,
  // and 100 ms or more in the extra last bin.
  const auto bin = static_cast<int>(std::clamp(ms / kBinMs, 0.0, static_cast<double>(kBins)));
  ++bins[static_cast<size_t>(bin)];
}

double RenderStats::Histogram::Percentile(double share, int64_t count) const {
  if (count == 0) return 0;
  // The rank is the position in sorted order, rounded up: half of 5 samples is the third.
  const auto rank = static_cast<int64_t>(std::ceil(std::clamp(share, 0.0, 1.0) * static_cast<double>(count)));
  int64_t seen = 0;
  for (int i = 0; i <= kBins; ++i) {
    seen += bins[static_cast<size_t>(i)];
    // The answer is the bin's upper edge, so it may be up to one bin too high, but never above the
    // true maximum. The last bin has no upper edge and answers with the maximum. A share of 0
    // still looks for the first sample.
    if (seen >= std::max<int64_t>(rank, 1)) return i == kBins ? max : std::min((i + 1) * kBinMs, max);
  }
  return max;
}

void RenderStats::Add(const FrameStats& frame) {
  ++_frames;
  _drawCalls += frame.drawCalls;
  _triangles += frame.triangles;
  _maxDrawCalls = std::max(_maxDrawCalls, frame.drawCalls);
  _cpu.Add(frame.cpuMs);
  _audioError.Add(std::abs(frame.audioClockErrorMs));
  _audioErrorSum += frame.audioClockErrorMs;
  _audioErrorSquares += frame.audioClockErrorMs * frame.audioClockErrorMs;
  // A negative interval means not counted; adding it would distort the mean and the jitter.
  if (frame.intervalMs >= 0) {
    ++_intervals;
    _interval.Add(frame.intervalMs);
    _intervalSum += frame.intervalMs;
    _intervalSquares += frame.intervalMs * frame.intervalMs;
  }
}

double RenderStats::IntervalJitterMs() const {
  if (_intervals == 0) return 0;
  const double mean = _intervalSum / static_cast<double>(_intervals);
  // Variance is the mean square less the squared mean. For equal intervals rounding can push it
  // just below 0, where the root would be NaN.
  return std::sqrt(std::max(0.0, _intervalSquares / static_cast<double>(_intervals) - mean * mean));
}

double RenderStats::rmsAudioClockErrorMs() const {
  return _frames ? std::sqrt(_audioErrorSquares / static_cast<double>(_frames)) : 0;
}

std::string RenderStats::Report(std::string_view audioDevice) const {
  char buf[900];
  std::snprintf(buf, sizeof buf,
                "frames: %lld\n"
                "draw calls per frame: mean %.1f, max %d\n"
                "triangles per frame: mean %.0f\n"
                "frame CPU time (ms): p50 %.2f, p90 %.2f, p99 %.2f, max %.2f\n"
                "audio clock error (ms): rms %.3f, mean %+.3f, p99 %.2f, max %.2f (audio: %.*s device)\n"
                "run frame interval after 1 s (ms): p50 %.2f, p99 %.2f, max %.2f, jitter %.3f (%lld frames)\n",
                static_cast<long long>(_frames), meanDrawCalls(), _maxDrawCalls, meanTriangles(), CpuPercentileMs(0.5),
                CpuPercentileMs(0.9), CpuPercentileMs(0.99), maxCpuMs(), rmsAudioClockErrorMs(),
                meanAudioClockErrorMs(), AudioClockErrorPercentileMs(0.99), maxAudioClockErrorMs(),
                static_cast<int>(audioDevice.size()), audioDevice.data(), IntervalPercentileMs(0.5),
                IntervalPercentileMs(0.99), maxIntervalMs(), IntervalJitterMs(), static_cast<long long>(_intervals));
  return buf;
}

}  // namespace engine
