#pragma once
// PlayerController: the hopping character's place on the path (level time, lateral coordinate,
// height), the landing judgement with its three tolerances, and the start and stop of the run.
#include <vector>

#include "engine/core/transform.h"
#include "engine/render/particle_system.h"
#include "gameplay/player_render.h"
#include "run/gameplay_child.h"

namespace game {

class PlayerActionController;
class PlayerAnimController;

class PlayerController : public GameplayChild {
 public:
  game::PlayerActionController* PlayerActionController = nullptr;
  game::PlayerAnimController* PlayerAnimController = nullptr;
  engine::ParticleSystem* PlayerTrailFX = nullptr;
  std::vector<PlayerRender> PlayerRenders;
  PlayerRender CurrentPlayerRender;
  // The object placed on the path; this component's own object when unset.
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
  // As UpdatePosition, at TimeEnd: the closing jump runs on its own time.
  void UpdatePositionEnd();
  // The world x of the character's lateral coordinate at that level time.
  float GetXPosition(float timestamp) const;
  bool IsImpact(int index);
  void HitTile(int index);
  void CheckCollisionImpact(int index);

 private:
  void Place(float timestamp, bool checkFinite);
};

}  // namespace game
