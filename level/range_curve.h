#pragma once
// RangeCurve: a designer-authored curve from [0, 1] to [0, 1] (cubic Hermite between keys, each
// with a value and in/out slopes), used to shape random counts.
#include <nlohmann/json_fwd.hpp>
#include <vector>

namespace game {

class RangeCurve {
 public:
  struct Key {
    float time = 0;
    float value = 0;
    float inTangent = 0;
    float outTangent = 0;
  };

  std::vector<Key> keys;

  // The straight line from (0, 0) to (1, 1).
  static RangeCurve Linear();
  // Keys sorted by time. Before the first key and after the last the curve holds their values;
  // a curve without keys is 0 everywhere.
  float Evaluate(float time) const;

  // {"keys": [{"time", "value", "inTangent", "outTangent"}, ...]}; tangents default to 0.
  static RangeCurve FromJson(const nlohmann::json& j);
};

}  // namespace game
