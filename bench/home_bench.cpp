// One home-screen frame (the top bar, the four category lists and their rows, the preview playing)
// with the shipped catalogue and with a generated one of 500 songs: the rows far from the focus
// draw nothing, so the frame should cost about the same. Headless (null renderer, 1080×2160) and
// drawn through the GLES3 backend in an offscreen window (540×1080, Mesa's software renderer).
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>

#include "content/ui/home_layout.h"
#include "content/ui/theme.h"
#include "engine/core/game_object.h"
#include "engine/core/resources.h"
#include "engine/core/settings.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/fs/file_system.h"
#include "engine/input/input_simulator.h"
#include "engine/platform/window.h"
#include "engine/prefs/preference_store.h"
#include "engine/present/world_renderer.h"
#include "engine/render/gles3_render_backend.h"
#include "engine/render/null_render_backend.h"
#include "engine/ui/canvas.h"
#include "flow/audio_bgm_controller.h"
#include "flow/audio_ux_controller.h"
#include "framework/prefs/encrypt_string.h"
#include "framework/ui/base_ui_controller.h"
#include "screens/ui_home.h"
#include "songs/achievement_controller.h"
#include "songs/game_preferences.h"
#include "songs/song_controller.h"
#include "songs/song_description.h"
#include "songs/song_list.h"

