// `tempotrail [options]`: the game. Until the window and the game's scenes exist, it runs the
// launch (preferences in the data folder) and then the frame loop headless.
#include <chrono>
#include <cstdio>

#include "app/commands.h"
#include "app/paths.h"
#include "engine/core/world.h"
#include "engine/prefs/preference_store.h"
#include "flow/game_launch.h"

namespace app {

int RunGame(const Args& args) {
  CommonOptions common;
  bool headless = false;
  std::optional<long long> frames;
  for (size_t i = 0; i < args.size(); ++i) {
    std::string error;
    if (ParseCommonOption(args, i, common, error)) {
      if (!error.empty()) return UsageError(error);
    } else if (args[i] == "--headless") {
      headless = true;
    } else if (args[i] == "--frames") {
      if (i + 1 >= args.size()) return UsageError("option '--frames' needs a value");
      frames = ParseInteger(args[++i]);
      if (!frames || *frames < 0) return UsageError("--frames takes a whole number >= 0, not '" + args[i] + "'");
    } else if (!args[i].empty() && args[i][0] == '-') {
      return UsageError("unknown option '" + args[i] + "'");
    } else {
      return UsageError("unknown command '" + args[i] + "'");
    }
  }
  if (!headless) {
    std::fprintf(stderr, "tempotrail: this build has no window yet; run with --headless\n");
    return 1;
  }
  ApplyCommonOptions(common);

  const double step = 1.0 / 60.0;
  const long long total = frames.value_or(600);
  {
    engine::World world;
    if (std::string error = game::GameLaunch::Start(DataDir()); !error.empty()) {
      std::fprintf(stderr, "tempotrail: %s\n", error.c_str());
      return 1;
    }
    auto start = std::chrono::steady_clock::now();
    for (long long f = 0; f < total; ++f) world.Tick(step);
    double wallMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    std::printf("headless: %lld frames, %.3f s of game time, %.1f ms wall\n", total, world.clock().time, wallMs);
  }
  // After the world: whatever its objects wrote while being destroyed is in the file too.
  engine::PreferenceStore::Close();
  return 0;
}

}  // namespace app
