#pragma once
// RewardDisplay: one entry of the rewards screen — the reward's description, its coins and the
// claim button (hidden once taken); rewarded-ad entries pay only after a completed ad.
#include "engine/core/component.h"
#include "songs/reward.h"

namespace engine {
class Button;
class ParticleSystem;
class TextLabel;
}  // namespace engine

namespace game {

class KivMaskText;

class RewardDisplay : public engine::Behaviour {
 public:
  RewardTypeGet TypeGet = RewardTypeGet::Free;
  engine::Button* RewardButton = nullptr;
  KivMaskText* Description = nullptr;
  engine::TextLabel* CoinGetText = nullptr;
  engine::ParticleSystem* ParticleSystem = nullptr;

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
