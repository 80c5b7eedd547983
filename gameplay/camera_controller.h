#pragma once
// CameraController: the gameplay camera rides along the path at the level clock, smoothly beside
// the character, looking a fixed time ahead; at set-up it sizes the backgrounds to the screen.
#include <vector>

#include "arena/arena_path.h"
#include "engine/core/transform.h"
#include "run/gameplay_child.h"

namespace game {

class BackgroundSizeController;

class CameraController : public GameplayChild {
 public:
  // The camera rig: its transform is moved; the camera itself sits on a child offset.
  engine::Transform* CameraGameplay = nullptr;
  std::vector<BackgroundSizeController*> BGControllers;
  float XPosition = 0;
  float CurrentXPosition = 0;

  void Initialize();
  void UpdateCamera();


 private:
  float _velocityX = 0;
  ArenaPath::HopPosition _point, _lookAtPoint;
};

}  // namespace game
