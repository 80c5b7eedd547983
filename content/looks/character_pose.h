#pragma once
// CharacterPose: squash and stretch for a character model, read from its animator's state and
// normalized time — squashed as a hop lands and takes off again, stretched on the way up, and a
// slow breathing sway while idle (also what the character-select screen shows). It scales and
// turns the model's "Pose" child about the feet, so the parts keep their places on the body.
#include "engine/anim/animator.h"
#include "engine/core/component.h"
#include "engine/core/transform.h"

namespace game::content {

class CharacterPose : public engine::Behaviour {
 public:
  engine::Animator* Animator = nullptr;
  engine::Transform* Pose = nullptr;

  // The height factor of the pose at a state and normalized time (width follows, keeping volume).
  static float Stretch(std::string_view state, float normalizedTime);

 protected:
  void LateUpdate() override;
  unsigned Phases() const override { return engine::kPhaseLateUpdate; }
};

}  // namespace game::content
