/*
 * Turns the run's events into what the player sees while playing, and leads on to the revive, end,
 * pause or home screens. Two countdowns share the Timer label: the one before the start and the
 * one after a pause. _resumeCounting records that the second one is using it, so that ending or
 * interrupting it doesn't hide the first one's number. The back button asks the run to pause and
 * leaves the run if no pause event answers.
 */
#include "screens/ui_gameplay.h"

#include <cmath>
#include <string>

#include "engine/core/game_object.h"
#include "engine/render/particle_system.h"
#include "engine/ui/button.h"
#include "engine/ui/text_label.h"
#include "flow/scene_loader_controller.h"
#include "framework/ui/base_ui_controller.h"
#include "run/gameplay_status.h"
#include "screens/ui_endgame.h"
#include "screens/ui_pause.h"
#include "screens/ui_revive.h"

namespace game {

void UIGameplay::Initialize() {
  KivBaseUI::Initialize();
  if (BackButton) BackButton->onClick.AddListener([this] { OnBackButtonClick(); });
  KivEventManager::StartListening(KivEventID::Gameplay_StartGameplayUI, this, &UIGameplay::OnStartGameplay);
  KivEventManager::StartListening(KivEventID::Gameplay_TimerGameplayUI, this, &UIGameplay::OnTimerGameplay);
  KivEventManager::StartListening(KivEventID::Gameplay_UpdateScoreUI, this, &UIGameplay::OnUpdateScore);
  KivEventManager::StartListening(KivEventID::Gameplay_ReviveUI, this, &UIGameplay::OnRevive);
  KivEventManager::StartListening(KivEventID::Gameplay_FinishUI, this, &UIGameplay::OnEnd);
  KivEventManager::StartListening(KivEventID::Gameplay_PauseUI, this, &UIGameplay::OnPause);
  KivEventManager::StartListening(KivEventID::Gameplay_ResumeTimerUI, this, &UIGameplay::OnResumeTimer);
}

void UIGameplay::ShowOther() {
  // A flag left from an earlier run would let a pause hide the new start countdown.
  _resumeCounting = false;
  if (ScoreText) ScoreText->text = std::to_string(GameplayStatus::CurrentScore);
  if (Timer) {
    Timer->gameObject()->SetActive(true);
    Timer->text = "3";
  }
  if (HidePanel) HidePanel->PlayForward();
  if (TweenUIHand) TweenUIHand->PlayForward();
  if (ArrowParticles) ArrowParticles->Play(true);
}

void UIGameplay::OnTimerGameplay(const Payload& payload) {
  const float v = PayloadAs<float>(payload);
  if (!Timer) return;
  // Halves go to the even neighbour, as the countdown's numbers are rounded everywhere.
  Timer->text = std::to_string(static_cast<int>(std::nearbyint(v)));
  // A negative value means the countdown is over. The sign is tested on v itself because -0.3
  // rounds to 0 and would otherwise leave a "0" on screen.
  if (v < 0) Timer->gameObject()->SetActive(false);
}

void UIGameplay::OnStartGameplay(const Payload&) {
  if (TweenUIHand) TweenUIHand->Stop(false);
  if (HidePanel) HidePanel->PlayReverse();
  if (ArrowParticles) ArrowParticles->Stop(true);
}

void UIGameplay::OnUpdateScore(const Payload& payload) {
  if (ScoreText) ScoreText->text = std::to_string(PayloadAs<int>(payload));
}

void UIGameplay::OnRevive(const Payload&) {
  KivBaseUIController::PopScreen(false);
  KivBaseUIController::PushScreen<UIRevive>();
}

void UIGameplay::OnEnd(const Payload&) {
  KivBaseUIController::PopScreen(false);
  KivBaseUIController::PushScreen<UIEndgame>();
}

void UIGameplay::OnBackButtonClick() {
  // The click gate keeps a double tap from unloading twice.
  if (!CanClick()) return;
  // The run answers at once with "Gameplay_PauseUI" when it can pause.
  _pauseShown = false;
  KivEventManager::EmitEvent(KivEventID::Gameplay_Pause);
  // OnPause sets the flag during the emit above, so this test relies on the events being handled
  // before EmitEvent returns.
  if (!_pauseShown) LeaveRun();
}

void UIGameplay::OnPause(const Payload&) {
  _pauseShown = true;
  if (_resumeCounting && Timer) Timer->gameObject()->SetActive(false);
  // Cleared only after the test above, which needs to know whether the resume countdown was using
  // the label.
  _resumeCounting = false;
  // A repeated pause event must not stack a second pause screen.
  if (!KivBaseUIController::IsScreenInTopStack<UIPause>()) KivBaseUIController::PushScreen<UIPause>();
}

void UIGameplay::OnResumeTimer(const Payload& payload) {
  const float v = PayloadAs<float>(payload);
  if (!Timer) return;
  if (v < 0) {
    // The start countdown may be showing in the same label: only this countdown's number goes.
    if (_resumeCounting) Timer->gameObject()->SetActive(false);
    _resumeCounting = false;
    return;
  }
  // Marks the label as this countdown's, which allows the negative value at its end, or a new
  // pause, to hide it.
  _resumeCounting = true;
  // The end of the start countdown may have hidden the label, so it has to be shown again.
  Timer->gameObject()->SetActive(true);
  // 3, 2, 1: each number for the second that ends with it.
  Timer->text = std::to_string(static_cast<int>(std::ceil(v)));
}

void UIGameplay::LeaveRun() {
  KivEventManager::EmitEvent(KivEventID::Gameplay_BackToHome);
  KivEventManager::EmitEvent(KivEventID::UI_BackgroundActive, Payload(true));
  // The screen is popped from the unload's callback, so it stays up until the loader calls back.
  SceneLoaderController::UnloadGameplayScene([] { KivBaseUIController::PopScreen(); });
}

}  // namespace game
