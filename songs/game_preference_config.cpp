#include "songs/game_preference_config.h"

#include <nlohmann/json.hpp>

namespace game {

std::shared_ptr<GamePreferenceConfig> GamePreferenceConfig::FromJson(const nlohmann::json& j) {
  auto config = std::make_shared<GamePreferenceConfig>();
  // at() and get() throw on a missing or mistyped field; Resources logs it and skips the asset.
  config->FirstPlay = j.at("FirstPlay").get<bool>();
  config->PlayerRendererID = j.at("PlayerRendererID").get<int>();
  config->CoinPlayer = j.at("CoinPlayer").get<int>();
  config->Sensitivity = j.at("Sensitivity").get<float>();
  config->RatedGame = j.at("RatedGame").get<bool>();
  config->MaxCountRate = j.at("MaxCountRate").get<int>();
  config->PlayingSongID = j.at("PlayingSongID").get<std::string>();
  return config;
}

}  // namespace game