namespace {

using engine::GameObject;

// Zero or less returns the shipped songs alone. A positive count replaces them with that many
// copies, cycling through the shipped ones: with 20 shipped, copy 45 comes from song 5. The
// shipped catalogue must not be empty then, or the remainder would divide by zero.
std::vector<std::shared_ptr<game::SongDescription>> Catalogue(int generated) {
  auto songs = game::SongDescription::LoadCatalogue();
  if (generated <= 0) return songs;
  const char* categories[] = {"POP", "EDM", "MORE"};
  std::vector<std::shared_ptr<game::SongDescription>> out;
  for (int i = 0; i < generated; ++i) {
    // Copies the description itself, not the pointer, so the edits below leave the loaded one and
    // its other copies unchanged.
    auto d = std::make_shared<game::SongDescription>(*songs[static_cast<size_t>(i) % songs.size()]);
    // Gives each copy its own id and name, which would otherwise repeat those of its source.
    d->AssetID = d->SongName = "Generated Song " + std::to_string(i);
    // Deals the songs evenly over three categories: 500 split into 167, 167 and 166.
    d->Category = categories[i % 3];
    d->IsBuiltin = false;
    out.push_back(std::move(d));
  }
  return out;
}

// The main scene's part the home screen needs, with the home screen shown.
void BuildHome(engine::World& world, glm::vec2 screen, int generated) {
  // Made once per process and shared by every later call. The process id keeps benchmarks running
  // at the same time out of each other's folder.
  static const std::filesystem::path data = [] {
    auto dir = std::filesystem::temp_directory_path() / ("tempotrail-bench-home-" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    return dir;
  }();
  engine::Settings::Load(std::filesystem::path(TT_ASSETS_DIR) / "resources" / "settings.json", data / "settings.json");
  game::KivEncryptString::LoadKeyFromSettings();
  // Preferences live in memory for the run, and the benchmark that called this closes the store
  // when its world is gone.
  engine::PreferenceStore::OpenInMemory();
  engine::FileSystem::SetPersistentDataPath(data);
  engine::FileSystem::SetStreamingAssetsPath(TT_ASSETS_DIR);
  engine::Resources::SetRoot(std::filesystem::path(TT_ASSETS_DIR) / "resources");
  engine::InputSimulator::Install(world).SetScreen(screen);
  game::content::ui::InstallTheme();
  // Holds back waking until this function returns, so the components find their fields, such as
  // the song list and the starting screen, already filled in.
  engine::BuildScope scope;
  GameObject::Create("GamePreferences")->AddComponent<game::GamePreferences>();
  GameObject::Create("Achievements")->AddComponent<game::AchievementController>()->GetListAchievementData();
  GameObject::Create("SongList")->AddComponent<game::SongList>()->SongDescriptions = Catalogue(generated);
  GameObject::Create("SongController")->AddComponent<game::SongController>();
  GameObject::Create("AudioBGMController")->AddComponent<game::AudioBGMController>()->Audios = {
      {.Name = "Music", .Clip = nullptr, .Volume = 1.0f, .Pitch = 1.0f}};
  GameObject::Create("AudioUXController")->AddComponent<game::AudioUXController>();
  auto* canvas = GameObject::CreateUI("Canvas");
  canvas->AddComponent<engine::Canvas>();
  auto* screens = GameObject::CreateUI("Screens", canvas);
  // Anchors at opposite corners with no extra size make the screens fill the canvas at either
  // resolution.
  screens->rectTransform()->anchorMin = {0, 0};
  screens->rectTransform()->anchorMax = {1, 1};
  screens->rectTransform()->sizeDelta = {0, 0};
  auto* controller = screens->AddComponent<game::KivBaseUIController>();
  game::UIHome* home = game::content::BuildHomeScreen(screens);
  controller->UIScreens = {engine::Ref<game::KivBaseUI>(home)};
  controller->StartingScreen = home;
  controller->LoadInAction = game::KivBaseUIController::LoadIn::Start;
}

// Must be called while the world is alive, as it reads the SongList instance. The draw counts are
// those of the last frame, not an average, and the song count shows which catalogue was really
// loaded.
void Report(benchmark::State& state, const engine::WorldRenderer& renderer, int generated) {
  const auto& c = renderer.lastCounts();
  state.counters["draw_calls"] = c.drawCalls;
  state.counters["triangles"] = c.triangles;
  state.counters["songs"] = static_cast<double>(game::SongList::Instance()->SongInfos.size());
  (void)generated;
}

// Argument: generated songs (0: the shipped catalogue).
void BM_HomeFrameHeadless(benchmark::State& state) {
  const int generated = static_cast<int>(state.range(0));
  {
    // The world lives in an inner block so that it is destroyed before the preference store
    // closes, and components can still reach the store while they are torn down.
    engine::World world;
    auto& renderer = world.Service<engine::WorldRenderer>();
    // The backend's size matches the screen passed to BuildHome, so layout and input agree.
    renderer.SetBackend(std::make_unique<engine::NullRenderBackend>(glm::ivec2(1080, 2160)));
    BuildHome(world, {1080, 2160}, generated);
    // These 120 ticks are two simulated seconds and stay outside the timed loop.
    for (int i = 0; i < 120; ++i) world.Tick(1.0 / 60);  // the lists settle, the preview starts
    for (auto _ : state) world.Tick(1.0 / 60);
    Report(state, renderer, generated);
  }
  engine::PreferenceStore::Close();
}
BENCHMARK(BM_HomeFrameHeadless)->Arg(0)->Arg(500)->Unit(benchmark::kMicrosecond);

void BM_HomeFrameWindow(benchmark::State& state) {
  const int generated = static_cast<int>(state.range(0));
  // Set before the window opens, because SDL picks its video driver when it starts up. The final 0
  // keeps a driver already chosen in the environment.
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  std::string error;
  auto window = engine::Window::Open({.title = "bench", .width = 540, .height = 1080, .hidden = true}, error);
  if (!window) {
    // A machine without GL skips this benchmark with the reason shown, and the others still run.
    state.SkipWithError(("no GL: " + error).c_str());
    return;
  }
  // The window is declared before the world, so it outlives the backend whose size callback uses
  // this pointer.
  auto* w = window.get();
  auto backend = engine::Gles3RenderBackend::Create([w] { return w->drawableSize(); }, error);
  if (!backend) {
    state.SkipWithError(error.c_str());
    return;
  }
  // The backend is moved into the renderer below, so this pointer is how the timed loop still
  // reaches it.
  auto* gles = backend.get();
  state.SetLabel(gles->rendererName());
  {
    engine::World world;
    auto& renderer = world.Service<engine::WorldRenderer>();
    renderer.SetBackend(std::move(backend));
    // Half the headless size each way, so the proportions are the same with a quarter of the
    // pixels.
    BuildHome(world, {540, 1080}, generated);
    for (int i = 0; i < 120; ++i) world.Tick(1.0 / 60);
    for (auto _ : state) {
      world.Tick(1.0 / 60);
      // Waits for the drawing to complete, so a frame's time covers the rendering and not just the
      // issuing of commands.
      gles->Finish();
    }
    Report(state, renderer, generated);
  }
  engine::PreferenceStore::Close();
}
// Wall time is measured because a software renderer can draw on other threads, whose work the main
// thread's CPU time would leave out.
BENCHMARK(BM_HomeFrameWindow)->Arg(0)->Arg(500)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
