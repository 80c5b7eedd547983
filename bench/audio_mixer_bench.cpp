// One device buffer (512 frames) mixed from 8 playing sources: the work the audio callback does
// every 10.7 ms. Clips at 44.1 kHz so every voice is resampled, as songs from packages are.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

#include "engine/audio/audio_mixer.h"

namespace {

std::shared_ptr<const engine::AudioClip> Tone(int channels, double hz) {
  const int rate = 44100, frames = rate * 10;
  std::vector<float> s(static_cast<size_t>(frames) * channels);
  for (int f = 0; f < frames; ++f)
    for (int c = 0; c < channels; ++c) s[f * channels + c] = 0.1f * static_cast<float>(std::sin(f * hz * 6.2831853 / rate));
  return std::make_shared<engine::AudioClip>("tone", rate, channels, std::move(s));
}

void BM_Mix512Frames(benchmark::State& state) {
  engine::AudioMixer mixer;
  const int sources = static_cast<int>(state.range(0));
  for (int i = 0; i < sources; ++i) {
    auto id = mixer.Acquire();
    mixer.SetClip(id, Tone(i % 2 + 1, 220.0 * (i + 1)));
    mixer.SetVolume(id, 0.5f);
    mixer.SetPitch(id, i == 3 ? 1.25f : 1.0f);
    mixer.SetLoop(id, true);
    mixer.Play(id);
  }
  std::vector<float> out(512 * 2);
  for (auto _ : state) {
    mixer.Render(out.data(), 512);
    benchmark::DoNotOptimize(out.data());
  }
  state.SetItemsProcessed(state.iterations() * 512 * sources);
}
BENCHMARK(BM_Mix512Frames)->Arg(8)->Arg(1);

}  // namespace
