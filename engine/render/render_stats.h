#pragma once
// RenderStats: per-frame draw calls, triangles, frame CPU time and audio clock error, summed up
// for `--stats`. Times go into fixed histograms (10 µs bins up to 100 ms), so recording never
// allocates.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace engine {

struct FrameStats {
  int drawCalls = 0;
  int triangles = 0;
  double cpuMs = 0;
  // The heard clock's distance from the sound device's position, either way.
  double audioClockErrorMs = 0;
  // Start-to-start time since the previous frame, for the run's frames past its first second
  // (where a stall shows); negative when not counted.
  double intervalMs = -1;
};

class RenderStats {
 public:
  void Add(const FrameStats& frame);
  int64_t frames() const { return _frames; }
  // The time below which the given share (0..1) of frames fall; 0 before any frame.
  double CpuPercentileMs(double share) const { return _cpu.Percentile(share, _frames); }
  double maxCpuMs() const { return _cpu.max; }
  double AudioClockErrorPercentileMs(double share) const { return _audioError.Percentile(share, _frames); }
  double maxAudioClockErrorMs() const { return _audioError.max; }
  // Signed (positive: the device was ahead of the clock), so a steady lag shows in the mean.
  double meanAudioClockErrorMs() const { return _frames ? _audioErrorSum / static_cast<double>(_frames) : 0; }
  double rmsAudioClockErrorMs() const;
  double IntervalPercentileMs(double share) const { return _interval.Percentile(share, _intervals); }
  double maxIntervalMs() const { return _interval.max; }
  // Standard deviation of the counted frame intervals: the pacing's jitter.
  double IntervalJitterMs() const;
  double meanDrawCalls() const { return _frames ? static_cast<double>(_drawCalls) / _frames : 0; }
  int maxDrawCalls() const { return _maxDrawCalls; }
  double meanTriangles() const { return _frames ? static_cast<double>(_triangles) / _frames : 0; }
  // Lines for the console: frames, draw calls, triangles, CPU time percentiles and the audio
  // clock error on the named sound device (the null device hears everything at once: no error).
  std::string Report(std::string_view audioDevice = "null") const;

 private:
  struct Histogram {
    static constexpr double kBinMs = 0.01;
    static constexpr int kBins = 10000;
    std::array<uint32_t, kBins + 1> bins{};  // the last bin holds everything slower
    double max = 0;
    void Add(double ms);
    double Percentile(double share, int64_t count) const;
  };

  Histogram _cpu, _audioError, _interval;
  int64_t _intervals = 0;
  double _intervalSum = 0, _intervalSquares = 0;
  int64_t _frames = 0, _drawCalls = 0, _triangles = 0;
  double _audioErrorSum = 0, _audioErrorSquares = 0;
  int _maxDrawCalls = 0;
};

}  // namespace engine
