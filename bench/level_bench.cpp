// Level set-up for a long song: parsing the onset text, building the level and the whole layout.
#include <benchmark/benchmark.h>

#include "engine/core/random.h"
#include "level/game_music_data.h"
#include "level/level_layout.h"
#include "level/onset_raw_data.h"
#include "level/onset_text_builder.h"
#include "level/tile_switch_param.h"

namespace {

using namespace game;

// A ten-minute song at 128 bpm with most half-beats struck: about 2 400 onsets.
const std::string& LongSongText() {
  // Built on the first call and kept for the rest of the process, so later calls only hand back a
  // reference and the benchmarks that use it parse the same text.
  static const std::string text = SyntheticOnsetText({600, 128, 7, 0.95f});
  return text;
}

// One fixed set of layout settings for the layout benchmarks, so their figures can be compared.
// The third numbers of the speed entries add up to 1 (0.35 + 0.4 + 0.25), as do the two of the
// backbone (0.6 + 0.4).
TileSwitchParam Param() {
  TileSwitchParam p;
  p.tileGenerateRange = 0.65f;
  p.speed = {{0.7f, 0.1f, 0.35f}, {1.0f, 0.15f, 0.4f}, {1.4f, 0.2f, 0.25f}};
  p.minSwitchDistance = 0.2f;
  p.tileNoiseXDistance = 0.3f;
  p.sameDirectionRatio = 0.45f;
  p.crossDirectionRatio.ratio = 0.3f;
  p.crossDirectionRatio.range = {1, 2};
  p.straightDirectionRatio.ratio = 0.3f;
  p.straightDirectionRatio.range = {1, 3};
  p.backBone.speed = {{0.05f, 0.05f, 0.6f}, {0.15f, 0.05f, 0.4f}};
  return p;
}

void BM_ParseOnsetText(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(OnsetRawData::Parse(LongSongText()));
  // The total over the whole run, not per iteration: the library divides it by the measured time
  // to print bytes per second.
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * LongSongText().size()));
}
BENCHMARK(BM_ParseOnsetText)->Unit(benchmark::kMicrosecond);

void BM_BuildLevel(benchmark::State& state) {
  // Parsed once outside the loop, so only the building of a new level from the same onsets is
  // timed.
  auto raw = OnsetRawData::Parse(LongSongText()).data;
  for (auto _ : state) {
    GameMusicData level(raw);
    benchmark::DoNotOptimize(level.DataTiles);
  }
}
BENCHMARK(BM_BuildLevel)->Unit(benchmark::kMicrosecond);

void BM_ParseBuildAndLayOut(benchmark::State& state) {
  // Seeded once, before the loop, so random draws carry on from one iteration to the next.
  // BM_LevelGrowth seeds inside its loop instead, which gives each iteration the same start.
  engine::Random::InitState(1);
  KivRandom::SetSeed(1);
  const TileSwitchParam param = Param();
  size_t tiles = 0, switches = 0;
  for (auto _ : state) {
    auto parsed = OnsetRawData::Parse(LongSongText());
    GameMusicData level(parsed.data);
    LayOutLevel(level, param, 0);
    tiles = level.DataTiles->size();
    switches = level.DataSwitches->size();
    benchmark::DoNotOptimize(level.DataTiles->back().xPosition);
  }
  // The sizes are those of the last iteration's level.
  state.counters["tiles"] = static_cast<double>(tiles);
  state.counters["switches"] = static_cast<double>(switches);
}
BENCHMARK(BM_ParseBuildAndLayOut)->Unit(benchmark::kMicrosecond);

}  // namespace

namespace {

// The same build at 1, 10 and 60 minutes: time per tile must stay flat for the build to be linear.
void BM_LevelGrowth(benchmark::State& state) {
  // The argument is in minutes: 10 gives 600 seconds, the same song as LongSongText(). The text is
  // made before the loop, so its cost stays out of the timing.
  const float seconds = static_cast<float>(state.range(0)) * 60.0f;
  const std::string text = game::SyntheticOnsetText({seconds, 128, 7, 0.95f});
  const game::TileSwitchParam param = Param();
  size_t tiles = 0;
  for (auto _ : state) {
    engine::Random::InitState(1);
    game::KivRandom::SetSeed(1);
    auto parsed = game::OnsetRawData::Parse(text);
    game::GameMusicData level(parsed.data);
    game::LayOutLevel(level, param, 0);
    tiles = level.DataTiles->size();
    benchmark::DoNotOptimize(level.DataTiles->back().xPosition);
  }
  state.counters["tiles"] = static_cast<double>(tiles);
  // The rate is tiles × 1e-6 × iterations over time, and inverting it gives microseconds per tile.
  // With 2 000 tiles and 1 ms per iteration: 0.001 / 0.002 = 0.5.
  state.counters["usPerTile"] = benchmark::Counter(static_cast<double>(tiles) * 1e-6,
                                                   benchmark::Counter::kIsIterationInvariantRate |
                                                       benchmark::Counter::kInvert);
}
BENCHMARK(BM_LevelGrowth)->Arg(1)->Arg(10)->Arg(60)->Unit(benchmark::kMicrosecond);

}  // namespace
