#include "gameplay/camera_controller.h"

#include <algorithm>

#include <glm/gtc/quaternion.hpp>

#include "arena/arena_path_controller.h"
#include "engine/core/time.h"
#include "gameplay/background_size_controller.h"
#include "gameplay/gameplay_config_fields.h"
#include "gameplay/gameplay_controller.h"

namespace game {

float CameraController::SmoothDamp(float current, float target, float& velocity, float smoothTime, float deltaTime) {
  smoothTime = std::max(0.0001f, smoothTime);
  const float omega = 2.0f / smoothTime;
  const float x = omega * deltaTime;
  const float e = 1.0f / (1 + x + 0.48f * x * x + 0.235f * x * x * x);
  const float change = current - target;
  const float temp = (velocity + omega * change) * deltaTime;
  velocity = (velocity - omega * temp) * e;
  float result = target + (change + temp) * e;
  if ((target - current > 0) == (result > target)) {
    result = target;
    velocity = 0;
  }
  return result;
}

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
  CurrentXPosition = SmoothDamp(CurrentXPosition, XPosition, _velocityX, dt * k.XPositionSmoothness, dt);
  _point = c->ArenaPathController->GetPoint(c->PlayingTime, CurrentXPosition * k.XPositionEnlarge);
  _lookAtPoint = c->ArenaPathController->GetPoint(c->PlayingTime + k.LookAt, CurrentXPosition * k.LookAtEnlarge);
  CameraGameplay->SetPosition(_point.position);
  const glm::vec3 forward = _lookAtPoint.position - _point.position;
  if (glm::length(forward) > 1e-6f)
    CameraGameplay->SetRotation(glm::quatLookAtLH(glm::normalize(forward), _point.Upward()));
}

}  // namespace game
