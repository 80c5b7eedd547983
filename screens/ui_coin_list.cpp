/*
 * Keeps a coin label in step with the stored balance: showing the page writes the number outright,
 * while a later coin event hands the label and this page's tween to CountCoinsUp. UIReward runs
 * this Initialize before building its entries.
 */
#include "screens/ui_coin_list.h"

#include <string>

#include "engine/ui/button.h"
#include "flow/audio_ux_controller.h"
#include "framework/core/event_id.h"
#include "framework/ui/base_ui_controller.h"
#include "framework/ui/mask_text.h"
#include "screens/coin_count_up.h"
#include "songs/game_preferences.h"

namespace game {

void UICoinList::Initialize() {
  KivBaseUI::Initialize();
  if (BackButton) BackButton->onClick.AddListener([this] { OnBackButtonClick(); });
  KivEventManager::StartListening(KivEventID::CoinPlayer, this, &UICoinList::OnCoinPlayerChanged);
}

void UICoinList::ShowOther() {
  // A count still running would write its own value over the text set below.
  _tweenCoinText.Kill(false);
  const int coins = GamePreferences::CoinPlayer ? GamePreferences::CoinPlayer->GetValue() : 0;
  if (CoinText) CoinText->UpdateText(std::to_string(coins));
}

void UICoinList::OnBackButtonClick() {
  if (!CanClick()) return;
  AudioUXController::PlaySound(AudioUXController::Click);
  KivBaseUIController::PopScreen();
}

void UICoinList::OnCoinPlayerChanged(const Payload&) { CountCoinsUp(CoinText, _tweenCoinText, this); }

}  // namespace game
