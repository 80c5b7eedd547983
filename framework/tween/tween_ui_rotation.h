#pragma once
// KivTweenUIRotation: animates the local rotation, given as Euler angles in degrees. Forward
// plays in Loop style turn axis by axis, each the shorter way round (so spins can repeat); all
// other plays turn along the shortest arc.
#include <glm/vec3.hpp>

#include "framework/tween/tween_ui.h"

namespace game {

class KivTweenUIRotation : public KivTweenUIValue<glm::vec3> {
 protected:
  // Angles normalised to 0 <= angle < 360.
  bool ReadOwn(glm::vec3& out) const override;
  void WriteOwn(const glm::vec3& value) override;
  void WriteTarget(const glm::vec3& value) override;
  engine::Tween TweenTarget(const glm::vec3& end, bool forward, const PlaySettings& settings) override;
};

}  // namespace game
