#pragma once
// AutoplayRun: one run of the playing song in the current world, steered by the autoplay bot (or by
// the player's own input). It loads the gameplay scene, takes revives by reloading the scene from
// the run status (as the revive screen does), and reports how the run went.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "gameplay/autoplay_bot.h"

namespace engine {
class InputSimulator;
class World;
}  // namespace engine

namespace game {

class GameplayController;
class SongInfo;

struct AutoplayOptions {
  AutoplayBot::Skill skill = AutoplayBot::Skill::Perfect;
  int revives = 0;
  uint64_t seed = 1;
  double step = 1.0 / 60.0;
  // Runs one frame in place of world.Tick(step) (a window's frame); false ends the run early.
  std::function<bool()> frame;
  // Called after every frame; the real-time mode paces the frames here.
  std::function<void()> afterFrame;
  // Called once per run (the first and every revived one) when its copy is set up.
  std::function<void(GameplayController&)> onRunSetUp;
};

struct AutoplayResult {
  std::string song;
  std::string version;  // "demo" or "full": the version the game picks for the song
  int tiles = 0;        // tiles to land on (the start tile excluded)
  int landed = 0, perfect = 0, great = 0, cool = 0;
  int score = 0;
  float rank = 0;
  bool finished = false;
  std::optional<int> diedAtTile;
  int revives = 0;
  float levelSeconds = 0;  // the level clock when the run ended
  long long frames = 0;
  double worldSeconds = 0;  // world time the run took, loading included
  bool stopped = false;     // the frame callback ended the run before it was over
  std::string error;  // set when the run could not be played
};

class AutoplayRun {
 public:
  static constexpr const char* kSceneName = "Gameplay Scene";

  // Plays SongController::PlayingSong, which must be loaded (its clip may be missing: a silent clock).
  static AutoplayResult Play(engine::World& world, engine::InputSimulator& input, const AutoplayOptions& options);
  // The same run steered by the player's own input; it waits for them however long they take.
  static AutoplayResult PlayByHand(engine::World& world, const AutoplayOptions& options);

 private:
  static AutoplayResult Run(engine::World& world, engine::InputSimulator* input, const AutoplayOptions& options);
};

// The result as the text lines the autoplay command prints (newline-terminated).
std::string ResultText(const AutoplayResult& result, double wallMs);

}  // namespace game
