#pragma once
// MultiRange: a value as a function of time through authored points, eased between neighbours by
// a shared curve; the hop height as a function of hop duration.
#include <nlohmann/json_fwd.hpp>
#include <vector>

#include "engine/core/animation_curve.h"

namespace game {

class MultiRange {
 public:
  struct Point {
    float time = 0;
    float distance = 0;
  };

  std::vector<Point> curve;  // in increasing time
  float timeScale = 1;
  float distanceScale = 1;
  engine::AnimationCurve switchCurve;  // on 0 .. 1

  static MultiRange FromJson(const nlohmann::json& j);

  // A fractional index into curve.
  float GetIndex(float time) const;
  float GetDistance(float index) const;
};

}  // namespace game
