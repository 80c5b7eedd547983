/*
 * Keeps the bar current through events: Initialize wires the buttons and subscribes the handlers,
 * after which changes to coins, map type, preview state and achievements arrive through
 * KivEventManager. Show refreshes the title and the achievement notice itself, without waiting for
 * an event. The buttons that lead to other screens go through Open, which asks the home controller
 * for permission before pushing. The map handler relies on _currentMap, first set in Initialize,
 * to know which backdrop to fade out.
 */
#include "screens/home_top.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/ui/button.h"
#include "engine/ui/text_label.h"
#include "flow/audio_ux_controller.h"
#include "framework/core/event_id.h"
#include "framework/tween/tween_ui_alpha.h"
#include "framework/tween/tween_ui_rotation.h"
#include "framework/tween/tween_ui_scale.h"
#include "framework/tween/value_tween_action.h"
#include "framework/ui/mask_text.h"
#include "framework/util/func_string.h"
#include "songs/achievement_controller.h"
#include "songs/game_preferences.h"
#include "songs/song_controller.h"
#include "screens/coin_count_up.h"
#include "screens/ui_achievement.h"
#include "screens/ui_reward.h"
#include "screens/ui_select_player.h"
#include "screens/ui_setting.h"
#include "framework/ui/base_ui_controller.h"

