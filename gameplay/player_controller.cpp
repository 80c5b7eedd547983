/*
 * Places the character on the arena path and judges its landings against the tiles. Initialize
 * picks the visible model and readies the animator; StartPlay then hooks up steering, whose
 * reports set XPosition. Placement and the landing test both read that lateral value, so what is
 * seen and what is judged share one coordinate. A landing goes through CheckCollisionImpact, which
 * either hits the tile or emits the death event.
 */
#include "gameplay/player_controller.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/quaternion.hpp>

#include "arena/arena_controller.h"
#include "arena/arena_path_controller.h"
#include "arena/tile_controller.h"
#include "engine/core/game_object.h"
#include "framework/core/event_id.h"
#include "framework/core/event_manager.h"
#include "gameplay/camera_controller.h"
#include "gameplay/gameplay_controller.h"
#include "gameplay/player_action_controller.h"
#include "gameplay/player_anim_controller.h"
#include "gameplay/score_controller.h"
#include "gameplay/swipe_controller.h"
#include "run/gameplay_config_fields.h"
#include "songs/game_preferences.h"

namespace game {

namespace {
bool Finite(const glm::vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// Searches by the tile's own Index, not by its place in the list, and gives null when there is no
// arena or no such tile.
TileController* FindTile(GameplayController* c, int index) {
  if (!c || !c->ArenaController) return nullptr;
  for (TileController* tile : c->ArenaController->TileControllers)
    if (tile && tile->Index == index) return tile;
  return nullptr;
}
}  // namespace

void PlayerController::Initialize() {
  CheckImpact = true;
  // The models are hidden before one is shown, so a model left visible by an earlier choice cannot
  // stay on beside the new one.
  for (const PlayerRender& render : PlayerRenders)
    if (render.PlayerRenderObject) render.PlayerRenderObject->SetActive(false);
  const int wanted = GamePreferences::PlayerRenderID ? GamePreferences::PlayerRenderID->GetValue() : 0;
  auto chosen = std::find_if(PlayerRenders.begin(), PlayerRenders.end(),
                             [&](const PlayerRender& r) { return static_cast<int>(r.PlayerRenderID) == wanted; });
  // A stored id the template lacks (an older or damaged store) falls back to the first character.
  if (chosen == PlayerRenders.end() && !PlayerRenders.empty()) chosen = PlayerRenders.begin();
  if (chosen != PlayerRenders.end()) {
    CurrentPlayerRender = *chosen;
    if (CurrentPlayerRender.PlayerRenderObject) CurrentPlayerRender.PlayerRenderObject->SetActive(true);
    if (PlayerAnimController) PlayerAnimController->Initialize(CurrentPlayerRender.PlayerRenderAnimator);
  }
  if (PlayerActionController) PlayerActionController->StopHop();
  UpdatePosition();
}

void PlayerController::StartPlay() {
  GameplayController* c = Controller();
  if (c && c->SwipeController) {
    // Assigning a braced list replaces the earlier listeners, so calling StartPlay again does not
    // stack a second callback.
    c->SwipeController->OnPositionChanged = {[this](float x) {
      const float limit = GameplayConfigFields::Current().ManScaleX;
      XPosition = std::clamp(x, -limit, limit);
      GameplayController* owner = Controller();
      if (owner && owner->CameraController) owner->CameraController->XPosition = XPosition;
    }};
  }
  if (PlayerActionController) PlayerActionController->StartPlay();
}

void PlayerController::StopPlay() {
  if (GameplayController::PlayVibration) GameplayController::PlayVibration();
  CheckImpact = false;
  if (PlayerTrailFX) PlayerTrailFX->Stop();
  if (PlayerActionController) PlayerActionController->Die();
}

// Samples the path twice, at the given time and LockAt later, and turns the body from the first
// point toward the second.
void PlayerController::Place(float timestamp, bool checkFinite) {
  GameplayController* c = Controller();
  if (!c || !c->ArenaPathController) return;
  engine::Transform* body = Character ? Character : transform();
  const auto p = c->ArenaPathController->GetPoint(timestamp, XPosition, YPosition);
  const auto q = c->ArenaPathController->GetPoint(timestamp + GameplayConfigFields::Current().LockAt, XPosition, YPosition);
  // One NaN or infinite coordinate would spoil the transform, so the body keeps its last place
  // instead.
  if (checkFinite && (!Finite(p.position) || !Finite(q.position))) return;
  body->SetPosition(p.position);
  const glm::vec3 forward = q.position - p.position;
  // Normalizing a vector of almost no length gives no usable direction, so the old rotation stays.
  if (glm::length(forward) > 1e-6f) body->SetRotation(glm::quatLookAtLH(glm::normalize(forward), p.Upward()));
}

void PlayerController::UpdatePosition() {
  if (GameplayController* c = Controller()) Place(c->PlayingTime, true);
}

void PlayerController::UpdatePositionEnd() { Place(TimeEnd, false); }

float PlayerController::GetXPosition(float timestamp) const {
  const GameplayController* c = Controller();
  if (!c || !c->ArenaPathController) return 0;
  return c->ArenaPathController->GetPoint(timestamp, XPosition).position.x;
}

// Judges and scores in one call: a hit reports its status to the score controller, a miss changes
// neither score nor trail. With a tile size of 1.2, a scaled distance up to 0.4 is Perfect, up to
// 0.6 Great and up to 1.2 Cool.
bool PlayerController::IsImpact(int index) {
  GameplayController* c = Controller();
  TileController* tile = FindTile(c, index);
  if (!tile) return false;
  const GameplayConfigFields& k = GameplayConfigFields::Current();
  const float a = k.WorldSpaceTileSize;
  const float dist = std::abs(tile->XPosition - XPosition) * k.ViewRange;
  ScoreController* score = c->ScoreController.Get();
  if (dist <= a / 3) {
    if (score) score->SetStatus(ScoreStatus::Perfect);
    if (score && score->IsPerfectConsecutive && PlayerTrailFX) PlayerTrailFX->Play();
  } else if (dist <= a * 0.5f) {
    if (score) score->SetStatus(ScoreStatus::Great);
    if (PlayerTrailFX) PlayerTrailFX->Stop();
  } else if (dist <= a) {
    if (score) score->SetStatus(ScoreStatus::Cool);
    if (PlayerTrailFX) PlayerTrailFX->Stop();
  }
  return dist <= a;
}

void PlayerController::HitTile(int index) {
  GameplayController* c = Controller();
  TileController* tile = FindTile(c, index);
  if (!tile) return;
  tile->Hit();
  if (c->ScoreController) c->ScoreController->TileIndex = tile->Index;
}

// IsImpact stands first so that its scoring runs even when IsImmortal is set; an immortal miss
// still hits the tile but earns no status.
void PlayerController::CheckCollisionImpact(int index) {
  if (IsImpact(index) || GameplayConfigFields::Current().IsImmortal)
    HitTile(index);
  else
    KivEventManager::EmitEvent(KivEventID::Gameplay_Die);
}

}  // namespace game
