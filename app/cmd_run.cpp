// `tempotrail [options]`: the game. It runs the launch (preferences in the data folder) and then
// the frame loop: in a window with the GLES3 renderer, or headless with the null renderer.
#include <chrono>
#include <functional>
#include <cstdlib>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/commands.h"
#include "app/own_song_backend.h"
#include "app/paths.h"
#include "app/render_test_scene.h"
#include "app/window_loop.h"
#include "content/looks/character_stage.h"
#include "content/ui/theme_sheet.h"
#include "engine/audio/audio_system.h"
#include "engine/core/application.h"
#include "engine/core/ref.h"
#include "engine/core/world.h"
#include "engine/input/input_simulator.h"
#include "engine/input/input_system.h"
#include "engine/prefs/preference_store.h"
#include "engine/present/world_renderer.h"
#include "engine/render/null_render_backend.h"
#include "engine/render/render_stats.h"
#include "flow/game_launch.h"
#include "framework/ui/base_ui_controller.h"
#include "framework/ui/ui_automation.h"
#include "gameplay/gameplay_controller.h"
#include "gameplay/player_controller.h"
#include "screens/first_loading.h"

namespace app {

namespace {

using Clock = std::chrono::steady_clock;

struct RunOptions {
  CommonOptions common;
  bool headless = false;
  bool stats = false;
  bool renderTest = false;
  std::string sample;  // a page of the look instead of the game: "theme" or "characters"
  bool printSteering = false;
  bool uiLog = false;
  std::string uiTree;
  glm::ivec2 size{1080, 2160};  // the virtual screen of a headless run
  bool sizeGiven = false;
  std::optional<long long> frames;
  std::string screenshot;
  std::optional<double> screenshotAt;
  std::string screen;  // the screenshot's clock: seconds this screen has been on top
  std::vector<std::string> drops;  // files dropped on the window once the home screen shows
};

// Escape (the back key) on the home screen with nothing above it quits; elsewhere it is the
// screens' back key. stackBefore: the stack's height before the frame that saw the key.
size_t StackHeight() {
  const auto* controller = engine::World::Current()->FindObjectOfType<game::KivBaseUIController>();
  if (!controller || controller->UIStack.size() != 1 || !controller->UIStack.back()) return 0;
  return controller->UIStack.back()->IsShow ? 1 : 0;
}

bool BackQuits(size_t stackBefore) {
  if (stackBefore != 1 || !engine::World::Current()->Service<engine::InputSystem>().backKeyDown()) return false;
  // The start-up screen still covers the menus.
  const auto* splash = engine::World::Current()->FindObjectOfType<game::FirstLoading>();
  return !splash || !splash->IsShow;
}

// Seconds the named screen has been on top of the stack; -1 while it is not.
std::function<double()> ScreenClock(std::string name) {
  return [name = std::move(name), since = -1.0]() mutable {
    const auto* controller = engine::World::Current()->FindObjectOfType<game::KivBaseUIController>();
    const bool top = controller && !controller->UIStack.empty() && controller->UIStack.back() &&
                     controller->UIStack.back()->gameObject()->name == name;
    // Real time: a screen over a paused run is on top for as long as the player looks at it.
    const double now = engine::World::Current()->clock().unscaledTime;
    if (!top) return since = -1.0;
    if (since < 0) since = now;
    return now - since;
  };
}

void SetUpAutomation(engine::World& world, const RunOptions& o) {
  if (o.uiLog) game::UiAutomation::SetLog(stdout);
  if (!o.uiTree.empty()) world.Service<game::UiAutomation>().SetTreeFile(o.uiTree);
}

double MsSince(Clock::time_point start) {
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

int RunHeadless(const RunOptions& o) {
  const double step = 1.0 / 60.0;
  const long long total = o.frames.value_or(600);
  engine::RenderStats stats;
  {
    engine::World world;
    auto& renderer = world.Service<engine::WorldRenderer>();
    renderer.SetBackend(std::make_unique<engine::NullRenderBackend>(o.size));
    engine::InputSimulator::Install(world).SetScreen(glm::vec2(o.size));
    SetUpAutomation(world, o);
    const std::string error = o.renderTest ? game::GameLaunch::Start(DataDir()) : game::GameLaunch::StartGame(DataDir());
    if (!error.empty()) {
      std::fprintf(stderr, "tempotrail: %s\n", error.c_str());
      return 1;
    }
    if (o.renderTest) BuildRenderTestScene();
    auto& audio = world.Service<engine::AudioSystem>();
    auto start = Clock::now();
    long long f = 0;
    for (; f < total; ++f) {
      const auto frameStart = Clock::now();
      const size_t stack = StackHeight();
      world.Tick(step);
      if (BackQuits(stack)) break;
      const auto& c = renderer.lastCounts();
      stats.Add({c.drawCalls, c.triangles, MsSince(frameStart), audio.lastClockErrorSeconds() * 1000.0});
    }
    std::printf("headless: %lld frames, %.3f s of game time, %.1f ms wall\n", f, world.clock().time,
                MsSince(start));
  }
  // After the world: whatever its objects wrote while being destroyed is in the file too.
  engine::PreferenceStore::Close();
  if (o.stats) std::printf("%s", stats.Report().c_str());
  return 0;
}

const char* StateName(game::GameplayState state) {
  switch (state) {
    case game::GameplayState::None: return "none";
    case game::GameplayState::Initialize: return "countdown";
    case game::GameplayState::Ready: return "ready";
    case game::GameplayState::Playing: return "playing";
    case game::GameplayState::End: return "end";
  }
  return "?";
}

// One line a frame for tools that check the steering from outside: the run's state ("paused"
// while it is), its level time and the character's lateral coordinate.
void PrintSteering(engine::World& world) {
  static engine::Ref<game::GameplayController> run;
  if (!run) run = world.FindObjectOfType<game::GameplayController>();
  const auto* c = run.Get();
  if (!c) return;
  const auto* player = c->PlayerController.Get();
  const char* state = c->IsPaused() ? "paused" : StateName(c->GameplayState);
  std::printf("steering %s %.3f %.4f\n", state, c->PlayingTime, player ? player->XPosition : 0.0f);
  std::fflush(stdout);
}

int RunWindow(const RunOptions& o) {
  auto loop = WindowLoop::Open(o.sizeGiven ? std::optional<glm::ivec2>(o.size) : std::nullopt);
  if (!loop) return 1;
  loop->screenshot = o.screenshot;
  loop->screenshotAt = o.screenshotAt.value_or(0);
  loop->frameLimit = o.frames;
  loop->escapeQuits = o.renderTest || !o.sample.empty();
  {
    engine::World world;
    loop->Attach(world);
    SetUpAutomation(world, o);
    OwnSongsSession ownSongs(world);
    auto homeClock = ScreenClock("UIHome");
    std::vector<std::string> drops = o.drops;
    const bool page = o.renderTest || !o.sample.empty();
    const std::string error = page ? game::GameLaunch::Start(DataDir()) : game::GameLaunch::StartGame(DataDir());
    if (!error.empty()) {
      std::fprintf(stderr, "tempotrail: %s\n", error.c_str());
      return 1;
    }
    if (o.sample == "theme") {
      game::content::ui::BuildThemeSheet();
    } else if (o.sample == "characters") {
      game::content::BuildCharacterStage();
    } else if (o.renderTest) {
      BuildRenderTestScene();
    } else {
      // With --at the screenshot waits for the level's time (the run starts at a touch); with
      // --screen for that screen to have been on top that long; else the first frame is saved.
      if (!o.screen.empty())
        loop->screenshotClock = ScreenClock(o.screen);
      else if (o.screenshotAt)
        loop->screenshotClock = LevelTime;
    }
    for (size_t stack = StackHeight(); loop->Frame(); stack = StackHeight()) {
      if (o.printSteering) PrintSteering(world);
      if (!drops.empty() && homeClock() >= 0.5) {
        for (const auto& file : drops) loop->PushFileDrop(file);
        drops.clear();
      }
      if (BackQuits(stack)) break;
    }
  }
  engine::PreferenceStore::Close();
  if (o.stats) std::printf("%s", loop->StatsReport().c_str());
  if (loop->failed()) return 1;
  if (!o.screenshot.empty() && !loop->shot()) {
    std::fprintf(stderr, "tempotrail: the run ended before the screenshot's time; nothing saved\n");
    return 1;
  }
  return 0;
}

}  // namespace

int RunGame(const Args& args) {
  RunOptions o;
  for (size_t i = 0; i < args.size(); ++i) {
    std::string error;
    const std::string& a = args[i];
    const auto value = [&]() -> const std::string* {
      if (i + 1 >= args.size()) return nullptr;
      return &args[++i];
    };
    if (ParseCommonOption(args, i, o.common, error)) {
      if (!error.empty()) return UsageError(error);
    } else if (a == "--headless") {
      o.headless = true;
    } else if (a == "--stats") {
      o.stats = true;
    } else if (a == "--print-steering") {
      o.printSteering = true;
    } else if (a == "--screen") {
      const std::string* v = value();
      if (!v || v->empty()) return UsageError("option '--screen' needs a screen name");
      o.screen = *v;
    } else if (a == "--ui-log") {
      o.uiLog = true;
    } else if (a == "--ui-tree") {
      const std::string* v = value();
      if (!v || v->empty()) return UsageError("option '--ui-tree' needs a file name");
      o.uiTree = *v;
    } else if (a == "--size") {
      const std::string* v = value();
      int w = 0, h = 0;
      char extra = 0;
      if (!v || std::sscanf(v->c_str(), "%dx%d%c", &w, &h, &extra) != 2 || w < 16 || h < 16 || w > 16384 || h > 16384)
        return UsageError("--size takes WIDTHxHEIGHT in pixels (16 to 16384), not '" + (v ? *v : std::string()) + "'");
      o.size = {w, h};
      o.sizeGiven = true;
    } else if (a == "--drop") {
      const std::string* v = value();
      if (!v || v->empty()) return UsageError("option '--drop' needs a file name");
      o.drops.push_back(*v);
    } else if (a == "--render-test") {
      o.renderTest = true;
    } else if (a == "--sample") {
      const std::string* v = value();
      if (!v || (*v != "theme" && *v != "characters"))
        return UsageError("option '--sample' takes 'theme' or 'characters'");
      o.sample = *v;
    } else if (a == "--frames") {
      const std::string* v = value();
      if (!v) return UsageError("option '--frames' needs a value");
      o.frames = ParseInteger(*v);
      if (!o.frames || *o.frames < 0) return UsageError("--frames takes a whole number >= 0, not '" + *v + "'");
    } else if (a == "--screenshot") {
      const std::string* v = value();
      if (!v || v->empty()) return UsageError("option '--screenshot' needs a file name");
      o.screenshot = *v;
    } else if (a == "--at") {
      const std::string* v = value();
      if (!v) return UsageError("option '--at' needs a value");
      char* end = nullptr;
      const double at = std::strtod(v->c_str(), &end);
      if (v->empty() || *end != '\0' || !(at >= 0) || at > 1e7)
        return UsageError("--at takes a number of seconds >= 0, not '" + *v + "'");
      o.screenshotAt = at;
    } else if (!a.empty() && a[0] == '-') {
      return UsageError("unknown option '" + a + "'");
    } else {
      return UsageError("unknown command '" + a + "'");
    }
  }
  if (o.screenshotAt && o.screenshot.empty()) return UsageError("--at needs --screenshot PATH");
  if (!o.screen.empty() && o.screenshot.empty()) return UsageError("--screen needs --screenshot PATH");
  if (o.headless && o.printSteering) return UsageError("--print-steering needs the window; drop --headless");
  if (o.headless && !o.screenshot.empty()) return UsageError("--screenshot needs the window; drop --headless");
  if (o.headless && !o.drops.empty()) return UsageError("--drop needs the window; drop --headless");
  if (!ApplyCommonOptionsOrSay(o.common)) return 1;
  return o.headless ? RunHeadless(o) : RunWindow(o);
}

}  // namespace app
