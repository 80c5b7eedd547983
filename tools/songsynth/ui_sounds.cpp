#include "tools/songsynth/ui_sounds.h"

#include <algorithm>
#include <cmath>

#include "tools/songsynth/dsp.h"

namespace songsynth {

namespace {

// One sine-and-overtone note with a fast attack and an exponential decay, added at start.
void Note(StereoPcm& pcm, double start, double midi, double length, double gain, double decay) {
  const double sr = pcm.sampleRate;
  const double hz = MidiToHz(midi);
  const size_t from = static_cast<size_t>(start * sr);
  const size_t count = static_cast<size_t>(length * sr);
  for (size_t i = 0; i < count && from + i < pcm.Frames(); ++i) {
    const double t = static_cast<double>(i) / sr;
    const double env = std::min(1.0, t / 0.003) * std::exp(-t * decay);
    const double v = (std::sin(2 * kPi * hz * t) + 0.3 * std::sin(4 * kPi * hz * t)) * env * gain;
    pcm.left[from + i] += static_cast<float>(v);
    pcm.right[from + i] += static_cast<float>(v);
  }
}

StereoPcm Silence(double seconds, int sampleRate) {
  StereoPcm pcm;
  pcm.sampleRate = sampleRate;
  const size_t frames = static_cast<size_t>(seconds * sampleRate);
  pcm.left.assign(frames, 0.0f);
  pcm.right.assign(frames, 0.0f);
  return pcm;
}

// A short filtered noise tick over a high blip: a tap on glass more than a beep.
StereoPcm Click(int sr) {
  StereoPcm pcm = Silence(0.08, sr);
  Svf filter;
  filter.Set(3500, 1.2, sr);
  uint32_t seed = 12345;
  for (size_t i = 0; i < pcm.Frames(); ++i) {
    seed = seed * 1664525u + 1013904223u;
    const double noise = (static_cast<double>(seed >> 8) / (1 << 24)) * 2 - 1;
    const double t = static_cast<double>(i) / sr;
    filter.Process(noise);
    const float v = static_cast<float>(filter.bp() * std::exp(-t * 90) * 0.6);
    pcm.left[i] += v;
    pcm.right[i] += v;
  }
  Note(pcm, 0, 96, 0.06, 0.25, 70);
  return pcm;
}

StereoPcm Claim(int sr) {  // two quick rising coin pings
  StereoPcm pcm = Silence(0.35, sr);
  Note(pcm, 0.00, 88, 0.25, 0.35, 14);
  Note(pcm, 0.07, 95, 0.28, 0.35, 12);
  return pcm;
}

StereoPcm Unlock(int sr) {  // a major arpeggio up to the octave
  StereoPcm pcm = Silence(0.6, sr);
  const double notes[] = {72, 76, 79, 84};
  for (int i = 0; i < 4; ++i) Note(pcm, i * 0.08, notes[i], 0.6 - i * 0.08, 0.3, 7);
  return pcm;
}

StereoPcm Star(int sr) {  // a bright bell: a fifth over the root, long tail
  StereoPcm pcm = Silence(0.5, sr);
  Note(pcm, 0, 91, 0.5, 0.3, 8);
  Note(pcm, 0, 98, 0.5, 0.15, 10);
  return pcm;
}

// Peaks at -3 dBFS, the same headroom for every sound.
void Normalise(StereoPcm& pcm) {
  float peak = 0;
  for (size_t i = 0; i < pcm.Frames(); ++i) peak = std::max({peak, std::abs(pcm.left[i]), std::abs(pcm.right[i])});
  if (peak <= 0) return;
  const float gain = 0.707f / peak;
  for (size_t i = 0; i < pcm.Frames(); ++i) pcm.left[i] *= gain, pcm.right[i] *= gain;
}

}  // namespace

std::vector<UiSound> RenderUiSounds(int sampleRate) {
  std::vector<UiSound> sounds{{"Click", Click(sampleRate)},
                              {"Claim", Claim(sampleRate)},
                              {"Unlock", Unlock(sampleRate)},
                              {"Star", Star(sampleRate)}};
  for (auto& s : sounds) Normalise(s.pcm);
  return sounds;
}

}  // namespace songsynth
