#include "engine/render/render_stats.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace engine {

void RenderStats::Add(const FrameStats& frame) {
  ++_frames;
  _drawCalls += frame.drawCalls;
  _triangles += frame.triangles;
  _maxDrawCalls = std::max(_maxDrawCalls, frame.drawCalls);
  _maxCpuMs = std::max(_maxCpuMs, frame.cpuMs);
  const auto bin = static_cast<int>(std::clamp(frame.cpuMs / kBinMs, 0.0, static_cast<double>(kBins)));
  ++_histogram[static_cast<size_t>(bin)];
}

double RenderStats::CpuPercentileMs(double share) const {
  if (_frames == 0) return 0;
  const auto rank = static_cast<int64_t>(std::ceil(std::clamp(share, 0.0, 1.0) * static_cast<double>(_frames)));
  int64_t seen = 0;
  for (int i = 0; i <= kBins; ++i) {
    seen += _histogram[static_cast<size_t>(i)];
    if (seen >= std::max<int64_t>(rank, 1)) return i == kBins ? _maxCpuMs : std::min((i + 1) * kBinMs, _maxCpuMs);
  }
  return _maxCpuMs;
}

std::string RenderStats::Report() const {
  char buf[512];
  std::snprintf(buf, sizeof buf,
                "frames: %lld\n"
                "draw calls per frame: mean %.1f, max %d\n"
                "triangles per frame: mean %.0f\n"
                "frame CPU time (ms): p50 %.2f, p90 %.2f, p99 %.2f, max %.2f\n",
                static_cast<long long>(_frames), meanDrawCalls(), _maxDrawCalls, meanTriangles(), CpuPercentileMs(0.5),
                CpuPercentileMs(0.9), CpuPercentileMs(0.99), _maxCpuMs);
  return buf;
}

}  // namespace engine
