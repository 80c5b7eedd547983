#include "screens/reward_display.h"

#include <string>

#include "engine/core/game_object.h"
#include "engine/render/particle_system.h"
#include "engine/ui/button.h"
#include "engine/ui/text_label.h"
#include "flow/audio_ux_controller.h"
#include "framework/ui/mask_text.h"
#include "screens/coin_amount.h"
#include "services/ads_bridge.h"
#include "services/pellar_bridge.h"
#include "songs/game_preferences.h"
#include "songs/reward_controller.h"

namespace game {

void RewardDisplay::Initialize(Reward* reward) {
  _rewardData = reward;
  if (!reward) return;
  if (Description) {
    Description->Initialize(reward->Description);
    Description->Play();
  }
  if (CoinGetText) CoinGetText->text = CoinAmountText(reward->CoinGet, *CoinGetText);
  if (RewardButton) {
    RewardButton->onClick.AddListener([this] { OnRewardButtonClick(); });
    RewardButton->gameObject()->SetActive(!Taken());
  }
}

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
  // The coins first: a kill between the two writes leaves the reward to claim again, never lost.
  GamePreferences::AddCoins(_rewardData->CoinGet);
  _rewardData->RewardGetted.SetValue(true);
  AudioUXController::PlaySound(AudioUXController::Claim);
  if (RewardButton) RewardButton->gameObject()->SetActive(false);
  if (ParticleSystem) ParticleSystem->Play(true);
}

}  // namespace game
