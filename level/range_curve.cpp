/*
 * Evaluates a curve through keys sorted by time, joining neighbours with cubic Hermite pieces that
 * take the tangents as slopes; beyond the keys the end values hold. Evaluate relies on the order,
 * which FromJson sets up by sorting.
 */
#include "level/range_curve.h"

#include <algorithm>
#include <nlohmann/json.hpp>

namespace game {

RangeCurve RangeCurve::Linear() { return RangeCurve{{{0, 0, 1, 1}, {1, 1, 1, 1}}}; }

float RangeCurve::Evaluate(float time) const {
  if (keys.empty()) return 0;
  if (time <= keys.front().time) return keys.front().value;
  if (time >= keys.back().time) return keys.back().value;
  // For a time that is not NaN, the end tests above leave a key on both sides.
  auto next = std::upper_bound(keys.begin(), keys.end(), time, [](float t, const Key& k) { return t < k.time; });
  const Key& a = *(next - 1);
  const Key& b = *next;
  float span = b.time - a.time;
  if (span <= 0) return b.value;
  float t = (time - a.time) / span;
  float t2 = t * t, t3 = t2 * t;
  return (2 * t3 - 3 * t2 + 1) * a.value + (t3 - 2 * t2 + t) * span * a.outTangent + (-2 * t3 + 3 * t2) * b.value +
         (t3 - t2) * span * b.inTangent;
}

RangeCurve RangeCurve::FromJson(const nlohmann::json& j) {
  RangeCurve curve;
  for (const auto& k : j.at("keys"))
    curve.keys.push_back({k.at("time").get<float>(), k.at("value").get<float>(), k.value("inTangent", 0.0f),
                          k.value("outTangent", 0.0f)});
  // Keys of equal time keep their file order.
  std::stable_sort(curve.keys.begin(), curve.keys.end(), [](const Key& a, const Key& b) { return a.time < b.time; });
  return curve;
}

}  // namespace game
