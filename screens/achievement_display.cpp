#include "screens/achievement_display.h"

#include <string>

#include "engine/core/game_object.h"
#include "engine/render/particle_system.h"
#include "engine/ui/button.h"
#include "engine/ui/text_label.h"
#include "flow/audio_ux_controller.h"
#include "framework/core/event_id.h"
#include "framework/ui/mask_text.h"
#include "screens/coin_amount.h"
#include "songs/achievement.h"
#include "songs/game_preferences.h"

namespace game {

void AchievementDisplay::Initialize(Achievement* achievement) {
  _achievementData = achievement;
  if (!achievement) return;
  if (Description) {
    Description->Initialize(achievement->Description);
    Description->Play();
  }
  if (CoinGetText) CoinGetText->text = CoinAmountText(achievement->Reward, *CoinGetText);
  UpdateRender();
  if (RewardButton) RewardButton->onClick.AddListener([this] { OnRewardButtonClick(); });
  const auto name = AchievesName(static_cast<Achieves>(achievement->ID));
  KivEventManager::StartListening(std::string(KivEventID::Achievement_Update) + std::string(name), this,
                                  &AchievementDisplay::OnAchievementUpdate);
}

void AchievementDisplay::UpdateRender() {
  if (!_achievementData) return;
  if (_achievementData->IsGettedReward.GetValue()) {
    if (RewardButton) RewardButton->gameObject()->SetActive(false);
    return;
  }
  const bool complete = _achievementData->IsComplete.GetValue();
  if (CompleteImage) CompleteImage->SetActive(complete);
  if (NoneCompleteImage) NoneCompleteImage->SetActive(!complete);
}

void AchievementDisplay::OnAchievementUpdate(const Payload&) { UpdateRender(); }

void AchievementDisplay::OnRewardButtonClick() {
  if (!_achievementData || !_achievementData->IsComplete.GetValue() || _achievementData->IsGettedReward.GetValue())
    return;
  // The flag first would lose the coins to a kill between the writes; the coins first at worst
  // leave the goal to claim again.
  GamePreferences::AddCoins(_achievementData->Reward);
  _achievementData->IsGettedReward.SetValue(true);
  AudioUXController::PlaySound(AudioUXController::Claim);
  if (RewardButton) RewardButton->gameObject()->SetActive(false);
  KivEventManager::EmitEvent(KivEventID::Achievement_Update);
  if (ParticleSystem) ParticleSystem->Play(true);
}

}  // namespace game
