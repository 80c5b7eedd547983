#pragma once
// GameLaunch: what a launch does before its first frame: check the build configuration the game
// cannot run without, open the player's preferences in the data folder and bring up the launch
// scene's preferences component (until the launch scene's builder does that itself).
#include <filesystem>
#include <string>

namespace game {

class GameLaunch {
 public:
  // Runs in the current world. "" when the game can run; otherwise why it must not start.
  static std::string Start(const std::filesystem::path& dataDir);
};

}  // namespace game
