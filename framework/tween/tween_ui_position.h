#pragma once
// KivTweenUIPosition: animates the anchored position. With ReverseIncremental a reverse play moves
// on by the same offset again instead of moving back.
#include <glm/vec2.hpp>

#include "framework/tween/tween_ui.h"

namespace game {

class KivTweenUIPosition : public KivTweenUIValue<glm::vec2> {
 public:
  bool ReverseIncremental = false;

  void PlayReverse() override;

 protected:
  bool ReadOwn(glm::vec2& out) const override;
  void WriteOwn(const glm::vec2& value) override;
  void WriteTarget(const glm::vec2& value) override;
  engine::Tween TweenTarget(const glm::vec2& end, bool forward, const PlaySettings& settings) override;
  glm::vec2 StartOf(bool forward) const override;
  glm::vec2 EndOf(bool forward) const override;

 private:
  bool _incrementalPlay = false;
};

}  // namespace game
