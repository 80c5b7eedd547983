/*
 * Ties four toggles to their stored preferences. Refresh copies the stored values into the buttons
 * at initialization and on each showing; in the other direction a toggle change passes through its
 * own handler into Switch, which stores the value, plays the click and redraws the button.
 */
#include "screens/ui_setting.h"

#include "engine/ui/button.h"
#include "engine/ui/toggle.h"
#include "flow/audio_bgm_controller.h"
#include "flow/audio_ux_controller.h"
#include "framework/prefs/prefs.h"
#include "framework/ui/base_ui_controller.h"
#include "screens/setting_button_base.h"
#include "screens/ui_calibration.h"
#include "songs/game_preferences.h"

namespace game {

namespace {
// The fallback covers a preference that does not exist: sound, music and vibration then show as
// on, while reduced motion passes false and shows as off.
bool Stored(const std::unique_ptr<KivBoolPref>& pref, bool missing = true) { return pref ? pref->GetValue() : missing; }

// Lets one helper serve all four toggles by taking the handler as a member pointer. The listener
// keeps self as a bare pointer, so the screen has to outlive it.
void Wire(SettingButtonBase* button, UISetting* self, void (UISetting::*handler)(bool)) {
  if (button && button->Toggle) button->Toggle->onValueChanged.AddListener([self, handler](bool v) { (self->*handler)(v); });
}
}  // namespace

void UISetting::Initialize() {
  KivBaseUI::Initialize();
  // Runs before the toggles are wired, so setting their first values cannot reach the handlers as
  // if the player had changed them.
  Refresh();
  if (ButtonBack) ButtonBack->onClick.AddListener([this] { OnButtonBackClick(); });
  if (ButtonCalibrate) ButtonCalibrate->onClick.AddListener([this] { OnButtonCalibrateClick(); });
  Wire(ButtonSound, this, &UISetting::OnButtonSoundClick);
  Wire(ButtonMusic, this, &UISetting::OnButtonMusicClick);
  Wire(ButtonVibration, this, &UISetting::OnButtonVibrationClick);
  Wire(ButtonReducedMotion, this, &UISetting::OnButtonReducedMotionClick);
}

void UISetting::ShowOther() { Refresh(); }

void UISetting::Refresh() {
  if (ButtonSound) ButtonSound->Initialize(Stored(AudioUXController::UxSoundValue));
  if (ButtonMusic) ButtonMusic->Initialize(Stored(AudioBGMController::BgSoundValue));
  if (ButtonVibration) ButtonVibration->Initialize(Stored(AudioUXController::VibrationValue));
  if (ButtonReducedMotion) ButtonReducedMotion->Initialize(Stored(GamePreferences::ReducedMotion, false));
}

void UISetting::OnButtonCalibrateClick() {
  if (!CanClick()) return;
  AudioUXController::PlaySound(AudioUXController::Click);
  KivBaseUIController::PushScreen<UICalibration>();
}

void UISetting::OnButtonBackClick() {
  if (!CanClick()) return;
  AudioUXController::PlaySound(AudioUXController::Click);
  KivBaseUIController::PopScreen();
}

void UISetting::OnButtonSoundClick(bool value) { Switch(ButtonSound, AudioUXController::UxSoundValue.get(), value); }
void UISetting::OnButtonMusicClick(bool value) { Switch(ButtonMusic, AudioBGMController::BgSoundValue.get(), value); }
void UISetting::OnButtonVibrationClick(bool value) {
  Switch(ButtonVibration, AudioUXController::VibrationValue.get(), value);
}

void UISetting::OnButtonReducedMotionClick(bool value) {
  Switch(ButtonReducedMotion, GamePreferences::ReducedMotion.get(), value);
}

void UISetting::Switch(SettingButtonBase* button, KivBoolPref* pref, bool value) {
  if (!button) return;
  if (!CanClick()) {
    // The toggle has already flipped when this runs, so a refused change is undone: switched from
    // on to off, value is false and the toggle goes back to true. A notifying setter would call
    // the handler again for the player's refused click.
    if (button->Toggle) button->Toggle->SetIsOnWithoutNotify(!value);
    return;
  }
  // Stored before the click is played, so for the sound switch the new setting is already in place
  // when PlaySound runs. Without a preference the button still redraws, but nothing is kept.
  if (pref) pref->SetValue(value);
  AudioUXController::PlaySound(AudioUXController::Click);
  button->UpdateRender(value);
}

}  // namespace game
