#pragma once
// RewardDisplay: one entry of the rewards screen — the reward's description, its coins and the
// claim button (hidden once taken); rewarded-ad entries pay only after a completed ad.
#include "screens/coin_entry_display.h"
#include "songs/reward.h"

namespace game {

class RewardDisplay : public CoinEntryDisplay {
 public:
  RewardTypeGet TypeGet = RewardTypeGet::Free;

  void Initialize(Reward* reward);
  void OnRewardButtonClick();
  // Pays the reward: coins, the taken flag, the button hidden, the effect.
  void OnWatchADSSuccessForCoin();

  const Reward* rewardData() const { return _rewardData; }

 private:
  bool Taken() const;
  Reward* _rewardData = nullptr;
};

}  // namespace game
