#include "gameplay/camera_controller.h"

#include <glm/gtc/quaternion.hpp>

#include "arena/arena_path_controller.h"
#include "gameplay/gameplay_config_fields.h"
#include "gameplay/gameplay_controller.h"

namespace game {

void CameraController::UpdateCamera() {
  GameplayController* c = Controller();
  if (!c || !c->ArenaPathController || !CameraGameplay) return;
  static const GameplayConfigFields defaults;
  const GameplayConfigFields* config = GameplayConfigFields::Instance();
  const GameplayConfigFields& k = config ? *config : defaults;
  CurrentXPosition = XPosition;
  _point = c->ArenaPathController->GetPoint(c->PlayingTime, CurrentXPosition * k.XPositionEnlarge);
  _lookAtPoint = c->ArenaPathController->GetPoint(c->PlayingTime + k.LookAt, CurrentXPosition * k.LookAtEnlarge);
  CameraGameplay->SetPosition(_point.position);
  const glm::vec3 forward = _lookAtPoint.position - _point.position;
  if (glm::length(forward) > 1e-6f)
    CameraGameplay->SetRotation(glm::quatLookAtLH(glm::normalize(forward), _point.Upward()));
}

}  // namespace game
