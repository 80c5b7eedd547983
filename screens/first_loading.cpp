/*
 * Runs the start-up sequence on the DeferredActionController: settle on a song with an available
 * demo, start loading it, pause for delayLoad and load the main scene. What follows depends on the
 * FirstPlay preference: either this screen hides at once, or it stays up until the demo is
 * playable and a first run has been loaded. Hiding in turn schedules the unloading of the loading
 * scene. The callbacks hold a Ref and test it before hiding, as the screen may be gone by then.
 */
#include "screens/first_loading.h"

#include "engine/core/game_object.h"
#include "flow/deferred_action_controller.h"
#include "flow/scene_loader_controller.h"
#include "framework/core/event_id.h"
#include "framework/core/event_manager.h"
#include "framework/ui/base_ui_controller.h"
#include "framework/util/func_go.h"
#include "screens/ui_gameplay.h"
#include "songs/game_preferences.h"
#include "songs/song_controller.h"
#include "songs/song_info.h"

namespace game {

void FirstLoading::Initialize() {
  KivBaseUI::Initialize();
  Show();
}

void FirstLoading::ShowOther() {
  DeferredActionController::Instance()->StartRoutine(StartUp(engine::Ref<FirstLoading>(this), DelayLoad));
}

engine::Routine FirstLoading::StartUp(engine::Ref<FirstLoading> self, float delayLoad) {
  co_await engine::NextFrame();
  // Reads PlayingSong anew on each call, so one test serves the current choice and again the song
  // brought back by BackPreviousSong, before the default is taken.
  auto demoAvailable = [] { return SongController::PlayingSong && SongController::PlayingSong->IsDemoAvailable(); };
  if (!demoAvailable()) {
    SongController::BackPreviousSong();
    if (!demoAvailable()) SongController::SetDefaultSong();
  }
  if (auto song = SongController::PlayingSong) song->LoadDemo();
  co_await engine::Seconds(delayLoad);
  SceneLoaderController::LoadMainScene([self] { OnMainSceneLoaded(self); });
}

void FirstLoading::OnMainSceneLoaded(engine::Ref<FirstLoading> self) {
  if (!GamePreferences::FirstPlay || !GamePreferences::FirstPlay->GetValue()) {
    if (self) self->Hide();
    return;
  }
  // The run plays the demo started above: wait for it rather than run an empty level.
  DeferredActionController::Instance()->StartRoutine(KivFuncGO::WaitRoutine(
      [] {
        auto song = SongController::PlayingSong;
        // A load that has stopped without a playable demo ends the wait too; the next callback
        // tells success from failure.
        return !song || song->IsDemoPlayable() || (!song->IsLoading && !song->IsDownloading);
      },
      [self] {
        auto song = SongController::PlayingSong;
        if (!song || !song->IsDemoPlayable()) {
          // No run without its song: the home screen instead, and the first run stays ahead.
          if (self) self->Hide();
          return;
        }
        GamePreferences::FirstPlay->SetValue(false);
        SceneLoaderController::LoadGameplayScene(nullptr, nullptr, [self] {
          if (self) self->Hide();
          SongController::SetPreviousSong();
          KivBaseUIController::PushScreen<UIGameplay>();
          KivEventManager::EmitEvent(KivEventID::UI_BackgroundActive, Payload(false));
        });
      }));
}

void FirstLoading::HideOther() {
  DeferredActionController::Instance()->StartRoutine(
      KivFuncGO::DelayRoutine([] { SceneLoaderController::UnloadLoadingScene(nullptr); }, DelayDestroy));
}

void HiddenStarterPanel::Awake() {
  // Awake on the registered instance passes; the return keeps a duplicate from replacing it.
  if (instance && instance.Get() != this) {
    engine::Destroy(gameObject());
    return;
  }
  instance = this;
  engine::DontDestroyOnLoad(gameObject());
}

void HiddenStarterPanel::HiddenStarter() {
  if (panelStarter) panelStarter->SetActive(false);
}

}  // namespace game
