// Runs played by the autoplay bot in the gameplay scene, headless: one playing frame with about
// 300 live tiles (every child at work: clock, steering, hops, judgement, tiles, camera, map), and a
// whole three-minute song from load to the closing jump, with its speed relative to real time.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>

#include "arena/arena_controller.h"
#include "content/scenes/gameplay_scene.h"
#include "engine/audio/audio_clip.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/resources.h"
#include "engine/core/scene_manager.h"
#include "engine/core/settings.h"
#include "engine/core/world.h"
#include "engine/input/input_simulator.h"
#include "engine/prefs/preference_store.h"
#include "engine/tween/tweens.h"
#include "flow/autoplay_run.h"
#include "framework/util/random.h"
#include "gameplay/gameplay_controller.h"
#include "gameplay/gameplay_scene_controller.h"
#include "level/onset_text_builder.h"
#include "run/gameplay_config_fields.h"
#include "songs/song_controller.h"
#include "songs/song_info.h"

namespace {

using namespace game;

// A song of that length at 128 bpm with a third of the half-beats struck, on a quiet stereo clip.
void UseSong(float seconds) {
  static std::shared_ptr<SongInfo> song;
  song = std::make_shared<SongInfo>();
  song->AssetID = "Bench Song";
  song->RawDataDemo = OnsetRawData::Parse(SyntheticOnsetText({seconds, 128, 9, 0.35f})).data;
  song->ClipDemo = std::make_shared<engine::AudioClip>(
      "bench", 48000, 2, std::vector<float>(static_cast<size_t>((seconds + 5) * 48000) * 2, 0.01f));
  SongController::PlayingSong = song;
}

void Prepare() {
  engine::Log::SetQuiet(true);
  engine::Resources::SetRoot(TT_ASSETS_DIR "/resources");
  engine::PreferenceStore::OpenInMemory();
  GameplayConfigFields::ResetInstance();
  GameplayStatus::Reset();
  KivRandom::SetSeed(3);
  content::RegisterGameplayScene();
}

void BM_AutoplayFrame(benchmark::State& state) {
  Prepare();
  UseSong(120);
  engine::World world;
  engine::Tweens::SetCapacity(500, 200);  // as at launch
  auto& input = engine::InputSimulator::Install(world);
  input.SetScreen({1080, 2160});
  AutoplayBot bot(input, AutoplayBot::Skill::Perfect, 1);
  engine::SceneManager::LoadScene(content::kGameplaySceneName, engine::LoadSceneMode::Additive);
  world.Tick(1.0 / 60);
  GameplayController* c = GameplaySceneController::Instance()->GameplayController.Get();
  auto frame = [&] {
    bot.Steer(*c);
    world.Tick(1.0 / 60);
  };
  for (int i = 0; i < 600 && c->PlayingTime < 3; ++i) frame();
  state.counters["liveTiles"] = static_cast<double>(c->ArenaController->TileControllers.size());
  for (auto _ : state) frame();
  state.counters["levelTime"] = c->PlayingTime;
  state.counters["playing"] = c->GameplayState == GameplayState::Playing;
  engine::PreferenceStore::Close();
}
// A fixed number of frames (50 s of play), so the run stays inside the song.
BENCHMARK(BM_AutoplayFrame)->Unit(benchmark::kMicrosecond)->Iterations(3000);

void BM_AutoplayWholeSong(benchmark::State& state) {
  Prepare();
  UseSong(180);
  for (auto _ : state) {
    engine::World world;
    engine::Tweens::SetCapacity(500, 200);
    auto& input = engine::InputSimulator::Install(world);
    input.SetScreen({1080, 2160});
    GameplayStatus::Reset();
    const auto start = std::chrono::steady_clock::now();
    AutoplayResult r = AutoplayRun::Play(world, input, {});
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    state.counters["finished"] = r.finished;
    state.counters["tiles"] = r.tiles;
    state.counters["perfect"] = r.perfect;
    state.counters["levelSeconds"] = r.levelSeconds;
    state.counters["speedVsRealTime"] = static_cast<double>(r.frames) / 60.0 / wall;
  }
  engine::PreferenceStore::Close();
}
BENCHMARK(BM_AutoplayWholeSong)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
