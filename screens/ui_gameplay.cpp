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
}

void UIGameplay::ShowOther() {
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
  KivEventManager::EmitEvent(KivEventID::Gameplay_BackToHome);
  KivEventManager::EmitEvent(KivEventID::UI_BackgroundActive, Payload(true));
  SceneLoaderController::UnloadGameplayScene([] { KivBaseUIController::PopScreen(); });
}

}  // namespace game
