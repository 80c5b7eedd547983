/*
 * Supplies local scale to the value tween: ReadOwn and WriteOwn act on the component's own
 * transform, while WriteTarget and the tween act on MainTarget, which WriteTarget skips when null.
 */
#include "framework/tween/tween_ui_scale.h"

#include "engine/tween/tweens.h"

namespace game {

bool KivTweenUIScale::ReadOwn(glm::vec3& out) const {
  out = transform()->localScale;
  return true;
}

void KivTweenUIScale::WriteOwn(const glm::vec3& value) { transform()->localScale = value; }

void KivTweenUIScale::WriteTarget(const glm::vec3& value) {
  if (MainTarget) MainTarget->localScale = value;
}

engine::Tween KivTweenUIScale::TweenTarget(const glm::vec3& end, bool, const PlaySettings&) {
  return engine::Tweens::LocalScale(MainTarget, end, Duration);
}

}  // namespace game
