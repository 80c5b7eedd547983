// From tapping Play on a built-in song on the home screen to the first frame of its run, headless:
// the loading screen's simulated progress, the gameplay scene's load and settle, the level build.
// The wall time is the CPU's share; the "wait_s" counter is what a player waits on a 60 fps
// screen (the frames it took, at 1/60 s each), the figure to hold under a second.
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>
#include <random>
#include <thread>

#include "content/scenes/scenes.h"
#include "engine/core/log.h"
#include "engine/core/resources.h"
#include "engine/core/settings.h"
#include "engine/core/world.h"
#include "engine/fs/file_system.h"
#include "engine/input/input_simulator.h"
#include "engine/prefs/preference_store.h"
#include "flow/game_launch.h"
#include "framework/ui/base_ui_controller.h"
#include "framework/ui/ui_automation.h"
#include "gameplay/gameplay_controller.h"
#include "songs/game_preferences.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr double kStep = 1.0 / 60.0;
constexpr glm::vec2 kScreen{1080, 2160};

struct Game {
  std::filesystem::path data;
  std::unique_ptr<engine::World> world;
  engine::InputSimulator* input = nullptr;

  Game() {
    std::random_device rd;
    data = std::filesystem::temp_directory_path() / ("tempotrail-bench-" + std::to_string(rd()));
    std::filesystem::create_directories(data);
    engine::Log::SetQuiet(true);
    const std::filesystem::path assets = TT_ASSETS_DIR;
    engine::FileSystem::SetPersistentDataPath(data);
    engine::FileSystem::SetStreamingAssetsPath(assets);
    engine::Resources::SetRoot(assets / "resources");
    engine::Settings::Load(assets / "resources" / "settings.json", data / "settings.json");
    // No ad covers the home screen, and no network.
    engine::Settings::Set("adsLoadDelaySeconds", "1000");
    world = std::make_unique<engine::World>();
    input = &engine::InputSimulator::Install(*world);
    input->SetScreen(kScreen);
    game::content::RegisterScenes();
    game::GameLaunch::StartGame(data);
    game::GamePreferences::FirstPlay->SetValue(false);
    StepUntil([&] { return Top() == "UIHome"; });
    Steps(120);
  }
  ~Game() {
    world.reset();
    engine::PreferenceStore::Close();
    std::filesystem::remove_all(data);
  }
  std::string Top() const {
    auto* c = world->FindObjectOfType<game::KivBaseUIController>();
    return c && !c->UIStack.empty() && c->UIStack.back() ? c->UIStack.back()->gameObject()->name : "";
  }
  void Steps(int n) {
    for (int i = 0; i < n; ++i) world->Tick(kStep);
  }
  // Frames until pred holds (the package worker gets a moment each frame); the count.
  template <class Pred>
  int StepUntil(Pred pred) {
    int frames = 0;
    while (!pred() && frames < 6000) {
      std::this_thread::yield();
      world->Tick(kStep);
      ++frames;
    }
    return frames;
  }
  void Tap(const std::string& pathPart) {
    const auto tree = nlohmann::json::parse(world->Service<game::UiAutomation>().TreeJson());
    for (const auto& w : tree["widgets"]) {
      const std::string path = w["path"];
      if (path.find(pathPart) == std::string::npos) continue;
      const float x = w["rect"][0].get<float>() + w["rect"][2].get<float>() / 2;
      const float y = w["rect"][1].get<float>() + w["rect"][3].get<float>() / 2;
      input->FingerDown(0, {x, kScreen.y - y});
      world->Tick(kStep);
      input->FingerUp(0);
      return;
    }
  }
};

void BM_TapPlayToFirstRunFrame(benchmark::State& state) {
  Game game;
  double waited = 0;
  for (auto _ : state) {
    const auto start = Clock::now();
    game.Tap("Song Neon Skyline/Content/PlayButton");
    const int frames = 1 + game.StepUntil([&] {
      auto* run = game.world->FindObjectOfType<game::GameplayController>();
      return run && game.Top() == "UIGameplay";
    });
    state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
    waited += frames * kStep;
    state.PauseTiming();
    game.Steps(40);  // past the back button's click gate
    game.Tap("UIGameplay/BackButton");
    game.StepUntil([&] { return game.Top() == "UIHome" && !game.world->FindObjectOfType<game::GameplayController>(); });
    game.Steps(40);
    state.ResumeTiming();
  }
  state.counters["wait_s"] = benchmark::Counter(waited / static_cast<double>(state.iterations()));
}
BENCHMARK(BM_TapPlayToFirstRunFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace
