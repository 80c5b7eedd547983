/*
 * Looks up a visual's colour variants and restores its built look. The first ResetLook records the
 * rest pose and later ones return to it. That first call must therefore come before anything moves
 * or scales the body.
 */
#include "arena/tile_visual.h"

#include "engine/core/game_object.h"

namespace game {

TileColor* TileVisual::FindColor(MapColorID id) {
  for (TileColor& c : Colors)
    if (c.ColorID == id) return &c;
  return nullptr;
}

void TileVisual::CaptureRest() {
  _captured = true;
  if (BaseRender) {
    _bodyPosition = BaseRender->localPosition;
    _bodyScale = BaseRender->localScale;
  }
  if (PlayerHit) _playerHitPosition = PlayerHit->transform()->localPosition;
}

void TileVisual::ResetLook() {
  if (!_captured) CaptureRest();
  // The tweens stop before the pose is restored; one left running would write over it.
  BodyScale.Kill();
  BodyHeight.Kill();
  GroupFade.Kill();
  if (BaseRender) {
    BaseRender->localPosition = _bodyPosition;
    BaseRender->localScale = _bodyScale;
  }
  if (PlayerHit) PlayerHit->transform()->localPosition = _playerHitPosition;
  for (engine::ParticleSystem* fx :
       {PlayerHit, FaceSpecial, FaceChangeColor, FaceHighLight, HitSpecial, HitChangeColor, HitNormal}) {
    if (!fx) continue;
    fx->Stop(true, true);
    fx->gameObject()->SetActive(false);
  }
  for (TileColor& c : Colors) c.Reset();
  if (MovingMark) MovingMark->SetActive(false);
}

}  // namespace game
