#pragma once
// RenderStats: per-frame draw calls, triangles and frame CPU time, summed up for `--stats`.
// Times go into a fixed histogram (10 µs bins up to 100 ms), so recording never allocates.
#include <array>
#include <cstdint>
#include <string>

namespace engine {

struct FrameStats {
  int drawCalls = 0;
  int triangles = 0;
  double cpuMs = 0;
};

class RenderStats {
 public:
  void Add(const FrameStats& frame);
  int64_t frames() const { return _frames; }
  // The time below which the given share (0..1) of frames fall; 0 before any frame.
  double CpuPercentileMs(double share) const;
  double maxCpuMs() const { return _maxCpuMs; }
  double meanDrawCalls() const { return _frames ? static_cast<double>(_drawCalls) / _frames : 0; }
  int maxDrawCalls() const { return _maxDrawCalls; }
  double meanTriangles() const { return _frames ? static_cast<double>(_triangles) / _frames : 0; }
  // Lines for the console: frames, draw calls, triangles, CPU time percentiles.
  std::string Report() const;

 private:
  static constexpr double kBinMs = 0.01;
  static constexpr int kBins = 10000;
  std::array<uint32_t, kBins + 1> _histogram{};  // the last bin holds everything slower
  int64_t _frames = 0, _drawCalls = 0, _triangles = 0;
  int _maxDrawCalls = 0;
  double _maxCpuMs = 0;
};

}  // namespace engine
