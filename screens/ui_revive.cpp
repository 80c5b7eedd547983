/*
 * Runs the offer after a miss as two chained tweens: the star fill's finish callback starts the
 * countdown, and the countdown's finish opens the end-game screen. Both button handlers kill the
 * tweens before they navigate, so a choice by the player and the timeout cannot both change the
 * screen. Reviving goes through a scene unload and the loading screen, while ending swaps straight
 * to UIEndgame.
 */
#include "screens/ui_revive.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/tween/tweens.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text_label.h"
#include "flow/scene_loader_controller.h"
#include "framework/core/event_id.h"
#include "framework/core/event_manager.h"
#include "framework/tween/value_tween_action.h"
#include "framework/ui/base_ui_controller.h"
#include "run/gameplay_status.h"
#include "screens/ui_endgame.h"
#include "screens/ui_loading.h"

namespace game {

void UIRevive::Initialize() {
  KivBaseUI::Initialize();
  if (ReviveButton) ReviveButton->onClick.AddListener([this] { OnReviveButtonClick(); });
  if (EndButton) EndButton->onClick.AddListener([this] { OnEndButtonClick(); });
}

void UIRevive::ShowOther() {
  SetupShowing();
  SetupStars([this] { SetupTimer(); });
}

void UIRevive::SetupShowing() {
  if (ReviveDirect) ReviveDirect->SetActive(true);
  // The end button starts hidden and SetupTimer reveals it past the halfway point. The flag is
  // reset together with it; left true from an earlier showing, it would keep the button hidden.
  if (EndButton) EndButton->gameObject()->SetActive(false);
  showButtonEnd = false;
  if (RankFill) RankFill->SetFillAmount(0);
  if (TimerFill) TimerFill->SetFillAmount(1);
  // Matches the first number the countdown writes with the default wait, floor(5.5) = 5.
  if (TimerText) TimerText->text = "5";
}

void UIRevive::SetupStars(std::function<void()> onFinish) {
  for (auto* star : BrightStars)
    if (star) star->SetActive(false);
  // Cleared along with the stars, or LightStars would take them as already lit on the next
  // showing.
  brightStarActive = {};
  if (RankFill) RankFill->SetFillAmount(0);
  const float target = GameplayStatus::CurrentRank / 3;
  _tweenStars.Kill();
  _tweenStars = KivValueTweenAction::AddValueTweenAction(
                    0, target, 0.5f, {},
                    [this](float fill) {
                      if (RankFill) RankFill->SetFillAmount(fill);
                      LightStars(fill);
                    },
                    // Leaving the screen kills the fill, so a countdown never starts behind it.
                    std::move(onFinish))
                    .SetLink(this);
}

void UIRevive::LightStars(float fill) {
  for (size_t i = 0; i < BrightStars.size(); ++i) {
    // Called for every step of the fill, so the flag makes each star light and shake once per
    // showing. A fill of 0.5 passes 0.3 but not 0.633, so just the first star lights.
    if (fill < kStarFills[i] || brightStarActive[i]) continue;
    brightStarActive[i] = true;
    if (!BrightStars[i]) continue;
    BrightStars[i]->SetActive(true);
    engine::Tweens::ShakeScale(BrightStars[i]->transform(), 0.1f, 0.15f, 10, 90, true);
  }
}

void UIRevive::SetupTimer() {
  // The extra half second lets the starting number be seen, as the text is rounded down. With a
  // wait of 5 the total is 5.5: at an even pace "5" stays for half a second, then 4, 3, 2, 1 and 0
  // get a second each.
  const float total = TimeWaitingRevive + 0.5f;
  tweenTimer.Kill();
  tweenTimer = KivValueTweenAction::AddValueTweenAction(
                   0, 1, total, {},
                   [this, total](float value) {
                     const float v = std::clamp(value, 0.0f, 1.0f);
                     if (TimerFill) TimerFill->SetFillAmount(1 - v);
                     if (TimerText) TimerText->text = std::to_string(static_cast<int>(std::floor(total * (1 - v))));
                     // With the default wait this is reached after about 2.75 seconds at an even
                     // pace. The flag limits the activation to the first step past the middle.
                     if (v > 0.5f && !showButtonEnd) {
                       showButtonEnd = true;
                       if (EndButton) EndButton->gameObject()->SetActive(true);
                     }
                   },
                   [] {
                     KivBaseUIController::PopScreen(false);
                     KivBaseUIController::PushScreen<UIEndgame>();
                   })
                   .SetLink(this);
}

void UIRevive::HideOther() { StopTweens(); }

void UIRevive::StopTweens() {
  tweenTimer.Kill();
  _tweenStars.Kill();
}

void UIRevive::OnReviveButtonClick() {
  if (!CanClick()) return;
  // Stopped before the unload, which finishes later through a callback: a countdown running out in
  // between would open UIEndgame on top of the revive.
  StopTweens();
  KivEventManager::EmitEvent(KivEventID::UI_BackgroundActive, Payload(true));
  KivBaseUIController::PopScreen(false);
  // Unlike UIPause's restart, no Gameplay_BackToHome is emitted here, because that event clears
  // the run's status and the revived run has to continue from it.
  SceneLoaderController::UnloadGameplayScene([] { KivBaseUIController::PushScreen<UILoading>(); });
}

void UIRevive::OnEndButtonClick() {
  if (!CanClick()) return;
  StopTweens();
  KivBaseUIController::PopScreen(false);
  KivBaseUIController::PushScreen<UIEndgame>();
}

}  // namespace game
