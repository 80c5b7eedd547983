#pragma once
// AnimationGroupHelper: plays a list of ready-made animations as one parallel group. Each entry
// builds its library tween when the group starts.
#include <functional>
#include <vector>

#include "engine/tween/tween.h"

namespace game {

class AnimationGroupHelper {
 public:
  std::vector<std::function<engine::Tween()>> ListAnimation;

  // Creates each animation's tween, joins them into one parallel group and plays it.
  engine::Sequence Initialize();
};

}  // namespace game
