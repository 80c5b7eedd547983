#pragma once
// KivTweenUISize: animates the size of the rectangle (its size delta).
#include <glm/vec2.hpp>

#include "framework/tween/tween_ui.h"

namespace game {

class KivTweenUISize : public KivTweenUIValue<glm::vec2> {
 protected:
  bool ReadOwn(glm::vec2& out) const override;
  void WriteOwn(const glm::vec2& value) override;
  void WriteTarget(const glm::vec2& value) override;
  engine::Tween TweenTarget(const glm::vec2& end, bool forward, const PlaySettings& settings) override;
};

}  // namespace game
