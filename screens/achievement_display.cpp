/*
 * Binds one row of the achievements screen to its record. Initialize draws the record and
 * subscribes the row, later events redraw it through UpdateRender, and a valid claim goes to the
 * base's Pay, which sets the taken flag and hides the button.
 */
#include "screens/achievement_display.h"

#include <string>

#include "engine/core/game_object.h"
#include "engine/ui/button.h"
#include "framework/core/event_id.h"
#include "songs/achievement.h"

namespace game {

void AchievementDisplay::Initialize(Achievement* achievement) {
  _achievementData = achievement;
  if (!achievement) return;
  ShowEntry(achievement->Description, achievement->Reward);
  UpdateRender();
  if (RewardButton) RewardButton->onClick.AddListener([this] { OnRewardButtonClick(); });
  // The achievement's name ends the event id, so the row listens for its own entry's updates.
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
  // The button also shows while the goal is open, so the click checks both flags again; a taken
  // reward never pays twice.
  if (!_achievementData || !_achievementData->IsComplete.GetValue() || _achievementData->IsGettedReward.GetValue())
    return;
  Pay(_achievementData->Reward, _achievementData->IsGettedReward);
  KivEventManager::EmitEvent(KivEventID::Achievement_Update);
}

}  // namespace game