namespace game {

namespace {
// Reads as 0 while the coin preference doesn't exist.
int Coins() { return GamePreferences::CoinPlayer ? GamePreferences::CoinPlayer->GetValue() : 0; }

void Listen(engine::Button* button, HomeTop* self, void (HomeTop::*handler)()) {
  if (button) button->onClick.AddListener([self, handler] { (self->*handler)(); });
}

// Leaves the title stopped: a caller that wants it running calls Play afterwards, as Show and
// OnPreviewSongStart do and the loading text does not.
void SetTitle(KivMaskText* title, const std::string& text) {
  if (!title) return;
  title->Stop();
  title->UpdateText(text);
}
}  // namespace

// Call once: a second call would add another click listener to each button.
void HomeTop::Initialize() {
  Listen(CoinButton, this, &HomeTop::OnCoinButtonClick);
  Listen(SettingButton, this, &HomeTop::OnSettingButtonClick);
  Listen(RewardButton, this, &HomeTop::OnRewardButtonClick);
  Listen(AchievementButton, this, &HomeTop::OnAchievementButtonClick);
  Listen(SelectButton, this, &HomeTop::OnSelectButtonClick);
  if (CoinButtonText) CoinButtonText->UpdateText(std::to_string(Coins()));
  if (DotObject) DotObject->SetActive(false);
  if (Notice) Notice->text = "0";
  // Must name the one backdrop left active below, since OnMapTypeChanged compares against it and
  // fades it out.
  _currentMap = TweenUIMap1;
  if (TweenUIMap1) TweenUIMap1->gameObject()->SetActive(true);
  if (TweenUIMap2) TweenUIMap2->gameObject()->SetActive(false);
  if (TweenUIMap3) TweenUIMap3->gameObject()->SetActive(false);
  using E = KivEventManager;
  E::StartListening(KivEventID::CoinPlayer, this, &HomeTop::OnCoinPlayerChanged);
  E::StartListening(KivEventID::CoinPlayerNotEnough, this, &HomeTop::OnCoinPlayerNotEnough);
  E::StartListening(KivEventID::MapType, this, &HomeTop::OnMapTypeChanged);
  E::StartListening(KivEventID::Audio_PreviewSongStart, this, &HomeTop::OnPreviewSongStart);
  E::StartListening(KivEventID::Audio_PreviewSongLoading, this, &HomeTop::OnPreviewSongLoading);
  E::StartListening(KivEventID::Audio_PreviewSongStop, this, &HomeTop::OnPreviewSongStop);
  E::StartListening(KivEventID::Achievement_Update, this, &HomeTop::OnAchievementUpdate);
}

void HomeTop::Show() {
  SetTitle(SongInfo, SongController::GetNameSong());
  if (SongInfo) SongInfo->Play();
  OnAchievementUpdate({});
}

void HomeTop::Hide() {
  if (!MovingLine) return;
  MovingLine->Stop(false);
  MovingLine->FromValue = glm::vec3(0);
}

// Not a pure test: an accepted click also plays the click sound, so call it once per click.
// Without a home controller the click is refused silently.
bool HomeTop::CanClick() {
  UIHome* home = Controller();
  if (!home || !home->CanClick()) return false;
  AudioUXController::PlaySound(AudioUXController::Click);
  return true;
}

// CanClick comes first, so a refused click neither pushes a screen nor logs; the warning means the
// click was accepted but PushScreen returned nothing.
template <class Screen>
void HomeTop::Open(const char* name) {
  if (CanClick() && !KivBaseUIController::PushScreen<Screen>())
    engine::Log::Warning(std::string("HomeTop: no ") + name + " screen in this scene");
}

// Opens no screen; the call is made for its click sound.
void HomeTop::OnCoinButtonClick() { CanClick(); }
void HomeTop::OnSettingButtonClick() { Open<UISetting>("UISetting"); }
void HomeTop::OnRewardButtonClick() { Open<UIReward>("UIReward"); }
void HomeTop::OnAchievementButtonClick() { Open<UIAchievement>("UIAchievement"); }
void HomeTop::OnSelectButtonClick() { Open<UISelectPlayer>("UISelectPlayer"); }

void HomeTop::OnCoinPlayerChanged(const Payload&) { CountCoinsUp(CoinButtonText, _tweenCoinButtonText, this); }

void HomeTop::OnCoinPlayerNotEnough(const Payload&) {
  if (!CoinButtonEffect) return;
  // Stopped before playing, so a second refusal during the pulse starts it afresh.
  CoinButtonEffect->Stop(true);
  CoinButtonEffect->PlayForward();
}

// Map types count from 1 while the array counts from 0: type 2 picks maps[1], TweenUIMap2. Types
// such as 0 or 4 are ignored and the current backdrop stays.
void HomeTop::OnMapTypeChanged(const Payload& payload) {
  KivTweenUIAlpha* maps[] = {TweenUIMap1, TweenUIMap2, TweenUIMap3};
  const int type = PayloadAs<int>(payload, 0);
  if (type < 1 || type > 3) return;
  KivTweenUIAlpha* selected = maps[type - 1];
  // The map already in view is skipped; otherwise the same tween would be told to play in reverse
  // and then forward.
  if (!selected || selected == _currentMap) return;
  if (_currentMap) _currentMap->PlayReverse();
  selected->PlayForward();
  _currentMap = selected;
}

void HomeTop::OnPreviewSongStart(const Payload&) {
  SetTitle(SongInfo, SongController::GetNameSong());
  if (SongInfo) SongInfo->Play();
  SetDiscStatus(true);
}

void HomeTop::OnPreviewSongLoading(const Payload&) { SetTitle(SongInfo, "LOADING..."); }

void HomeTop::OnPreviewSongStop(const Payload&) { SetDiscStatus(false); }

// Start stops any earlier spin and sets both ends again, so each preview turns from 0 to -90
// degrees about z. Stop hides the object instead of turning it back.
void HomeTop::SetDiscStatus(bool playSong) {
  if (!MovingLine) return;
  MovingLine->Stop(false);
  if (!playSong) {
    MovingLine->gameObject()->SetActive(false);
    return;
  }
  MovingLine->FromValue = glm::vec3(0);
  MovingLine->ToValue = glm::vec3(0, 0, -90);
  MovingLine->gameObject()->SetActive(true);
  MovingLine->PlayForward();
}

// The count is read afresh and the payload ignored, which is why Show can call this with an empty
// one. At 0 the dot is hidden and the notice text is left alone.
void HomeTop::OnAchievementUpdate(const Payload&) {
  const int n = AchievementController::CountAchievementComplete();
  if (DotObject) DotObject->SetActive(n > 0);
  if (n > 0 && Notice) Notice->text = std::to_string(n);
}

}  // namespace game
