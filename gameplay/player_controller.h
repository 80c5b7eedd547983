#pragma once
// PlayerController: the hopping character's place on the path (level time, lateral coordinate,
// height) and its start and stop. This first form stands the character on the path and takes
// the steering; the hop loop, the landing judgement and the fall come next.
#include "engine/core/transform.h"
#include "gameplay/gameplay_child.h"

namespace game {

class PlayerController : public GameplayChild {
 public:
  // The object that carries the character's model.
  engine::Transform* Character = nullptr;
  bool CheckImpact = false;
  float TimeEnd = 0;
  float XPosition = 0;
  float YPosition = 0;

  void Initialize();
  // Takes over the steering reports: from now on each one moves the character and the camera.
  void StartPlay();
  void StopPlay();
  void UpdatePosition();
  // The world x of the character's lateral coordinate at that level time.
  float GetXPosition(float timestamp) const;
};

}  // namespace game
