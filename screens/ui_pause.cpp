/*
 * Turns the pause panel's three buttons into navigation and run events. Each handler first asks
 * CanClick and then pops the panel; Resume after that only emits an event, while Restart and Home
 * take the run down.
 */
#include "screens/ui_pause.h"

#include "engine/ui/button.h"
#include "flow/scene_loader_controller.h"
#include "framework/core/event_id.h"
#include "framework/core/event_manager.h"
#include "framework/ui/base_ui_controller.h"
#include "screens/ui_gameplay.h"
#include "screens/ui_loading.h"

namespace game {

void UIPause::Initialize() {
  KivBaseUI::Initialize();
  if (ResumeButton) ResumeButton->onClick.AddListener([this] { OnResumeButtonClick(); });
  if (RestartButton) RestartButton->onClick.AddListener([this] { OnRestartButtonClick(); });
  if (HomeButton) HomeButton->onClick.AddListener([this] { OnHomeButtonClick(); });
}

void UIPause::OnResumeButtonClick() {
  if (!CanClick()) return;
  KivBaseUIController::PopScreen(false);
  KivEventManager::EmitEvent(KivEventID::Gameplay_Resume);
}

void UIPause::OnRestartButtonClick() {
  if (!CanClick()) return;
  KivBaseUIController::PopScreen(false);
  // Leaving stops the run and clears its status, so the song starts again from its first tile.
  KivEventManager::EmitEvent(KivEventID::Gameplay_BackToHome);
  KivEventManager::EmitEvent(KivEventID::UI_BackgroundActive, Payload(true));
  // The first pop closed this panel; this one removes the gameplay display that was under it.
  // UILoading is pushed only from the unload's callback, so the new load does not begin while the
  // old scene is still being unloaded.
  KivBaseUIController::PopScreen(false);
  SceneLoaderController::UnloadGameplayScene([] { KivBaseUIController::PushScreen<UILoading>(); });
}

void UIPause::OnHomeButtonClick() {
  if (!CanClick()) return;
  KivBaseUIController::PopScreen(false);
  UIGameplay::LeaveRun();
}

}  // namespace game
