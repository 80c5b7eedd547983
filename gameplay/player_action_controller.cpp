/*
 * Moves the player from tile to tile as a chain of steps. RunStep starts a tween for the arc and
 * books a timed action at the next tile's timestamp; that action checks the landing and calls
 * RunStep for the following tile. The chain ends in RunPlayerEnd after the last tile, or breaks
 * when CheckImpact is cleared. Die and StopHop only kill the arc tween, not the booked action.
 */
#include "gameplay/player_action_controller.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/physics/rigidbody.h"
#include "framework/core/event_id.h"
#include "framework/core/event_manager.h"
#include "framework/tween/value_tween_action.h"
#include "framework/util/func_go.h"
#include "gameplay/action_controller.h"
#include "gameplay/camera_controller.h"
#include "gameplay/gameplay_controller.h"
#include "gameplay/map_controller.h"
#include "gameplay/player_anim_controller.h"
#include "gameplay/player_controller.h"
#include "run/gameplay_config_fields.h"

namespace game {

void PlayerActionController::StartPlay() {
  if (GameplayController* c = Controller()) RunPlayer(c->PlayingTime);
}

void PlayerActionController::RunPlayer(float timestamp) {
  GameplayController* c = Controller();
  if (!c || !c->MainData || !c->MainData->DataTiles || c->MainData->DataTiles->empty()) return;
  // At or past the last tile there is no pair left to hop between, so nothing is started.
  if (timestamp >= c->MainData->DataTiles->back().timestamp) return;
  RunStep(c->MainData->GetIndexWithTimestamp(timestamp));
}

void PlayerActionController::RunStep(int i) {
  GameplayController* c = Controller();
  if (!c) return;
  const auto& tiles = *c->MainData->DataTiles;
  const int j = i + 1;
  if (j >= static_cast<int>(tiles.size())) {
    RunPlayerEnd();
    return;
  }
  // The hop lasts as long as the gap between the tiles: timestamps 12.0 and 12.5 give d = 0.5, and
  // that gap also selects the jump height from UpHeightRange.
  const float d = tiles[static_cast<size_t>(j)].timestamp - tiles[static_cast<size_t>(i)].timestamp;
  const MultiRange& range = GameplayConfigFields::Current().UpHeightRange;
  RunPlayer(d, range.GetDistance(range.GetIndex(d)));
  if (!c->ActionController) return;
  // Booked by timestamp rather than chained to the tween's end, so small differences in tween
  // timing do not add up over the run.
  c->ActionController->AddTimeAction(tiles[static_cast<size_t>(j)].timestamp, [this, j] {
    if (!PlayerController) return;
    // CheckImpact is read again after the check because the collision test can change it.
    if (PlayerController->CheckImpact) PlayerController->CheckCollisionImpact(j);
    // A miss has stopped the player through its die event by now.
    if (PlayerController->CheckImpact) RunStep(j);
  });
}

void PlayerActionController::RunPlayer(float duration, float upDistance) {
  // The previous hop may still be running when the next tile is due; left alive, both tweens would
  // write YPosition.
  _runPlayerAction.Kill();
  if (PlayerController && PlayerController->PlayerAnimController) PlayerController->PlayerAnimController->ChangeState(duration);
  // A negative duration changes the animation state but starts no arc.
  if (duration < 0) return;
  // Stored before the tween is created, since its step reads _shot and _hopDuration. The height is
  // 0 at v = 0 and v = 1 and peaks at upDistance at v = 0.5.
  _shot = ShotMultiplier(duration, 0, upDistance, upDistance, 0, kShotPow);
  _hopDuration = duration;
  _runPlayerAction = KivValueTweenAction::AddValueTweenAction(0, 1, duration, {}, [this](float v) {
                       if (!PlayerController) return;
                       // Two tiles at one time have no arc to follow.
                       PlayerController->YPosition = _hopDuration > 0 ? _shot.GetYPosition(v) : 0.0f;
                       PlayerController->UpdatePosition();
                       GameplayController* c = Controller();
                       if (!c) return;
                       if (c->MapController) c->MapController->UpdateIdlePath();
                       if (c->CameraController) c->CameraController->UpdateCamera();
                     }).SetLink(this);
}

void PlayerActionController::RunPlayerEnd() {
  GameplayController* c = Controller();
  if (!c || !PlayerController) return;
  PlayerController->TimeEnd = c->PlayingTime;
  const float from = c->PlayingTime;
  // Path time and real time differ here: with a BeatDuration of 0.5 the player covers 5 seconds of
  // path in a tween of 2.5 seconds, twice the normal pace.
  const float to = c->PlayingTime + c->BeatDuration * kEndBeats;
  // Starting from the current height avoids a jump in position when the closing move takes over.
  const float yFrom = PlayerController->YPosition;
  const float yTo = yFrom + GameplayConfigFields::Current().EndHeight;
  if (PlayerController->PlayerAnimController) PlayerController->PlayerAnimController->ChangeState(-1);
  KivValueTweenAction::AddValueTweenAction(
      0, 1, c->BeatDuration * kEndDurationBeats, {},
      [this, from, to, yFrom, yTo](float v) {
        v = std::clamp(v, 0.0f, 1.0f);
        // TimeEnd drives the player along the path during the closing move, in place of the level
        // clock.
        PlayerController->TimeEnd = from + v * (to - from);
        PlayerController->YPosition = yFrom + v * (yTo - yFrom);
        PlayerController->UpdatePositionEnd();
        GameplayController* owner = Controller();
        if (!owner) return;
        if (owner->MapController) owner->MapController->UpdateIdlePath();
        if (owner->CameraController) owner->CameraController->UpdateCamera();
      },
      [] { KivEventManager::EmitEvent(KivEventID::Gameplay_End); })
      .SetLink(this);
}

void PlayerActionController::Die() {
  if (PlayerController && PlayerController->PlayerAnimController) PlayerController->PlayerAnimController->ChangeState(-1);
  // The arc must stop before physics takes over, or its step would keep updating the player's
  // position during the fall.
  _runPlayerAction.Kill();
  if (!Body) return;
  const float speed = GameplayConfigFields::Current().RunSpeed;
  auto* body = KivFuncGO::GetOrAddComponent<engine::Rigidbody>(Body->gameObject());
  body->useGravity = true;
  // With a RunSpeed of 10 the body starts at 5 downwards and 5 forwards along z, and gravity adds
  // to the fall.
  body->velocity = {0.0f, -speed * 0.5f, speed * 0.5f};
}

}  // namespace game
