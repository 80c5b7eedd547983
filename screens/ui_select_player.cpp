/*
 * Drives character selection around two IDs: the stored PlayerRenderID, which is the character in
 * use, and _currentRenderID, the one being previewed. A tile click arrives as a
 * SelectPlayer_PickerClick event and changes just the preview and the buttons; Buy and Select then
 * act on the previewed ID and write the stored one. Coin events feed the balance label, which
 * counts to a new amount or pulses on a shortage.
 */
#include "screens/ui_select_player.h"

#include <string>

#include "engine/core/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/text_label.h"
#include "flow/audio_ux_controller.h"
#include "framework/core/event_id.h"
#include "framework/tween/tween_ui_scale.h"
#include "framework/ui/base_ui_controller.h"
#include "framework/ui/mask_text.h"
#include "screens/coin_count_up.h"
#include "screens/select_picker.h"
#include "songs/achievement_controller.h"
#include "songs/game_preferences.h"

namespace game {

namespace {

int Coins() { return GamePreferences::CoinPlayer ? GamePreferences::CoinPlayer->GetValue() : 0; }
int StoredRenderID() { return GamePreferences::PlayerRenderID ? GamePreferences::PlayerRenderID->GetValue() : 0; }

// A button that cannot be pressed looks faded, so the player sees why nothing happens.
void SetInteractable(engine::Button* button, bool on) {
  if (!button) return;
  button->interactable = on;
  // Fading needs a CanvasGroup on the button; without one only the interactable flag changes.
  if (auto* group = button->GetComponent<engine::CanvasGroup>()) group->alpha = on ? 1.0f : 0.45f;
}

void SetText(engine::TextLabel* label, const std::string& text) {
  if (label) label->text = text;
}

}  // namespace

void UISelectPlayer::Initialize() {
  KivBaseUI::Initialize();
  if (CoinButtonText) CoinButtonText->UpdateText(std::to_string(Coins()));
  // Entries of Pickers are used without a null check here and in the other loops, so the list must
  // hold valid tiles only.
  for (SelectPicker* picker : Pickers) {
    picker->Initialize();
    picker->UpdateRender();
    picker->UpdateAnimator(StoredRenderID());
  }
  if (SelectPicker* inUse = Picker(StoredRenderID())) SetText(NameText, inUse->CharacterName);
  // Disables both buttons until a tile is picked, so the initial _currentRenderID of 0, which may
  // differ from the stored ID, is not bought or selected.
  ShowInUse();
  if (BackButton) BackButton->onClick.AddListener([this] { OnBackButtonClick(); });
  if (BuyButton) BuyButton->onClick.AddListener([this] { OnBuyButtonClick(); });
  if (SelectButton) SelectButton->onClick.AddListener([this] { OnSelectButtonClick(); });
  using E = KivEventManager;
  E::StartListening(KivEventID::CoinPlayer, this, &UISelectPlayer::OnCoinPlayerChanged);
  E::StartListening(KivEventID::CoinPlayerNotEnough, this, &UISelectPlayer::OnCoinPlayerNotEnough);
  E::StartListening(KivEventID::SelectPlayer_PickerClick, this, &UISelectPlayer::OnPickerClick);
  if (Stage) Stage->SetActive(false);
}

void UISelectPlayer::ShowOther() {
  // Ends a count left from an earlier showing, which would otherwise write over the current
  // balance.
  _tweenCoinButtonText.Kill(false);
  if (CoinButtonText) CoinButtonText->UpdateText(std::to_string(Coins()));
  if (Stage) Stage->SetActive(true);
}

void UISelectPlayer::HideOther() {
  if (Stage) Stage->SetActive(false);
}

// Returns null for an ID that has no tile; callers test for that before using the result.
SelectPicker* UISelectPlayer::Picker(int renderID) const {
  for (SelectPicker* picker : Pickers)
    if (picker->id() == renderID) return picker;
  return nullptr;
}

void UISelectPlayer::ShowInUse() {
  SetText(SelectText, "SELECTED");
  SetText(CoinText, "PURCHASED");
  SetInteractable(SelectButton, false);
  SetInteractable(BuyButton, false);
}

void UISelectPlayer::UpdatePickers() {
  for (SelectPicker* picker : Pickers) picker->UpdateRender();
}

void UISelectPlayer::OnPickerClick(const Payload& payload) {
  // A payload without an int falls back to -1. An ID with no tile returns before the sound and
  // before any state changes.
  const int id = PayloadAs<int>(payload, -1);
  SelectPicker* picked = Picker(id);
  if (!picked) return;
  AudioUXController::PlaySound(AudioUXController::Click);
  for (SelectPicker* picker : Pickers) {
    picker->UpdateRender();
    if (picker != picked) picker->UpdateAnimator(id);
  }
  if (id == StoredRenderID()) {
    ShowInUse();
  } else {
    SetText(SelectText, "SELECT");
    const bool owned = picked->owned();
    SetText(CoinText, owned ? "PURCHASED" : std::to_string(picked->CoinUnlock) + "  <size=17><sprite=0></size>");
    // For a character not in use exactly one button is enabled: Select when it is owned, Buy when
    // it is not.
    SetInteractable(SelectButton, owned);
    SetInteractable(BuyButton, !owned);
  }
  picked->UpdateAnimator(id);
  SetText(NameText, picked->CharacterName);
  _currentRenderID = id;
}

bool UISelectPlayer::Purchase(SelectPicker& picker) {
  // All the preferences needed are checked before the first write, so a missing one cannot leave a
  // purchase half done.
  if (!GamePreferences::CoinPlayer || !GamePreferences::PlayerRenderID || !picker.RenderIDUnlocked) return false;
  // Read before the unlock is written; asked afterwards, the character would already count as
  // owned and its price would not be taken.
  const bool owned = picker.owned();
  // A balance equal to the price is enough: 500 coins buy a 500-coin character, while 499 emit the
  // shortage event and leave everything unchanged.
  if (!owned && Coins() < picker.CoinUnlock) {
    KivEventManager::EmitEvent(KivEventID::CoinPlayerNotEnough);
    return false;
  }
  picker.RenderIDUnlocked->SetValue(true);
  GamePreferences::PlayerRenderID->SetValue(picker.id());
  if (!owned) GamePreferences::TrySpendCoins(picker.CoinUnlock);
  return true;
}

void UISelectPlayer::OnBuyButtonClick() {
  if (!CanClick()) return;
  SelectPicker* picker = Picker(_currentRenderID);
  if (!picker) return;
  // Remembered from before Purchase, which makes the character owned, so that the achievement
  // counts new purchases only.
  const bool owned = picker->owned();
  if (!Purchase(*picker)) return;
  AudioUXController::PlaySound(AudioUXController::Claim);
  UpdatePickers();
  ShowInUse();
  if (!owned) AchievementController::UpdateAchievementUnlockCharacter(1);
}

void UISelectPlayer::OnSelectButtonClick() {
  if (!CanClick()) return;
  SelectPicker* picker = Picker(_currentRenderID);
  if (!picker || !picker->owned() || !GamePreferences::PlayerRenderID) return;
  AudioUXController::PlaySound(AudioUXController::Click);
  GamePreferences::PlayerRenderID->SetValue(_currentRenderID);
  UpdatePickers();
  // Only the select side needs updating: for an owned character OnPickerClick has already disabled
  // Buy and written "PURCHASED".
  SetText(SelectText, "SELECTED");
  SetInteractable(SelectButton, false);
}

void UISelectPlayer::OnCoinPlayerChanged(const Payload&) { CountCoinsUp(CoinButtonText, _tweenCoinButtonText, this); }

void UISelectPlayer::OnCoinPlayerNotEnough(const Payload&) {
  // The listener stays registered while the screen is hidden, so a shortage reported then is
  // ignored.
  if (!CoinButtonEffect || !IsShow) return;
  // Stopped first so that another shortage during the pulse starts it over.
  CoinButtonEffect->Stop(true);
  CoinButtonEffect->PlayForward();
}

void UISelectPlayer::OnBackButtonClick() {
  if (!CanClick()) return;
  AudioUXController::PlaySound(AudioUXController::Click);
  KivBaseUIController::PopScreen();
}

}  // namespace game
