/*
 * Declares the scale variant of the value tween, overriding only how the value is read, written
 * and tweened.
 */
#pragma once
// KivTweenUIScale: animates the local scale.
#include <glm/vec3.hpp>

#include "framework/tween/tween_ui.h"

namespace game {

class KivTweenUIScale : public KivTweenUIValue<glm::vec3> {
 protected:
  // Succeeds on every call, unlike variants that need a rectangle or graphic.
  bool ReadOwn(glm::vec3& out) const override;
  void WriteOwn(const glm::vec3& value) override;
  void WriteTarget(const glm::vec3& value) override;
  engine::Tween TweenTarget(const glm::vec3& end, bool forward, const PlaySettings& settings) override;
};

}  // namespace game
