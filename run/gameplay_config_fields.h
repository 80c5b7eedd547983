#pragma once
// GameplayConfigFields: the tuning values of a run, a data asset; unset values keep these defaults.
#include <memory>
#include <nlohmann/json_fwd.hpp>

#include "framework/core/singleton.h"
#include "run/multi_range.h"

namespace game {

class GameplayConfigFields : public KivScriptableSingleton<GameplayConfigFields> {
 public:
  static constexpr const char* kAssetType = "GameplayConfigFields";
  static std::shared_ptr<GameplayConfigFields> FromJson(const nlohmann::json& j);
  // The loaded asset, or the class defaults when none is loaded.
  static const GameplayConfigFields& Current();

  float RunSpeed = 50;
  float ViewRange = 22;
  float TimeDelayTouch = 2;
  float LockAt = 1;
  float ManScaleX = 1;
  bool IsImmortal = false;
  MultiRange UpHeightRange;
  float EndHeight = 12;
  float LookAt = 1;
  float XPositionSmoothness = 7;
  float XPositionEnlarge = 0.67f;
  float LookAtEnlarge = 0.67f;
  float WorldSpaceTileSize = 3.975f;
  float StartTileDuration = 2.25f;
  float EndTileDuration = 0.15f;
  float ShowColorTileDuration = 0.25f;
  float ShowTileDuration = 0.5f;
  float ShowColorMapDuration = 0.25f;
  float MovingWaySpeed = 7.25f;
};

}  // namespace game
