// `tempotrail [options]`: the game. It runs the launch (preferences in the data folder) and then
// the frame loop: in a window with the GLES3 renderer, or headless with the null renderer.
#include <chrono>
#include <cstdlib>
#include <cstdio>
#include <memory>
#include <optional>

#include "app/commands.h"
#include "app/paths.h"
#include "app/render_test_scene.h"
#include "app/window_loop.h"
#include "engine/audio/audio_system.h"
#include "engine/core/application.h"
#include "engine/core/ref.h"
#include "engine/core/world.h"
#include "engine/prefs/preference_store.h"
#include "engine/render/null_render_backend.h"
#include "engine/render/render_stats.h"
#include "engine/render/world_renderer.h"
#include "flow/game_launch.h"
#include "gameplay/gameplay_controller.h"
#include "gameplay/play_session.h"
#include "gameplay/player_controller.h"
#include "songs/song_controller.h"

namespace app {

namespace {

using Clock = std::chrono::steady_clock;

struct RunOptions {
  CommonOptions common;
  bool headless = false;
  bool stats = false;
  bool renderTest = false;
  bool printSteering = false;
  std::optional<long long> frames;
  std::string screenshot;
  std::optional<double> screenshotAt;
};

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
    renderer.SetBackend(std::make_unique<engine::NullRenderBackend>());
    if (std::string error = game::GameLaunch::Start(DataDir()); !error.empty()) {
      std::fprintf(stderr, "tempotrail: %s\n", error.c_str());
      return 1;
    }
    if (o.renderTest) BuildRenderTestScene();
    auto& audio = world.Service<engine::AudioSystem>();
    auto start = Clock::now();
    for (long long f = 0; f < total; ++f) {
      const auto frameStart = Clock::now();
      world.Tick(step);
      const auto& c = renderer.lastCounts();
      stats.Add({c.drawCalls, c.triangles, MsSince(frameStart), audio.lastClockErrorSeconds() * 1000.0});
    }
    std::printf("headless: %lld frames, %.3f s of game time, %.1f ms wall\n", total, world.clock().time,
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

// One line a frame for tools that check the steering from outside: the run's state, its level
// time and the character's lateral coordinate.
void PrintSteering(engine::World& world) {
  static engine::Ref<game::GameplayController> run;
  if (!run) run = world.FindObjectOfType<game::GameplayController>();
  const auto* c = run.Get();
  if (!c) return;
  const auto* player = c->PlayerController.Get();
  std::printf("steering %s %.3f %.4f\n", StateName(c->GameplayState), c->PlayingTime, player ? player->XPosition : 0.0f);
  std::fflush(stdout);
}

void PrintResult(const game::AutoplayResult& result, double wallMs) {
  std::printf("%s", game::ResultText(result, wallMs).c_str());
  std::fflush(stdout);
}

int RunWindow(const RunOptions& o) {
  auto loop = WindowLoop::Open();
  if (!loop) return 1;
  loop->screenshot = o.screenshot;
  loop->screenshotAt = o.screenshotAt.value_or(0);
  loop->frameLimit = o.frames;
  int exitCode = 0;
  {
    engine::World world;
    loop->Attach(world);
    if (std::string launch = game::GameLaunch::Start(DataDir()); !launch.empty()) {
      std::fprintf(stderr, "tempotrail: %s\n", launch.c_str());
      return 1;
    }
    if (o.renderTest) {
      BuildRenderTestScene();
      while (loop->Frame()) {
      }
    } else {
      // With --at the screenshot waits for the level's time (the run starts at a touch); without
      // it the first frame is saved.
      if (o.screenshotAt) loop->screenshotClock = LevelTime;
      game::PlaySession::CreateSongObjects();
      game::PlaySession session(world, [&] {
        const bool more = loop->Frame();
        if (o.printSteering) PrintSteering(world);
        return more;
      });
      if (std::string error = session.Run(PrintResult); !error.empty()) {
        std::fprintf(stderr, "tempotrail: %s\n", error.c_str());
        exitCode = 1;
      }
      game::SongController::PlayingSong.reset();
    }
  }
  engine::PreferenceStore::Close();
  if (o.stats) std::printf("%s", loop->StatsReport().c_str());
  if (loop->failed()) return 1;
  if (!o.screenshot.empty() && !loop->shot()) {
    std::fprintf(stderr, "tempotrail: the run ended before the screenshot's time; nothing saved\n");
    return 1;
  }
  return exitCode;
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
    } else if (a == "--render-test") {
      o.renderTest = true;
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
  if (o.headless && o.printSteering) return UsageError("--print-steering needs the window; drop --headless");
  if (o.headless && !o.screenshot.empty()) return UsageError("--screenshot needs the window; drop --headless");
  if (!ApplyCommonOptionsOrSay(o.common)) return 1;
  return o.headless ? RunHeadless(o) : RunWindow(o);
}

}  // namespace app
