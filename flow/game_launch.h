#pragma once
// GameLaunch: what a launch does before its first frame: check the build configuration the game
// cannot run without and open the player's preferences in the data folder; then either load the
// launch scene (the game) or bring up the preferences component alone (tools that play one run).
#include <filesystem>
#include <string>

namespace game {

class GameLaunch {
 public:
  // Where the preferences live: the data folder's file, or memory for a data folder that is thrown
  // away after one run (nothing there needs to survive, so nothing is written durably).
  enum class Preferences { InFile, InMemory };
  // Runs in the current world. "" when the game can run; otherwise why it must not start.
  static std::string Start(const std::filesystem::path& dataDir, Preferences preferences = Preferences::InFile);
  // The game: the same checks, then the "Loading Scene", which holds the preferences component.
  static std::string StartGame(const std::filesystem::path& dataDir);

 private:
  static std::string OpenStore(const std::filesystem::path& dataDir, Preferences preferences);
};

}  // namespace game
