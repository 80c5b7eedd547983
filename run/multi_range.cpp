/*
 * Maps a time to a distance in two steps. GetIndex finds where the time falls among the authored
 * points, as a fractional index, and GetDistance turns that index into a distance, easing between
 * the two neighbours with switchCurve. Times outside the points hold the first or last one.
 */
#include "run/multi_range.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

#include "framework/util/func_math.h"

namespace game {

MultiRange MultiRange::FromJson(const nlohmann::json& j) {
  MultiRange r;
  r.timeScale = j.value("timeScale", 1.0f);
  r.distanceScale = j.value("distanceScale", 1.0f);
  if (auto it = j.find("curve"); it != j.end() && it->is_array())
    for (const auto& p : *it) r.curve.push_back({p.value("time", 0.0f), p.value("distance", 0.0f)});
  if (auto it = j.find("switchCurve"); it != j.end() && it->is_array()) {
    std::vector<engine::Keyframe> keys;
    for (const auto& k : *it)
      keys.push_back({k.value("time", 0.0f), k.value("value", 0.0f), k.value("inTangent", 0.0f), k.value("outTangent", 0.0f)});
    r.switchCurve = engine::AnimationCurve(std::move(keys));
  }
  return r;
}

// With points at times 0, 1 and 3 and timeScale 2, time 4 becomes 2, halfway through the second
// segment, so the index is 1.5. The points must be in increasing time; timeScale must not be 0.
float MultiRange::GetIndex(float time) const {
  const int n = static_cast<int>(curve.size());
  if (n <= 1) return 0;
  const float t = time / timeScale;
  if (t <= curve.front().time) return 0;
  if (t >= curve.back().time) return static_cast<float>(n - 1);
  for (int i = 1; i < n; ++i) {
    const float t0 = curve[i - 1].time, t1 = curve[i].time;
    if (!KivFuncMath::IsBetween(t, t0, t1)) continue;
    // Two points at the same time would divide by zero.
    const float f = t1 == t0 ? 0.0f : std::clamp((t - t0) / (t1 - t0), 0.0f, 1.0f);
    return static_cast<float>(i - 1) + f;
  }
  return 0;
}

float MultiRange::GetDistance(float index) const {
  const int n = static_cast<int>(curve.size());
  if (n == 0) return 0;
  // An index a rounding error short of the end gets the last point's exact distance.
  if (std::abs(index - static_cast<float>(n - 1)) < 0.001f) return curve.back().distance * distanceScale;
  const int k = std::clamp(static_cast<int>(index), 0, n - 1);
  if (k + 1 >= n) return curve[k].distance * distanceScale;
  // Clamping keeps an overshooting curve between the two neighbours' distances.
  const float e = std::clamp(switchCurve.Evaluate(index - static_cast<float>(k)), 0.0f, 1.0f);
  return distanceScale * (curve[k].distance + (curve[k + 1].distance - curve[k].distance) * e);
}

}  // namespace game
