#pragma once
// UIReward: the rewards screen — one entry per reward (free, rewarded-ad and daily kinds), the
// coin balance counting up as rewards are claimed, and back.
#include <vector>

#include "framework/pool/prefab.h"
#include "screens/ui_coin_list.h"

namespace game {

class RewardDisplay;

class UIReward : public UICoinList {
 public:
  KivPrefab FreeRewardDisplayTemplate;
  KivPrefab ADSRewardDisplayTemplate;
  KivPrefab DailyRewardDisplayTemplate;

  void Initialize() override;

  const std::vector<RewardDisplay*>& displays() const { return _displays; }

 private:
  std::vector<RewardDisplay*> _displays;
};

}  // namespace game
