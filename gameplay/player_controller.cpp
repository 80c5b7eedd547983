#include "gameplay/player_controller.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/quaternion.hpp>

#include "arena/arena_path_controller.h"
#include "gameplay/camera_controller.h"
#include "gameplay/gameplay_config_fields.h"
#include "gameplay/gameplay_controller.h"
#include "gameplay/swipe_controller.h"

namespace game {

namespace {
const GameplayConfigFields& Config() {
  static const GameplayConfigFields defaults;
  const GameplayConfigFields* c = GameplayConfigFields::Instance();
  return c ? *c : defaults;
}
bool Finite(const glm::vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }
}  // namespace

void PlayerController::Initialize() {
  CheckImpact = true;
  UpdatePosition();
}

void PlayerController::StartPlay() {
  GameplayController* c = Controller();
  if (!c || !c->SwipeController) return;
  c->SwipeController->OnPositionChanged = {[this](float x) {
    const float limit = Config().ManScaleX;
    XPosition = std::clamp(x, -limit, limit);
    GameplayController* owner = Controller();
    if (owner && owner->CameraController) owner->CameraController->XPosition = XPosition;
  }};
}

void PlayerController::StopPlay() { CheckImpact = false; }

void PlayerController::UpdatePosition() {
  GameplayController* c = Controller();
  engine::Transform* body = Character ? Character : transform();
  if (!c || !c->ArenaPathController) return;
  const auto p = c->ArenaPathController->GetPoint(c->PlayingTime, XPosition, YPosition);
  const auto q = c->ArenaPathController->GetPoint(c->PlayingTime + Config().LockAt, XPosition, YPosition);
  if (!Finite(p.position) || !Finite(q.position)) return;
  body->SetPosition(p.position);
  const glm::vec3 forward = q.position - p.position;
  if (glm::length(forward) > 1e-6f) body->SetRotation(glm::quatLookAtLH(glm::normalize(forward), p.Upward()));
}

float PlayerController::GetXPosition(float timestamp) const {
  const GameplayController* c = Controller();
  if (!c || !c->ArenaPathController) return 0;
  return c->ArenaPathController->GetPoint(timestamp, XPosition).position.x;
}

}  // namespace game
