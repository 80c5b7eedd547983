#pragma once
// SwipeController: the run's steering input. It keeps a target lateral position in -0.7 .. 0.7,
// smooths the reported position toward it every frame once the run may start, and reports it
// through OnPositionChanged. This first form takes its target from SetTargetPosition; reading
// fingers and the mouse comes next.
#include <cmath>
#include <functional>
#include <limits>
#include <vector>

#include "gameplay/gameplay_child.h"

namespace game {

class SwipeController : public GameplayChildBatch {
 public:
  static constexpr float kTargetLimit = 0.7f;

  float MoveXSmoothness = 1;
  bool IsStartUpdate = false;
  std::vector<std::function<void(float)>> OnPositionChanged{[](float) {}};

  void StartPlay();
  // Moves the target (clamped to the lane's steering limit), as a finger's drag does.
  void SetTargetPosition(float x);
  bool HasTarget() const { return !std::isnan(_consolePosition); }
  float XPosition() const { return _xPosition; }

  void BatchedUpdate() override;
  DeclaredMethods DeclaredBatchedMethods() const override { return DeclareBatched<SwipeController>({.HasUpdate = true}); }

 private:
  float _xPosition = 0;
  float _consolePosition = std::numeric_limits<float>::quiet_NaN();
  bool _hasFinger = false;
};

}  // namespace game
