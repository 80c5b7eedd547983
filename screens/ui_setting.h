#pragma once
// UISetting: the settings screen — the sound, music, vibration and reduced-motion switches, and
// back.
#include "framework/prefs/prefs.h"
#include "framework/ui/base_ui.h"

namespace engine {
class Button;
}

namespace game {

class SettingButtonBase;

class UISetting : public KivBaseUI {
 public:
  engine::Button* ButtonBack = nullptr;
  SettingButtonBase* ButtonSound = nullptr;
  SettingButtonBase* ButtonMusic = nullptr;
  SettingButtonBase* ButtonVibration = nullptr;
  // Calmer looks for players who want them: no camera kick, fewer particles, still text.
  SettingButtonBase* ButtonReducedMotion = nullptr;
  // Opens the timing calibration.
  engine::Button* ButtonCalibrate = nullptr;

  void Initialize() override;
  // The switches show the stored values each time the screen opens.
  void ShowOther() override;
  void OnButtonBackClick();
  // The back key (Escape, a controller's B) closes it.
  UISetting() { CanBackWhenShowing = true; }
  void OnButtonSoundClick(bool value);
  void OnButtonMusicClick(bool value);
  void OnButtonVibrationClick(bool value);
  void OnButtonReducedMotionClick(bool value);
  void OnButtonCalibrateClick();

 private:
  // Stores the switch's value (the preference's event does the rest) and slides it; a click the
  // gate refuses puts the switch back and stores nothing.
  void Switch(SettingButtonBase* button, KivBoolPref* pref, bool value);
  void Refresh();
};

}  // namespace game
