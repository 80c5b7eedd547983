/*
 * Connects a graphic's colour to the base value tween. The tween and WriteTarget work on the
 * Graphic field, which LoadInAwake fills from MainTarget when unset, while ReadOwn and WriteOwn
 * look up the graphic on the component's own object each time.
 */
#include "framework/tween/tween_ui_color.h"

#include "engine/core/game_object.h"
#include "engine/tween/tweens.h"
#include "engine/ui/ui_tweens.h"

namespace game {

KivTweenUIColor::KivTweenUIColor() {
  FromValue = engine::Color(0, 0, 0, 1);
  ToValue = engine::Color(1, 1, 1, 1);
}

void KivTweenUIColor::LoadInAwake() {
  if (!Graphic && MainTarget) Graphic = MainTarget->gameObject()->GetComponent<engine::Graphic>();
}

// Leaves out untouched when the object has no graphic, so the result must be checked first.
bool KivTweenUIColor::ReadOwn(engine::Color& out) const {
  auto* g = GetComponent<engine::Graphic>();
  if (g) out = g->color;
  return g != nullptr;
}

void KivTweenUIColor::WriteOwn(const engine::Color& value) {
  if (auto* g = GetComponent<engine::Graphic>()) g->color = value;
}

void KivTweenUIColor::WriteTarget(const engine::Color& value) {
  if (Graphic) Graphic->color = value;
}

engine::Tween KivTweenUIColor::TweenTarget(const engine::Color& end, bool, const PlaySettings&) {
  return engine::UiTweens::ColorTo(Graphic, end, Duration);
}

}  // namespace game
