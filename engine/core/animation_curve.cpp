/*
 * Keeps the keys in time order so that evaluation can binary-search for the two keys around a time
 * and blend them. The constructor and AddKey both maintain that order, and the search depends on
 * it.
 */
#include "engine/core/animation_curve.h"

#include <algorithm>

namespace engine {

AnimationCurve::AnimationCurve(std::vector<Keyframe> keys) : _keys(std::move(keys)) {
  std::stable_sort(_keys.begin(), _keys.end(), [](const Keyframe& a, const Keyframe& b) { return a.time < b.time; });
}

AnimationCurve AnimationCurve::Constant(float t0, float t1, float v) { return AnimationCurve({{t0, v, 0, 0}, {t1, v, 0, 0}}); }

AnimationCurve AnimationCurve::Linear(float t0, float v0, float t1, float v1) {
  // Equal times give slope 0 instead of a division by zero. Linear(0, 0, 2, 4) gets slope 2 on
  // both inner tangents.
  const float slope = t1 != t0 ? (v1 - v0) / (t1 - t0) : 0.0f;
  return AnimationCurve({{t0, v0, 0, slope}, {t1, v1, slope, 0}});
}

AnimationCurve AnimationCurve::EaseInOut(float t0, float v0, float t1, float v1) {
  return AnimationCurve({{t0, v0, 0, 0}, {t1, v1, 0, 0}});
}

void AnimationCurve::AddKey(Keyframe key) {
  auto it = std::upper_bound(_keys.begin(), _keys.end(), key.time,
                             [](float t, const Keyframe& k) { return t < k.time; });
  // upper_bound puts the new key after existing keys of the same time.
  _keys.insert(it, key);
}

float AnimationCurve::Evaluate(float time) const {
  if (_keys.empty()) return 0;
  if (time <= _keys.front().time) return _keys.front().value;
  if (time >= _keys.back().time) return _keys.back().value;
  auto it = std::upper_bound(_keys.begin(), _keys.end(), time, [](float t, const Keyframe& k) { return t < k.time; });
  const Keyframe& b = *it;
  const Keyframe& a = *(it - 1);
  const float dt = b.time - a.time;
  if (dt <= 0) return b.value;
  const float s = (time - a.time) / dt;
  const float s2 = s * s, s3 = s2 * s;
  // Tangents are per unit of time, so dt scales them to the segment. At s = 0.5 the four weights
  // are 0.5, 0.125, 0.5 and -0.125.
  return (2 * s3 - 3 * s2 + 1) * a.value + (s3 - 2 * s2 + s) * a.outTangent * dt + (-2 * s3 + 3 * s2) * b.value +
         (s3 - s2) * b.inTangent * dt;
}

}  // namespace engine
