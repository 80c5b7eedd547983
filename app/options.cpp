/*
 * Turns shared command-line options into process-wide state. A command feeds its arguments through
 * ParseCommonOption into a CommonOptions, then applies them once, which sets the folders, loads
 * the settings and seeds the random generator. Problems travel back as text, and only UsageError
 * and ApplyCommonOptionsOrSay print.
 */
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "app/commands.h"
#include "app/paths.h"
#include "engine/core/random.h"
#include "engine/core/resources.h"
#include "engine/core/settings.h"
#include "engine/fs/file_system.h"

namespace app {

int UsageError(std::string_view message) {
  std::fprintf(stderr, "tempotrail: %.*s\nTry 'tempotrail --help' for more information.\n",
               static_cast<int>(message.size()), message.data());
  return 2;
}

std::optional<long long> ParseInteger(std::string_view text) {
  long long v = 0;
  auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
  // "12x" stops at the x and leaves ptr short of the end; a number too big for long long sets ec.
  // A leading minus is accepted, so callers check the sign themselves.
  if (text.empty() || ec != std::errc() || ptr != text.data() + text.size()) return std::nullopt;
  return v;
}

bool ParseCommonOption(const Args& args, size_t& i, CommonOptions& out, std::string& error) {
  const std::string& a = args[i];
  if (a != "--data-dir" && a != "--seed") return false;
  if (i + 1 >= args.size()) {
    error = "option '" + a + "' needs a value";
    // True even on failure: the option was recognised, so callers must look at error as well.
    return true;
  }
  const std::string& value = args[++i];
  if (a == "--data-dir") {
    out.dataDir = value;
  } else {
    auto seed = ParseInteger(value);
    if (!seed || *seed < 0)
      error = "--seed takes a whole number >= 0, not '" + value + "'";
    else
      out.seed = seed;
  }
  return true;
}

std::string ApplyCommonOptions(const CommonOptions& options) {
  std::filesystem::path dataDir = options.dataDir.empty() ? DefaultDataDir() : std::filesystem::path(options.dataDir);
  SetDataDir(dataDir);
  std::filesystem::path assets = ShippedDataDir();
  // The folders are set before the settings are loaded.
  engine::FileSystem::SetPersistentDataPath(dataDir);
  engine::FileSystem::SetStreamingAssetsPath(assets);
  engine::Resources::SetRoot(assets / "resources");
  std::string problem = engine::Settings::Load(assets / "resources" / "settings.json", dataDir / "settings.json");
  // The seed is shipped without a value, so without a kind to be read as.
  if (problem.empty()) problem = engine::Settings::Check("randomSeed", engine::Settings::Kind::Integer);
  // Tests whether a seed was given, not its value, so `--seed 0` counts. This runs even when a
  // problem is about to be returned.
  if (options.seed) {
    engine::Settings::Set("randomSeed", std::to_string(*options.seed));
    engine::Random::InitState(static_cast<uint64_t>(*options.seed));
  }
  return problem;
}

}  // namespace app

namespace app {

bool ApplyCommonOptionsOrSay(const CommonOptions& options) {
  std::string problem = ApplyCommonOptions(options);
  if (problem.empty()) return true;
  std::fprintf(stderr, "tempotrail: %s\n", problem.c_str());
  return false;
}

}  // namespace app
