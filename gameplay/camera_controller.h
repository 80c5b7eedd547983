#pragma once
// CameraController: the gameplay camera rides along the path at the level clock, beside the
// character, looking a fixed time ahead. This first form places it without smoothing; the
// lateral smoothing and the background sizing come next.
#include "arena/arena_path.h"
#include "engine/core/transform.h"
#include "gameplay/gameplay_child.h"

namespace game {

class CameraController : public GameplayChild {
 public:
  engine::Transform* CameraGameplay = nullptr;
  float XPosition = 0;
  float CurrentXPosition = 0;

  void Initialize() { UpdateCamera(); }
  void UpdateCamera();

 private:
  ArenaPath::HopPosition _point, _lookAtPoint;
};

}  // namespace game
