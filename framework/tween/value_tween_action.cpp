#include "framework/tween/value_tween_action.h"

#include "engine/tween/tween_manager.h"

namespace game {

engine::Tween KivValueTweenAction::AddValueTweenAction(float from, float to, float duration,
                                                       std::function<void()> onStart,
                                                       std::function<void(float)> onUpdate,
                                                       std::function<void()> onComplete, engine::Ease ease) {
  // The update callback is the value's setter: it sees every value, the exact end included.
  engine::Tween tween = engine::TweenManager::Current().Value(from, to, duration, std::move(onUpdate));
  tween.SetEase(ease);
  if (onStart) tween.OnStart(std::move(onStart));
  if (onComplete) tween.OnComplete(std::move(onComplete));
  return tween;
}

}  // namespace game
