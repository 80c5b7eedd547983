#include "gameplay/swipe_controller.h"

#include <algorithm>

#include "engine/core/time.h"

namespace game {

void SwipeController::StartPlay() {
  IsStartUpdate = true;
  // Without a finger down the run waits for one.
  if (!_hasFinger) _consolePosition = std::numeric_limits<float>::quiet_NaN();
}

void SwipeController::SetTargetPosition(float x) {
  _hasFinger = true;
  _consolePosition = std::clamp(x, -kTargetLimit, kTargetLimit);
}

void SwipeController::BatchedUpdate() {
  if (std::isnan(_consolePosition) || !IsStartUpdate) return;
  // One critically damped spring step whose velocity starts at rest every frame.
  const float dt = engine::Time::deltaTime();
  const float smoothTime = std::max(0.0001f, MoveXSmoothness * dt);
  const float x = 2.0f / smoothTime * dt;
  const float target = _consolePosition;
  _xPosition = target + (_xPosition - target) * (1 + x) / (1 + x + 0.48f * x * x + 0.235f * x * x * x);
  // A callback may replace the list (the player does at the start of play), so each is called
  // from a copy; the callbacks capture little and copy without allocating.
  for (size_t i = 0; i < OnPositionChanged.size(); ++i) {
    const std::function<void(float)> cb = OnPositionChanged[i];
    if (cb) cb(_xPosition);
  }
}

}  // namespace game
