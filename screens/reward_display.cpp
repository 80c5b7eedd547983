/*
 * Binds one entry to a Reward, decides whether its claim button is visible and sends a tap on to
 * payment. The Reward is kept as a plain pointer, so it must outlive the entry. Free and daily
 * rewards pay at once and ad rewards pay from the ad's callback, but both go through
 * OnWatchADSSuccessForCoin, which checks RewardGetted again.
 */
#include "screens/reward_display.h"

#include <string>

#include "engine/core/game_object.h"
#include "engine/ui/button.h"
#include "services/ads_bridge.h"
#include "services/pellar_bridge.h"
#include "songs/reward_controller.h"

namespace game {

void RewardDisplay::Initialize(Reward* reward) {
  _rewardData = reward;
  if (!reward) return;
  ShowEntry(reward->Description, reward->CoinGet);
  if (RewardButton) {
    RewardButton->onClick.AddListener([this] { OnRewardButtonClick(); });
    RewardButton->gameObject()->SetActive(!Taken());
  }
}

// A daily entry also counts as taken while GettedDailyReward is true, even if its own flag is
// still false. Needs a non-null _rewardData, which Initialize checks first.
bool RewardDisplay::Taken() const {
  if (_rewardData->TypeGet == RewardTypeGet::Daily && RewardController::GettedDailyReward &&
      RewardController::GettedDailyReward->GetValue())
    return true;
  return _rewardData->RewardGetted.GetValue();
}

void RewardDisplay::OnRewardButtonClick() {
  if (!_rewardData || _rewardData->RewardGetted.GetValue()) return;
  switch (_rewardData->TypeGet) {
    case RewardTypeGet::Free:
    case RewardTypeGet::Daily:
      OnWatchADSSuccessForCoin();
      return;
    case RewardTypeGet::ADS: {
      AdsBridge* ads = AdsBridge::instance.Get();
      if (!ads) return;
      // Only a granted reward pays: an ad that fails or is closed early leaves the entry as it is.
      engine::Ref<RewardDisplay> self(this);
      // The ad can end after this entry is gone, so the callback tests self before using it.
      ads->ShowRewardAds([self] {
        if (!self) return;
        self->OnWatchADSSuccessForCoin();
        if (PellarBridge* bridge = PellarBridge::instance.Get()) bridge->LogEvent("reward_rewarddisplay");
      });
      return;
    }
  }
}

void RewardDisplay::OnWatchADSSuccessForCoin() {
  if (!_rewardData || _rewardData->RewardGetted.GetValue()) return;  // an ad reported twice pays once
  Pay(_rewardData->CoinGet, _rewardData->RewardGetted);
}

}  // namespace game
