/*
 * Switches one colour's meshes on and off and fades them together by sending alpha values through
 * ColorFadeGroup. Showing and hiding share the single _fade tween, and object pointers left null
 * are skipped.
 */
#include "arena/tile_color.h"

#include "framework/tween/value_tween_action.h"
#include "run/gameplay_config_fields.h"

namespace game {

namespace {
float ShowDuration() { return GameplayConfigFields::Current().ShowColorTileDuration; }
void SetOn(engine::MeshRenderer* mesh, bool on) {
  if (mesh) mesh->gameObject()->SetActive(on);
}
}  // namespace

void TileColor::SetFade(float value) {
  if (ColorFadeGroup) ColorFadeGroup->AlphaChanged.Invoke(value);
}

void TileColor::MeshControl(MeshType type, bool activeParent) {
  if (ColorParent) ColorParent->SetActive(activeParent);
  MeshControl(type);
}

void TileColor::MeshControl(MeshType type) {
  SetOn(NormalMesh, type == MeshType::Normal || type == MeshType::Both);
  SetOn(HitMesh, type == MeshType::Hit || type == MeshType::Both);
}

void TileColor::ShowColor(bool tween) {
  if (ColorParent) ColorParent->SetActive(true);
  if (!tween) {
    SetFade(1);
    return;
  }
  // Stops the running fade first; otherwise two tweens would write different alphas in the same
  // frames.
  _fade.Kill();
  _fade = KivValueTweenAction::AddValueTweenAction(
              0, 1, ShowDuration(), [this] { SetFade(0); }, [this](float v) { SetFade(v); }, [this] { SetFade(1); })
              .SetLink(ColorFadeGroup);
}

void TileColor::HideColor(bool tween) {
  if (!tween) {
    SetFade(0);
    if (ColorParent) ColorParent->SetActive(false);
    return;
  }
  // The parent must be active for the fade-out to be seen. It stays active at alpha 0 afterwards;
  // only the immediate branch above switches it off.
  if (ColorParent) ColorParent->SetActive(true);
  _fade.Kill();
  _fade = KivValueTweenAction::AddValueTweenAction(
              1, 0, ShowDuration(), [this] { SetFade(1); }, [this](float v) { SetFade(v); }, [this] { SetFade(0); })
              .SetLink(ColorFadeGroup);
}

void TileColor::Reset() {
  // Stopped before the alpha is set, or a running fade would overwrite the 1 on its next step.
  _fade.Kill();
  SetFade(1);
  MeshControl(MeshType::Normal, false);
}

}  // namespace game
