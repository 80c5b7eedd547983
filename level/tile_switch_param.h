#pragma once
// TileSwitchParam: the level-design values of the lateral layout (speed classes, thinning rules,
// step sizes), read from the "TileSwitchParam" data asset.
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "level/range_curve.h"

namespace game {

class TileSwitchParam {
 public:
  static constexpr const char* kAssetType = "TileSwitchParam";
  // Where the shipped asset lives under the resources folder.
  static constexpr const char* kAssetPath = "tile_switch_param";

  struct SwitchSpeed {
    float speed = 0;       // centre of the class, lane units per second
    float noiseRange = 0;  // half-width of the class
    float randomRatio = 0; // weight when a class is drawn
  };

  struct SwitchReplace {
    float ratio = 0;                         // chance of applying the rule to a switch
    std::pair<int, int> range{0, 0};         // how many following switches it removes, x <= y
    RangeCurve rangeCurve = RangeCurve::Linear();
    // A random count in [range.x, range.y], shaped by the curve.
    int New() const;
  };

  struct BackBone {
    std::vector<SwitchSpeed> speed;
  };

  float tileGenerateRange = 0;
  std::vector<SwitchSpeed> speed;
  float minSwitchDistance = 0;
  float tileNoiseXDistance = 0;
  float sameDirectionRatio = 0;
  SwitchReplace crossDirectionRatio;
  SwitchReplace straightDirectionRatio;
  BackBone backBone;

  // What the layout needs of these values, or none when they are fine.
  std::optional<std::string> FindProblem() const;

  // Null (with an error logged) when the values break what the layout needs.
  static std::shared_ptr<TileSwitchParam> FromJson(const nlohmann::json& j);
  // The shipped asset, or null.
  static std::shared_ptr<TileSwitchParam> Load();
};

}  // namespace game
