// A shipped song package from its bytes to a playable clip and onset text: opening (the zip and
// the audio's headers checked) and loading its assets, as the game does before a run. For
// comparison, decoding the same song to float samples in full, which loading used to do.
#include <benchmark/benchmark.h>

#include <fstream>
#include <sstream>
#include <vector>

#include "engine/assets/asset_bundle.h"
#include "engine/audio/audio_clip.h"

namespace {

// The longest built-in song (2.4 min).
std::string PackageBytes() {
  std::ifstream in(TT_ASSETS_DIR "/Musics/Lemonade Satellites", std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

void BM_OpenAndLoadSongPackage(benchmark::State& state) {
  const std::string bytes = PackageBytes();
  size_t frames = 0;
  for (auto _ : state) {
    std::string error;
    auto bundle = engine::AssetBundle::OpenFromMemory("song", bytes, error);
    if (!bundle) state.SkipWithError(error.c_str());
    auto load = bundle->LoadAllAssetsAsync();  // without a world it runs at once, on this thread
    for (const auto& asset : load->allAssets())
      if (auto clip = std::dynamic_pointer_cast<engine::AudioClip>(asset)) frames = clip->frames();
  }
  state.counters["clipSeconds"] = static_cast<double>(frames) / 44100;
}
BENCHMARK(BM_OpenAndLoadSongPackage)->Unit(benchmark::kMillisecond);

void BM_DecodeWholeSong(benchmark::State& state) {
  std::string error;
  auto bundle = engine::AssetBundle::OpenFromMemory("song", PackageBytes(), error);
  auto load = bundle->LoadAllAssetsAsync();
  for (auto _ : state) {
    // The audio entry's bytes are what the streamed clip keeps; decode them whole.
    for (const auto& asset : load->allAssets())
      if (auto clip = std::dynamic_pointer_cast<engine::AudioClip>(asset)) {
        auto decoder = clip->OpenDecoder();
        std::vector<float> all(clip->frames() * static_cast<size_t>(clip->channels()));
        size_t at = 0;
        while (at < clip->frames()) {
          const long n = decoder->Read(all.data() + at * clip->channels(), 4096);
          if (n <= 0) break;
          at += static_cast<size_t>(n);
        }
        benchmark::DoNotOptimize(all.data());
      }
  }
}
BENCHMARK(BM_DecodeWholeSong)->Unit(benchmark::kMillisecond);

}  // namespace
