// A run of a long song in the gameplay template: setting it up (layout, one tile per onset) and
// one playing frame with the tiles of the moment on show.
#include <benchmark/benchmark.h>

#include <memory>

#include "arena/arena_controller.h"
#include "content/prefabs/gameplay_template.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/tween/tweens.h"
#include "framework/util/random.h"
#include "gameplay/audio_controller.h"
#include "gameplay/gameplay_controller.h"
#include "gameplay/swipe_controller.h"
#include "level/onset_text_builder.h"
#include "run/gameplay_config_fields.h"

namespace {

using namespace game;

// A ten-minute song at 128 bpm with most half-beats struck: about 2 400 tiles.
const std::shared_ptr<const OnsetRawData>& LongSong() {
  static const auto data = OnsetRawData::Parse(SyntheticOnsetText({600, 128, 7, 0.95f})).data;
  return data;
}

std::shared_ptr<const TileSwitchParam> Param() {
  auto p = std::make_shared<TileSwitchParam>();
  p->tileGenerateRange = 0.65f;
  p->speed = {{0.7f, 0.1f, 0.35f}, {1.0f, 0.15f, 0.4f}, {1.4f, 0.2f, 0.25f}};
  p->minSwitchDistance = 0.2f;
  p->tileNoiseXDistance = 0.3f;
  p->sameDirectionRatio = 0.45f;
  p->crossDirectionRatio.ratio = 0.3f;
  p->crossDirectionRatio.range = {1, 2};
  p->straightDirectionRatio.ratio = 0.3f;
  p->straightDirectionRatio.range = {1, 3};
  p->backBone.speed = {{0.05f, 0.05f, 0.6f}, {0.15f, 0.05f, 0.4f}};
  return p;
}

GameplayController* StartRun() {
  GameplayController* c = nullptr;
  {
    engine::BuildScope scope;
    c = content::BuildGameplayTemplate(nullptr);
  }
  c->ArenaController->TileSwitchPrams = Param();
  c->InitializeBeforeLoad(0, 0, 0, 0);
  c->InitializeAudio(nullptr, LongSong());
  c->InitializeAfterAll();
  return c;
}

void Prepare() {
  engine::Log::SetQuiet(true);
  GameplayConfigFields::ResetInstance(std::make_shared<GameplayConfigFields>());
  KivRandom::SetSeed(3);
}

void BM_RunSetUp(benchmark::State& state) {
  Prepare();
  for (auto _ : state) {
    engine::World world;
    GameplayController* c = StartRun();
    benchmark::DoNotOptimize(c);
    state.counters["tiles"] = static_cast<double>(c->ArenaController->TileControllers.size());
  }
}
BENCHMARK(BM_RunSetUp)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_GameplayFrame(benchmark::State& state) {
  Prepare();
  engine::World world;
  engine::Tweens::SetCapacity(500, 200);  // as at launch
  GameplayController* c = StartRun();
  c->SwipeController->SetTargetPosition(0);
  for (int i = 0; i < 400 && c->GameplayState != GameplayState::Playing; ++i) world.Tick(1.0 / 60);
  c->AudioController->AudioTime = 100;
  for (int i = 0; i < 120; ++i) world.Tick(1.0 / 60);  // the tiles of the moment are on show
  for (auto _ : state) world.Tick(1.0 / 60);
  state.counters["shownTiles"] = 0;
  for (TileController* t : c->ArenaController->TileControllers)
    state.counters["shownTiles"] += t->gameObject()->activeSelf() ? 1 : 0;
}
// A fixed number of frames, so the run stays well inside the song.
BENCHMARK(BM_GameplayFrame)->Unit(benchmark::kMicrosecond)->Iterations(6000);

}  // namespace
