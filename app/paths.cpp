/*
 * Works out the data and asset folders from the environment, with fallbacks, and holds the data
 * folder chosen for this process.
 */
#include "app/paths.h"

#include <unistd.h>

#include <cstdlib>

namespace app {

namespace fs = std::filesystem;

static fs::path g_dataDir;

fs::path DefaultDataDir() {
  // A variable set to an empty string counts as unset, here and below.
  if (const char* dir = std::getenv("TEMPOTRAIL_DATA_DIR"); dir && *dir) return dir;
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return fs::path(xdg) / "tempotrail";
  if (const char* home = std::getenv("HOME"); home && *home) return fs::path(home) / ".local/share/tempotrail";
  return fs::temp_directory_path() / "tempotrail";
}

fs::path ShippedDataDir() {
  if (const char* dir = std::getenv("TEMPOTRAIL_ASSETS_DIR"); dir && *dir) return dir;
  std::error_code ec;
  fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  if (!ec) {
    // For /opt/game/bin/tempotrail this tries /opt/game/assets, /opt/game/bin/assets, then
    // /opt/game/share/tempotrail/assets.
    for (fs::path candidate : {exe.parent_path().parent_path() / "assets", exe.parent_path() / "assets",
                               exe.parent_path().parent_path() / "share/tempotrail/assets"})
      if (fs::is_directory(candidate, ec)) return candidate;
  }
  // The last resort is returned without checking that it exists.
  return fs::current_path() / "assets";
}

// DataDir is an empty path until this is called, which ApplyCommonOptions does.
void SetDataDir(const fs::path& dir) { g_dataDir = dir; }
const fs::path& DataDir() { return g_dataDir; }

}  // namespace app
