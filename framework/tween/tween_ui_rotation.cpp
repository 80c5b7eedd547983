/*
 * Reads, writes and tweens local Euler angles. ReadOwn and WriteOwn use the component's own
 * transform, while WriteTarget and the tween use MainTarget.
 */
#include "framework/tween/tween_ui_rotation.h"

#include <cmath>

#include "engine/tween/tweens.h"

namespace game {

bool KivTweenUIRotation::ReadOwn(glm::vec3& out) const {
  glm::vec3 e = transform()->localEulerAngles();
  // fmod keeps the sign of its input, hence the extra turn for negatives: -90 becomes 270, and 725
  // becomes 5.
  for (int i = 0; i < 3; ++i) {
    e[i] = std::fmod(e[i], 360.0f);
    if (e[i] < 0) e[i] += 360.0f;
    if (e[i] >= 360.0f) e[i] = 0;  // -tiny + 360 rounds up to 360
  }
  out = e;
  return true;
}

void KivTweenUIRotation::WriteOwn(const glm::vec3& value) { transform()->SetLocalEulerAngles(value); }

void KivTweenUIRotation::WriteTarget(const glm::vec3& value) {
  if (MainTarget) MainTarget->SetLocalEulerAngles(value);
}

engine::Tween KivTweenUIRotation::TweenTarget(const glm::vec3& end, bool forward, const PlaySettings& settings) {
  // The style comes from the settings of this play, which may differ from the component's own.
  const auto mode = forward && settings.style == KivTweenStyle::Loop ? engine::RotateMode::EulerShortest
                                                                      : engine::RotateMode::ShortestArc;
  return engine::Tweens::LocalRotate(MainTarget, end, Duration, mode);
}

}  // namespace game
