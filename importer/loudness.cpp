/*
 * Measures a stereo mix in blocks with libebur128, then derives one linear gain from that loudness
 * and the sample peak.
 */
#include "importer/loudness.h"

#include <ebur128.h>

#include <cmath>
#include <limits>
#include <vector>

namespace importer {

double IntegratedLoudness(const songsynth::StereoPcm& pcm) {
  ebur128_state* st = ebur128_init(2, static_cast<unsigned long>(pcm.sampleRate), EBUR128_MODE_I);
  if (!st) return -std::numeric_limits<double>::infinity();
  std::vector<float> frames;
  const size_t chunk = 1 << 16;
  for (size_t at = 0; at < pcm.Frames(); at += chunk) {
    size_t n = std::min(chunk, pcm.Frames() - at);
    // The library takes interleaved samples; blocks of at most 65536 frames avoid a second copy of
    // the whole song.
    frames.resize(2 * n);
    for (size_t i = 0; i < n; ++i) frames[2 * i] = pcm.left[at + i], frames[2 * i + 1] = pcm.right[at + i];
    ebur128_add_frames_float(st, frames.data(), n);
  }
  double lufs = -std::numeric_limits<double>::infinity();
  if (ebur128_loudness_global(st, &lufs) != EBUR128_SUCCESS) lufs = -std::numeric_limits<double>::infinity();
  ebur128_destroy(&st);
  return lufs;
}

double NormalisingGain(const songsynth::StereoPcm& pcm, double targetLufs, float ceiling) {
  double lufs = IntegratedLoudness(pcm);
  float peak = pcm.Peak();
  // Silence measures -inf, which would make the gain infinite, and a zero peak would divide by
  // zero below.
  if (!std::isfinite(lufs) || peak <= 0) return 1;
  double gain = std::pow(10.0, (targetLufs - lufs) / 20);
  // From -20 to -14 LUFS asks for about 2.0, but a peak of 0.5 under a 0.7 ceiling allows only
  // 1.4.
  return std::min(gain, static_cast<double>(ceiling / peak));
}

}  // namespace importer
