#pragma once
// Daily rewards: the kinds (RewardTypeGet), their authored data (RewardData, JSON assets under
// "Rewards/") and one reward with its persisted taken flag (Reward).
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>

#include "framework/prefs/prefs.h"

namespace game {

enum class RewardTypeGet : int { Free = 0, ADS = 1, Daily = 2 };

struct RewardData {
  static constexpr const char* kAssetType = "RewardData";

  int ID = 0;
  std::string Description;
  RewardTypeGet TypeGet = RewardTypeGet::Free;
  int CoinGet = 0;

  // "TypeGet" is the kind's name ("Daily") or its number. Null (error logged) for a bad asset.
  static std::shared_ptr<RewardData> FromJson(const nlohmann::json& j);
  // Authoring: ID from an asset name such as "Reward 3" (its second word); unchanged otherwise.
  void SetID(std::string_view assetName);
};

class Reward {
 public:
  explicit Reward(const RewardData& data);

  int ID;
  std::string Description;
  RewardTypeGet TypeGet;
  int CoinGet;
  KivBoolPref RewardGetted;
};

}  // namespace game
