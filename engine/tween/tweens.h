#pragma once
// Tweens: the tween library's entry points for game code, on the current world's TweenManager,
// and the ready-made forms for common properties. A ready-made tween writes into its target
// component and dies quietly when that component is destroyed.
#include <functional>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/core/color.h"
#include "engine/tween/tween.h"
#include "engine/tween/tween_manager.h"

namespace engine {

class RectTransform;
class Transform;

enum class RotateMode {
  ShortestArc,    // the orientation along the shortest arc (quaternion slerp)
  EulerShortest,  // Euler angles axis by axis, each the shorter way round
};

class Tweens {
 public:
  static TweenManager& Manager() { return TweenManager::Current(); }
  static void SetCapacity(int tweens, int sequences) { Manager().SetCapacity(tweens, sequences); }

  template <class T, class Get, class Set>
  static Tween To(Get&& get, Set&& set, const T& end, float duration) {
    return Manager().To(std::function<T()>(std::forward<Get>(get)), std::function<void(T)>(std::forward<Set>(set)),
                        end, duration);
  }
  static Tween Value(float from, float to, float duration, std::function<void(float)> onValue) {
    return Manager().Value(from, to, duration, std::move(onValue));
  }
  static Sequence CreateSequence() { return Manager().CreateSequence(); }

  // Ready-made forms.
  static Tween AnchorPos(RectTransform* rect, glm::vec2 end, float duration);
  static Tween SizeDelta(RectTransform* rect, glm::vec2 end, float duration);
  static Tween LocalMove(Transform* transform, glm::vec3 end, float duration);
  static Tween LocalScale(Transform* transform, glm::vec3 end, float duration);
  static Tween LocalScale(Transform* transform, float end, float duration) {
    return LocalScale(transform, glm::vec3(end), duration);
  }
  // endEuler in degrees.
  static Tween LocalRotate(Transform* transform, glm::vec3 endEuler, float duration,
                           RotateMode mode = RotateMode::ShortestArc);
  static Tween LocalRotate(Transform* transform, glm::quat end, float duration);
  static Tween ShakeScale(Transform* transform, float duration, float strength, int vibrato = 10,
                          float randomness = 90, bool fadeOut = true);
  // strength in degrees.
  static Tween ShakeRotation(Transform* transform, float duration, float strength, int vibrato = 10,
                             float randomness = 90, bool fadeOut = true);
};

}  // namespace engine
