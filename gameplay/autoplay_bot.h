#pragma once
// AutoplayBot: plays a run through the same input path as a finger. It keeps one simulated finger
// on the touch area and drags it so that the steering target reaches each tile's centre a little
// before the landing; the sloppy skill adds a lateral error per tile, drawn so that Greats, Cools
// and the odd miss occur.
#include <cstdint>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/core/random.h"
#include "engine/input/input_simulator.h"

namespace game {

class GameplayController;

class AutoplayBot {
 public:
  enum class Skill { Perfect, Sloppy };

  AutoplayBot(engine::InputSimulator& input, Skill skill, uint64_t seed);

  // Once per frame, before the world's tick. A new run (a reloaded scene) needs no reset: the bot
  // notices that the swipe it pressed on is gone and presses again.
  void Steer(GameplayController& controller);

  // The lateral error the sloppy skill aims with for one tile, in the tiles' lateral units.
  float DrawError();

 private:
  void Press(glm::vec2 at);

  engine::InputSimulator& _input;
  Skill _skill;
  engine::Pcg32 _rng;
  const void* _pressedOn = nullptr;  // the swipe the finger is down on
  bool _down = false;
  bool _lifted = false;
  int _finger = 1;
  glm::vec2 _fingerPos{0.0f};
  int _aimedTile = -1;
  float _error = 0;
  static constexpr size_t kStepsKept = 8;
  float _lastLevelTime = -1;  // the level clock at the last frame's steering
  std::vector<float> _steps;  // its last steps, oldest first
};

}  // namespace game
