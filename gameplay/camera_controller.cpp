/*
 * Places the camera rig from two samples of the path, one at the level clock and one LookAt later,
 * both offset sideways by one smoothed lateral value, each with its own enlargement.
 */
#include "gameplay/camera_controller.h"

#include <algorithm>

#include <glm/gtc/quaternion.hpp>

#include "arena/arena_path_controller.h"
#include "engine/core/smooth_damp.h"
#include "engine/core/time.h"
#include "gameplay/background_size_controller.h"
#include "gameplay/gameplay_controller.h"
#include "run/gameplay_config_fields.h"

namespace game {

void CameraController::Initialize() {
  for (BackgroundSizeController* bg : BGControllers)
    if (bg) bg->Initialize();
  UpdateCamera();
}

void CameraController::UpdateCamera() {
  GameplayController* c = Controller();
  if (!c || !c->ArenaPathController || !CameraGameplay) return;
  const GameplayConfigFields& k = GameplayConfigFields::Current();
  const float dt = engine::Time::deltaTime();
  // The smoothing time is itself a multiple of the frame time, so catching up takes a roughly
  // fixed number of frames, not seconds.
  CurrentXPosition = engine::SmoothDamp(CurrentXPosition, XPosition, _velocityX, dt * k.XPositionSmoothness, dt);
  _point = c->ArenaPathController->GetPoint(c->PlayingTime, CurrentXPosition * k.XPositionEnlarge);
  _lookAtPoint = c->ArenaPathController->GetPoint(c->PlayingTime + k.LookAt, CurrentXPosition * k.LookAtEnlarge);
  CameraGameplay->SetPosition(_point.position);
  const glm::vec3 forward = _lookAtPoint.position - _point.position;
  // If both points coincide, normalising would give NaN; the rig keeps its last rotation instead.
  if (glm::length(forward) > 1e-6f)
    CameraGameplay->SetRotation(glm::quatLookAtLH(glm::normalize(forward), _point.Upward()));
}

}  // namespace game
