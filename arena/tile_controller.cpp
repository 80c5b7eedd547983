/*
 * Takes one tile from its computed time window through display, landing and recolouring. Setup
 * derives the window and the face and hit kinds from the fields; beginning the view borrows a
 * TileVisual from the arena's pool, and ending the phase gives it back. Outside that span Visual
 * is null, so the drawing methods return early while CurrentColorID still remembers the colour.
 * IsHitted, set by a landing or a late start, decides which mesh a later recolour shows.
 */
#include "arena/tile_controller.h"

#include "arena/arena_controller.h"
#include "arena/arena_path_controller.h"
#include "engine/core/game_object.h"
#include "engine/tween/tweens.h"
#include "run/gameplay_config_fields.h"

namespace game {

namespace {
// A null effect is skipped, so a visual may lack some of them. Activation comes first because
// ResetLook leaves each effect's object inactive.
void ActivateAndPlay(engine::ParticleSystem* fx) {
  if (!fx) return;
  fx->gameObject()->SetActive(true);
  fx->Play(true);
}

// How far a landed body sinks and shrinks: a drop tile falls away, the others dip and stay.
constexpr float kHitDuration = 0.15f;
constexpr float kSpecialHitHeight = -2.75f;
constexpr float kNormalHitHeight = -1.75f;
constexpr float kNormalHitScale = 0.85f;
}  // namespace

TileColor* TileController::FindColor(MapColorID id) { return Visual ? Visual->FindColor(id) : nullptr; }

void TileController::SetupStartColor(MapColorID startColorID) { CurrentColorID = startColorID; }

// Works once: the flags, Timestamp and the durations must be set before the first call, as later
// calls return at once. With Timestamp 10, StartDuration 2, Duration 1 and EndDuration 0.5, the
// tile starts at 8, ends at 11 and is gone at 11.5.
void TileController::SetupStartVariables() {
  if (IsInitialized) return;
  StartTimestamp = Timestamp - StartDuration;
  EndTimestamp = Timestamp + Duration;
  NotExistTimestamp = EndTimestamp + EndDuration;
  IsInitialized = true;
  // Colour change outranks the other flags: a tile that is also special and highlighted gets only
  // the colour-change face and hit.
  if (IsTileColorChange) {
    TileFace = game::TileFace::ChangeColor;
    TileHit = game::TileHit::ChangeColor;
  } else {
    // Highlight has no hit kind of its own, so a tile that is only highlighted lands as None.
    TileHit = IsTileSpecial ? game::TileHit::Special : game::TileHit::None;
    TileFace = IsTileSpecial && IsTileHighlight ? game::TileFace::Both
               : IsTileSpecial                  ? game::TileFace::Special
               : IsTileHighlight                ? game::TileFace::Highlight
                                                : game::TileFace::None;
  }
  PlaceOnPath(XPosition);
  gameObject()->SetActive(false);
}

void TileController::PlaceOnPath(float xPosition) {
  const ArenaPathController* path = Frame().Path;
  if (!path) return;
  // Timestamp stays the same between calls and only xPosition varies, which is how a moving tile
  // slides across its own beat.
  transform()->SetPosition(path->GetPoint(path->GetPoint(Timestamp), xPosition).position);
}

void TileController::TakeVisual() {
  if (!Visual && Arena) Visual = Arena->VisualPool.Take(gameObject());
  // With no visual to borrow, the tile carries on undrawn.
  if (!Visual) return;
  for (TileColor& color : Visual->Colors) color.MeshControl(MeshType::None, false);
  // Null when the visual has no variant of this colour, so callers check CurrentColor before using
  // it.
  CurrentColor = FindColor(CurrentColorID);
  if (CurrentColor) CurrentColor->ShowColor(false);
}

// Both pointers are cleared together: CurrentColor points into the visual's Colors, and the pool
// may lend that visual to another tile next.
void TileController::ReturnVisual() {
  if (!Visual) return;
  if (Arena) Arena->VisualPool.Return(Visual);
  Visual = nullptr;
  CurrentColor = nullptr;
}

void TileController::BeginView() {
  if (IsBeginView) return;
  IsBeginView = true;
  const RunFrame& frame = Frame();
  // A colour-change tile keeps the colour it announces; the others take the map's of the moment.
  if (!IsTileColorChange) CurrentColorID = frame.Color;
  // Must follow the colour choice above, since it looks CurrentColor up by CurrentColorID.
  TakeVisual();
  const float playingTime = frame.PlayingTime;
  // A tile whose beat has come by the time its view begins, say Timestamp 5 at PlayingTime 6,
  // appears already hit, at full size and with no fade. Equal times count as passed.
  if (Timestamp <= playingTime) {
    if (CurrentColor) CurrentColor->MeshControl(MeshType::Hit, true);
    ActiveGroup(true, false, 0);
    ShowBaseRender(false);
    IsHitted = true;
  } else {
    if (CurrentColor) CurrentColor->MeshControl(MeshType::Normal, true);
    ActiveGroup(true, true, GameplayConfigFields::Current().ShowTileDuration);
    ShowBaseRender(true);
    IsHitted = false;
  }
  if (IsMove) SetMove();
}

void TileController::PhaseStart() {
  gameObject()->SetActive(true);
  ActiveFaceTile(TileFace);
}

void TileController::PhaseEnd() {
  gameObject()->SetActive(false);
  ReturnVisual();
}

void TileController::ShowBaseRender(bool usingTween) {
  if (!Visual || !Visual->BaseRender) return;
  engine::Transform* body = Visual->BaseRender;
  if (!usingTween) {
    body->localScale = glm::vec3(1);
    return;
  }
  // Starts from nothing so that the tween has the whole size to grow through.
  body->localScale = glm::vec3(0);
  // Kept in the visual so that a landing or ResetLook can stop it.
  Visual->BodyScale = engine::Tweens::LocalScale(body, 1.0f, GameplayConfigFields::Current().ShowTileDuration).SetEase(engine::Ease::OutQuad);
}

void TileController::ShowHitBaseRender(bool tileSpecial) {
  if (!Visual || !Visual->BaseRender) return;
  const float height = tileSpecial ? kSpecialHitHeight : kNormalHitHeight;
  const float scale = tileSpecial ? 0.0f : kNormalHitScale;
  engine::Transform* body = Visual->BaseRender;
  // A landing can come while the body is still popping in, and both tweens write localScale, so
  // the older one must go.
  Visual->BodyScale.Kill();
  // The target is an absolute world height, not an offset. Position is read afresh at each step
  // and only y is replaced, so x and z keep whatever else moves the body.
  Visual->BodyHeight = engine::Tweens::To(
      [body] { return body->position().y; },
      [body](float y) {
        glm::vec3 p = body->position();
        p.y = y;
        body->SetPosition(p);
      },
                          height, kHitDuration)
                          .SetTarget(body);
  Visual->BodyScale = engine::Tweens::LocalScale(body, scale, kHitDuration);
}

// A tweened fade starts from the opposite end: showing runs from 0 to 1, hiding from 1 to 0,
// whatever the opacity was. Without a tween the target applies at once and duration is ignored.
void TileController::ActiveGroup(bool active, bool usingTween, float duration) {
  if (!Visual || !Visual->GroupFX) return;
  const float target = active ? 1.0f : 0.0f;
  Visual->GroupFade.Kill();
  if (usingTween)
    Visual->GroupFade = Visual->GroupFX->TweenGroup(1 - target, target, duration);
  else
    Visual->GroupFX->AlphaChanged.Invoke(target);
}

void TileController::ActiveFaceTile(game::TileFace face) {
  if (!Visual) return;
  switch (face) {
    case game::TileFace::Special: ActivateAndPlay(Visual->FaceSpecial); break;
    case game::TileFace::ChangeColor: ActivateAndPlay(Visual->FaceChangeColor); break;
    case game::TileFace::Highlight: ActivateAndPlay(Visual->FaceHighLight); break;
    case game::TileFace::Both:
      ActivateAndPlay(Visual->FaceSpecial);
      ActivateAndPlay(Visual->FaceHighLight);
      break;
    case game::TileFace::None: break;
  }
}

void TileController::ActiveHitTile(game::TileHit hit) {
  if (!Visual) return;
  switch (hit) {
    // None marks an ordinary landing, which still has an effect to play.
    case game::TileHit::None: ActivateAndPlay(Visual->HitNormal); break;
    case game::TileHit::Special: ActivateAndPlay(Visual->HitSpecial); break;
    case game::TileHit::ChangeColor: ActivateAndPlay(Visual->HitChangeColor); break;
  }
}

void TileController::ActiveHitPlayer(float xPosition) {
  if (!Visual || !Visual->PlayerHit) return;
  engine::Transform* t = Visual->PlayerHit->transform();
  glm::vec3 p = t->position();
  // Only x follows the landing point; the effect keeps its height and depth.
  p.x = xPosition;
  t->SetPosition(p);
  ActivateAndPlay(Visual->PlayerHit);
}

void TileController::Hit() {
  // Sliding stops first, so the tile stays where it was landed on while the hit plays.
  RemoveMove();
  // Where the character lands: its lateral coordinate at the tile's beat.
  const RunFrame& frame = Frame();
  const float x = frame.Path ? frame.Path->GetPoint(Timestamp, frame.LaneTarget).position.x : transform()->position().x;
  ActiveHitPlayer(x);
  ActiveHitTile(TileHit);
  if (CurrentColor) CurrentColor->MeshControl(MeshType::Hit);
  // From here UpdateColor gives a new colour the hit mesh instead of the normal one.
  IsHitted = true;
  ShowHitBaseRender(IsTileSpecial);
}

void TileController::UpdateColor(MapColorID newColorID, bool usingTween) {
  if (!Visual) {
    // With nothing to draw, only the id is kept; TakeVisual later finds the variant from it.
    CurrentColorID = newColorID;
    return;
  }
  TileColor* next = FindColor(newColorID);
  if (!next) return;  // the template holds every colour the map can use
  CurrentColorID = newColorID;
  // When the colour is unchanged the variant must not be hidden, as it is the one shown again
  // below.
  if (CurrentColor && CurrentColor != next) CurrentColor->HideColor(usingTween);
  next->MeshControl(IsHitted ? MeshType::Hit : MeshType::Normal);
  next->ShowColor(usingTween);
  CurrentColor = next;
}

void TileController::SetMove() {
  if (Visual && Visual->MovingMark) Visual->MovingMark->SetActive(true);
  _moveOriginTime = Timestamp;
  // XPosition is overwritten at each update, so the starting place is saved here. Each new x is
  // worked out from this origin and the playing time, so errors do not build up from frame to
  // frame.
  _moveOriginX = XPosition;
  if (!_moveAction) _moveAction = gameObject()->AddComponent<KivBlankBatchedBehaviour>();
  _moveAction->OnEventUpdate.AddListener([this] {
    // RemoveMove clears _moveAction, so a listener that still runs after that leaves the tile
    // alone.
    if (!_moveAction || !Arena) return;
    const float range = Arena->TileGenerateRange();
    const float x = FuncArenaPath::GetXPosition(Frame().PlayingTime, _moveOriginTime, _moveOriginX, range, range);
    PlaceOnPath(x);
    XPosition = x;
  });
}

void TileController::RemoveMove() {
  if (Visual && Visual->MovingMark) Visual->MovingMark->SetActive(false);
  if (!_moveAction) return;
  engine::Destroy(_moveAction.Get());
  _moveAction = nullptr;
}

}  // namespace game
