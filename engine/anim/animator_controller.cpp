/*
 * Fills a controller through calls that can be chained, and finds states and parameters by exact
 * name, giving the list index or -1.
 */
#include "engine/anim/animator_controller.h"

namespace engine {

AnimatorController& AnimatorController::AddState(std::string name, AnimationClip clip, float speed,
                                                 std::string speedParameter) {
  animationClips.push_back(std::move(clip));
  // The clip was pushed just before, so its index is the new size minus one: 2 for a third clip.
  states.push_back({std::move(name), static_cast<int>(animationClips.size()) - 1, speed, std::move(speedParameter)});
  return *this;
}

AnimatorController& AnimatorController::AddFloat(std::string name, float defaultValue) {
  parameters.push_back({std::move(name), defaultValue});
  return *this;
}

// When names repeat, the first one added is found.
int AnimatorController::FindState(std::string_view name) const {
  for (size_t i = 0; i < states.size(); ++i)
    if (states[i].name == name) return static_cast<int>(i);
  return -1;
}

int AnimatorController::FindParameter(std::string_view name) const {
  for (size_t i = 0; i < parameters.size(); ++i)
    if (parameters[i].name == name) return static_cast<int>(i);
  return -1;
}

}  // namespace engine
