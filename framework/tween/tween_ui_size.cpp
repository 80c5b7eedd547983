/*
 * Supplies a rectangle's sizeDelta to the value tween, using the component's own rectangle for
 * ReadOwn and WriteOwn and MainTarget for the rest.
 */
#include "framework/tween/tween_ui_size.h"

#include "engine/core/game_object.h"
#include "engine/tween/tweens.h"

namespace game {

// Returns false and leaves out unchanged when the object has no rectangle.
bool KivTweenUISize::ReadOwn(glm::vec2& out) const {
  auto* rect = gameObject()->rectTransform();
  if (rect) out = rect->sizeDelta;
  return rect != nullptr;
}

void KivTweenUISize::WriteOwn(const glm::vec2& value) {
  if (auto* rect = gameObject()->rectTransform()) rect->sizeDelta = value;
}

void KivTweenUISize::WriteTarget(const glm::vec2& value) {
  if (MainTarget) MainTarget->sizeDelta = value;
}

engine::Tween KivTweenUISize::TweenTarget(const glm::vec2& end, bool, const PlaySettings&) {
  return engine::Tweens::SizeDelta(MainTarget, end, Duration);
}

}  // namespace game
