#include "screens/rate_dialog.h"

#include "engine/core/game_object.h"
#include "engine/ui/button.h"
#include "framework/tween/tween_ui_control.h"
#include "services/pellar_bridge.h"
#include "songs/game_preferences.h"

namespace game {

void RateDialog::Awake() {
  if (RateButton) RateButton->onClick.AddListener([this] { OnRateButtonClick(); });
  if (LaterButton) LaterButton->onClick.AddListener([this] { OnLaterButtonClick(); });
}

void RateDialog::Show() {
  _open = true;
  if (TweenShow)
    TweenShow->PlayForward();
  else
    gameObject()->SetActive(true);
}

void RateDialog::Close() {
  _open = false;
  if (TweenShow)
    TweenShow->PlayReverse();
  else
    gameObject()->SetActive(false);
}

bool RateDialog::IsShown() const { return _open; }

// A second tap while the dialog fades out finds it closed already, and does nothing.
void RateDialog::OnRateButtonClick() {
  if (!_open) return;
  if (PellarBridge* bridge = PellarBridge::instance.Get()) bridge->RateGame();
  GamePreferences::RatedGame->SetValue(true);  // asked and answered: never again
  Close();
}

void RateDialog::OnLaterButtonClick() {
  if (_open) Close();
}

}  // namespace game
