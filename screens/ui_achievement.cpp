/*
 * Builds the list of goals once and refreshes it on each show. Initialize copies the template for
 * each entry in the achievement table and keeps the displays, which ShowOther later asks to
 * redraw. The balance label is written directly on show, while a CoinPlayer event counts it up
 * through the tween kept in _tweenCoinText.
 */
#include "screens/ui_achievement.h"

#include <string>

#include "engine/core/game_object.h"
#include "engine/ui/button.h"
#include "flow/audio_ux_controller.h"
#include "framework/core/event_id.h"
#include "framework/ui/base_ui_controller.h"
#include "framework/ui/mask_text.h"
#include "screens/achievement_display.h"
#include "screens/coin_count_up.h"
#include "songs/achievement.h"
#include "songs/achievement_controller.h"
#include "songs/game_preferences.h"

namespace game {

void UIAchievement::Initialize() {
  KivBaseUI::Initialize();
  for (const auto& achievement : AchievementController::Achievements) {
    engine::GameObject* copy = ContentScroller ? AchievementDisplayTemplate.Copy(ContentScroller) : nullptr;
    auto* display = copy ? copy->GetComponent<AchievementDisplay>() : nullptr;
    // Skipping a failed copy here keeps null out of _displays, so ShowOther can call each entry
    // without a check.
    if (!display) continue;
    copy->name = "Achievement " + std::string(AchievesName(static_cast<Achieves>(achievement->ID)));
    display->Initialize(achievement.get());
    _displays.push_back(display);
  }
  if (BackButton) BackButton->onClick.AddListener([this] { OnBackButtonClick(); });
  KivEventManager::StartListening(KivEventID::CoinPlayer, this, &UIAchievement::OnCoinPlayerChanged);
}

void UIAchievement::ShowOther() {
  // A count-up still running would go on writing its own numbers over the balance set below.
  _tweenCoinText.Kill(false);
  const int coins = GamePreferences::CoinPlayer ? GamePreferences::CoinPlayer->GetValue() : 0;
  if (CoinText) CoinText->UpdateText(std::to_string(coins));
  for (auto* display : _displays) display->UpdateRender();
}

void UIAchievement::OnBackButtonClick() {
  if (!CanClick()) return;
  AudioUXController::PlaySound(AudioUXController::Click);
  KivBaseUIController::PopScreen();
}

void UIAchievement::OnCoinPlayerChanged(const Payload&) { CountCoinsUp(CoinText, _tweenCoinText, this); }

}  // namespace game
