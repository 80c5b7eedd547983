/*
 * Builds a new sequence on each call from the non-empty entries, skipping empty ones, and returns
 * it playing.
 */
#include "framework/tween/animation_group_helper.h"

#include "engine/tween/tween_manager.h"

namespace game {

engine::Sequence AnimationGroupHelper::Initialize() {
  engine::Sequence group = engine::TweenManager::Current().CreateSequence();
  for (const auto& make : ListAnimation)
    if (make) group.Join(make());
  group.Play();
  return group;
}

}  // namespace game
