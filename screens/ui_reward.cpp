/*
 * Builds the rewards list once, at initialization, as one prefab copy per reward, and keeps the
 * coin balance current. ShowOther writes the balance at once, while a CoinPlayer event animates it
 * through CountCoinsUp; both work on the same label and tween.
 */
#include "screens/ui_reward.h"

#include <string>

#include "engine/core/game_object.h"
#include "engine/ui/button.h"
#include "flow/audio_ux_controller.h"
#include "framework/core/event_id.h"
#include "framework/ui/base_ui_controller.h"
#include "framework/ui/mask_text.h"
#include "screens/coin_count_up.h"
#include "screens/reward_display.h"
#include "songs/game_preferences.h"
#include "songs/reward_controller.h"

namespace game {

namespace {
// A missing preference reads as a balance of 0.
int Coins() { return GamePreferences::CoinPlayer ? GamePreferences::CoinPlayer->GetValue() : 0; }
}  // namespace

void UIReward::Initialize() {
  KivBaseUI::Initialize();
  // Indexed by the reward's TypeGet as an integer, so this order has to match that enum: 0 free, 1
  // ADS, 2 daily. Other kinds get no entry.
  const KivPrefab* templates[] = {&FreeRewardDisplayTemplate, &ADSRewardDisplayTemplate, &DailyRewardDisplayTemplate};
  for (const auto& reward : RewardController::Rewards) {
    const int kind = static_cast<int>(reward->TypeGet);
    if (kind < 0 || kind > 2 || !ContentScroller) continue;
    engine::GameObject* copy = templates[kind]->Copy(ContentScroller);
    auto* display = copy ? copy->GetComponent<RewardDisplay>() : nullptr;
    if (!display) continue;
    copy->name = "Reward " + std::to_string(reward->ID);
    // The display gets a bare pointer; ownership stays with RewardController::Rewards.
    display->Initialize(reward.get());
    _displays.push_back(display);
  }
  if (BackButton) BackButton->onClick.AddListener([this] { OnBackButtonClick(); });
  KivEventManager::StartListening(KivEventID::CoinPlayer, this, &UIReward::OnCoinPlayerChanged);
}

void UIReward::ShowOther() {
  // A count still running from before would overwrite the balance written on the next line.
  _tweenCoinText.Kill(false);
  if (CoinText) CoinText->UpdateText(std::to_string(Coins()));
}

void UIReward::OnBackButtonClick() {
  if (!CanClick()) return;
  AudioUXController::PlaySound(AudioUXController::Click);
  KivBaseUIController::PopScreen();
}

void UIReward::OnCoinPlayerChanged(const Payload&) { CountCoinsUp(CoinText, _tweenCoinText, this); }

}  // namespace game
