#pragma once
// GamePreferenceConfig: the defaults of the player's global preferences and the rating interval,
// authored as a data asset.
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>

#include "framework/core/singleton.h"

namespace game {

class GamePreferenceConfig : public KivScriptableSingleton<GamePreferenceConfig> {
 public:
  static constexpr const char* kAssetType = "GamePreferenceConfig";

  bool FirstPlay = false;
  int PlayerRendererID = 0;
  int CoinPlayer = 0;
  float Sensitivity = 0;
  bool RatedGame = false;
  int MaxCountRate = 0;
  std::string PlayingSongID;

  // Every field must be present with its type; an incomplete asset is refused.
  static std::shared_ptr<GamePreferenceConfig> FromJson(const nlohmann::json& j);
};

}  // namespace game
