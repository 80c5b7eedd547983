/*
 * Builds tweens that animate properties of a Transform or RectTransform. Each function wraps the
 * raw component pointer in a getter and a setter, hands both to the current world's manager and
 * ties the tween to the component with SetTarget. Nothing is read or written here: the start value
 * comes through the getter once the tween starts. A null component yields an empty handle and
 * creates no tween.
 */
#include "engine/tween/tweens.h"

#include "engine/core/transform.h"

namespace engine {

// The target link keeps these raw pointers safe: the tween never writes into a dead component.

Tween Tweens::AnchorPos(RectTransform* r, glm::vec2 end, float duration) {
  if (!r) return {};
  // Spelling out the getter's std::function type pins the vec2 overload of To; the bare setter
  // lambda then converts to match.
  return Manager()
      .To(std::function<glm::vec2()>([r] { return r->anchoredPosition; }), [r](glm::vec2 v) { r->anchoredPosition = v; },
          end, duration)
      .SetTarget(r);
}

Tween Tweens::SizeDelta(RectTransform* r, glm::vec2 end, float duration) {
  if (!r) return {};
  return Manager()
      .To(std::function<glm::vec2()>([r] { return r->sizeDelta; }), [r](glm::vec2 v) { r->sizeDelta = v; }, end,
          duration)
      .SetTarget(r);
}

Tween Tweens::LocalMove(Transform* t, glm::vec3 end, float duration) {
  if (!t) return {};
  return Manager()
      .To(std::function<glm::vec3()>([t] { return t->localPosition; }), [t](glm::vec3 v) { t->localPosition = v; },
          end, duration)
      .SetTarget(t);
}

Tween Tweens::LocalScale(Transform* t, glm::vec3 end, float duration) {
  if (!t) return {};
  return Manager()
      .To(std::function<glm::vec3()>([t] { return t->localScale; }), [t](glm::vec3 v) { t->localScale = v; }, end,
          duration)
      .SetTarget(t);
}

Tween Tweens::LocalRotate(Transform* t, glm::vec3 endEuler, float duration, RotateMode mode) {
  if (!t) return {};
  if (mode == RotateMode::EulerShortest)
    return Manager()
        .ToEulerShortest([t] { return t->localEulerAngles(); }, [t](glm::vec3 v) { t->SetLocalEulerAngles(v); },
                         endEuler, duration)
        .SetTarget(t);
  // glm builds the quaternion from radians. Whole turns are lost in it: 370 degrees about one axis
  // ends in the same orientation as 10.
  const glm::quat end = glm::quat(glm::radians(endEuler));
  return LocalRotate(t, end, duration);
}

Tween Tweens::LocalRotate(Transform* t, glm::quat end, float duration) {
  if (!t) return {};
  return Manager()
      .To(std::function<glm::quat()>([t] { return t->localRotation; }), [t](glm::quat q) { t->localRotation = q; },
          end, duration)
      .SetTarget(t);
}

Tween Tweens::ShakeScale(Transform* t, float duration, float strength, int vibrato, float randomness, bool fadeOut) {
  if (!t) return {};
  return Manager()
      .Shake([t] { return t->localScale; }, [t](glm::vec3 v) { t->localScale = v; }, duration, glm::vec3(strength),
             vibrato, randomness, fadeOut)
      .SetTarget(t);
}

Tween Tweens::ShakeRotation(Transform* t, float duration, float strength, int vibrato, float randomness,
                            bool fadeOut) {
  if (!t) return {};
  // Shake works on a vec3, so the rotation passes through Euler angles, with the same strength on
  // each axis.
  return Manager()
      .Shake([t] { return t->localEulerAngles(); }, [t](glm::vec3 v) { t->SetLocalEulerAngles(v); }, duration,
             glm::vec3(strength), vibrato, randomness, fadeOut)
      .SetTarget(t);
}

}  // namespace engine
