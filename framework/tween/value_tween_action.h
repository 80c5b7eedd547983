#pragma once
// KivValueTweenAction: animates a bare number through the tween library, with start, update and
// completion callbacks. The tween plays by itself; keep the handle to kill it early. Callbacks
// that reach into a component should tie the tween to it: AddValueTweenAction(...).SetLink(this).
#include <functional>

#include "engine/tween/tween.h"

namespace game {

class KivValueTweenAction {
 public:
  static engine::Tween AddValueTweenAction(float from, float to, float duration, std::function<void()> onStart = {},
                                           std::function<void(float)> onUpdate = {},
                                           std::function<void()> onComplete = {},
                                           engine::Ease ease = engine::Ease::Linear);
};

}  // namespace game
