#pragma once
// Where the game finds its shipped data and keeps the player's.
#include <filesystem>

namespace app {

// $TEMPOTRAIL_DATA_DIR, else $XDG_DATA_HOME/tempotrail, else ~/.local/share/tempotrail.
std::filesystem::path DefaultDataDir();
// build/assets beside the binary (or $TEMPOTRAIL_ASSETS_DIR).
std::filesystem::path ShippedDataDir();
void SetDataDir(const std::filesystem::path& dir);
const std::filesystem::path& DataDir();

}  // namespace app
