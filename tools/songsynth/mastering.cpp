#include "tools/songsynth/mastering.h"

#include <algorithm>
#include <cmath>
#include <deque>
#include <vector>

namespace songsynth {

namespace {

double LoudestRms(const StereoPcm& pcm, double windowSeconds) {
  size_t w = static_cast<size_t>(windowSeconds * pcm.sampleRate);
  double best = 0;
  for (size_t a = 0; a < pcm.Frames(); a += w / 2) {
    size_t b = std::min(pcm.Frames(), a + w);
    double e = 0;
    for (size_t i = a; i < b; ++i) e += 0.5 * (pcm.left[i] * pcm.left[i] + pcm.right[i] * pcm.right[i]);
    if (b > a) best = std::max(best, e / static_cast<double>(b - a));
  }
  return std::sqrt(best);
}

}  // namespace

void Master(StereoPcm& pcm, const MasteringParams& params) {
  size_t n = pcm.Frames();
  float peak = pcm.Peak();
  double rms = LoudestRms(pcm, 4.0);
  if (n == 0 || peak <= 0 || rms <= 0) return;
  double gain = std::pow(10.0, params.loudestRmsDb / 20.0) / rms;
  gain = std::min(gain, params.peak * std::pow(10.0, params.maxReductionDb / 20.0) / peak);

  // Gain each sample needs to stay under the target.
  std::vector<float> need(n);
  for (size_t i = 0; i < n; ++i) {
    double x = gain * std::max(std::fabs(pcm.left[i]), std::fabs(pcm.right[i]));
    need[i] = static_cast<float>(x > params.peak ? params.peak / x : 1.0);
  }
  // Minimum over the next L samples, held with a slow release, then averaged over the last L:
  // the gain glides down during the look-ahead and is fully down when the peak arrives, since
  // every averaged value is at most what that peak needs.
  const size_t look = static_cast<size_t>(0.004 * pcm.sampleRate);
  const double release = std::exp(-1.0 / (0.08 * pcm.sampleRate));
  std::vector<float> held(n);
  std::deque<size_t> window;  // indices of increasing need over [i, i + look]
  size_t next = 0;
  double h = 1;
  for (size_t i = 0; i < n; ++i) {
    for (; next < n && next <= i + look; ++next) {
      while (!window.empty() && need[window.back()] >= need[next]) window.pop_back();
      window.push_back(next);
    }
    while (window.front() < i) window.pop_front();
    h = std::min(static_cast<double>(need[window.front()]), 1 - (1 - h) * release);
    held[i] = static_cast<float>(h);
  }
  double sum = 0;
  for (size_t i = 0; i < n; ++i) {
    sum += held[i];
    if (i >= look + 1) sum -= held[i - look - 1];
    double g = gain * sum / static_cast<double>(std::min(i + 1, look + 1));
    pcm.left[i] = static_cast<float>(pcm.left[i] * g);
    pcm.right[i] = static_cast<float>(pcm.right[i] * g);
  }
}

}  // namespace songsynth
