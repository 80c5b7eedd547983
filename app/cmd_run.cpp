// `tempotrail [options]`: the game. Until the window and the game's scenes exist, it runs the
// frame loop headless over an empty world.
#include <chrono>
#include <cstdio>

#include "app/commands.h"
#include "engine/core/world.h"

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

  engine::World world;
  const double step = 1.0 / 60.0;
  const long long total = frames.value_or(600);
  auto start = std::chrono::steady_clock::now();
  for (long long f = 0; f < total; ++f) world.Tick(step);
  double wallMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
  std::printf("headless: %lld frames, %.3f s of game time, %.1f ms wall\n", total, world.clock().time, wallMs);
  return 0;
}

}  // namespace app
