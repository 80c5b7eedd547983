#pragma once
// PlayerActionController: the hop loop. One hop per pair of consecutive tiles, its arc on the
// tween clock and its landing judged on the level clock; the closing jump after the last tile;
// the fall after a miss.
#include "engine/core/transform.h"
#include "engine/tween/tween.h"
#include "gameplay/shot_multiplier.h"
#include "run/gameplay_child.h"

namespace game {

class PlayerController;

class PlayerActionController : public GameplayChild {
 public:
  // The arc's exponent: 1.66667 gives y(v) = h (1 - |2v - 1|^2.66667).
  static constexpr float kShotPow = 1.66667f;
  static constexpr float kEndBeats = 10;      // path covered by the closing jump, in beats
  static constexpr float kEndDurationBeats = 5;  // its length in time, in beats

  game::PlayerController* PlayerController = nullptr;
  engine::Transform* Body = nullptr;

  void StartPlay();
  void RunPlayer(float timestamp);
  void RunPlayer(float duration, float upDistance);
  void RunPlayerEnd();
  void Die();
  void StopHop() { _runPlayerAction.Kill(); }
  bool IsHopping() const { return _runPlayerAction.IsActive(); }

 private:
  void RunStep(int index);

  engine::Tween _runPlayerAction;
  // The running hop's arc, kept here so the hop's step captures nothing but this.
  ShotMultiplier _shot{1, 0, 1, 1, 0, kShotPow};
  float _hopDuration = 0;
};

}  // namespace game
