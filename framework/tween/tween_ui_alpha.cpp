/*
 * Fades a canvas group or a graphic, as IsCanvasGroup selects. LoadInReset settles that flag from
 * what MainTarget carries, LoadInAwake fetches the matching component, and WriteTarget and
 * TweenTarget use the kept pointer. ReadOwn and WriteOwn look on this component's own object
 * instead.
 */
#include "framework/tween/tween_ui_alpha.h"

#include "engine/core/game_object.h"
#include "engine/tween/tweens.h"
#include "engine/ui/ui_tweens.h"

namespace game {

void KivTweenUIAlpha::LoadInReset() {
  if (!MainTarget) return;
  engine::GameObject* go = MainTarget->gameObject();
  // A canvas group wins when the target has both.
  if (go->GetComponent<engine::CanvasGroup>()) {
    IsCanvasGroup = true;
  } else if (go->GetComponent<engine::Graphic>()) {
    IsCanvasGroup = false;
  } else {
    go->AddComponent<engine::CanvasGroup>();
    IsCanvasGroup = true;
  }
}

void KivTweenUIAlpha::LoadInAwake() {
  if (!MainTarget) return;
  engine::GameObject* go = MainTarget->gameObject();
  // A reference that is already set is kept. A missing canvas group is added, but a missing
  // graphic is not, so that pointer can stay null.
  if (IsCanvasGroup && !CanvasGroup) {
    CanvasGroup = go->GetComponent<engine::CanvasGroup>();
    if (!CanvasGroup) CanvasGroup = go->AddComponent<engine::CanvasGroup>();
  } else if (!IsCanvasGroup && !Graphic) {
    Graphic = go->GetComponent<engine::Graphic>();
  }
}

bool KivTweenUIAlpha::ReadOwn(float& out) const {
  if (IsCanvasGroup) {
    // The comma expression stores the alpha, then returns true; out is untouched when false is
    // returned.
    if (auto* g = GetComponent<engine::CanvasGroup>()) return out = g->alpha, true;
  } else if (auto* g = GetComponent<engine::Graphic>()) {
    return out = g->color.a, true;
  }
  return false;
}

void KivTweenUIAlpha::WriteOwn(const float& value) {
  if (IsCanvasGroup) {
    if (auto* g = GetComponent<engine::CanvasGroup>()) g->alpha = value;
  } else if (auto* g = GetComponent<engine::Graphic>()) {
    g->color.a = value;
  }
}

void KivTweenUIAlpha::WriteTarget(const float& value) {
  if (IsCanvasGroup) {
    if (CanvasGroup) CanvasGroup->alpha = value;
  } else if (Graphic) {
    Graphic->color.a = value;
  }
}

// Direction and settings go unused: end is already chosen for the direction, and PlayTween applies
// ease and loops.
engine::Tween KivTweenUIAlpha::TweenTarget(const float& end, bool, const PlaySettings&) {
  if (IsCanvasGroup) return engine::UiTweens::Fade(CanvasGroup, end, Duration);
  return engine::UiTweens::Fade(Graphic, end, Duration);
}

}  // namespace game
