/*
 * Carries the player from a chosen song into its run through a chain of callbacks: ShowOther
 * resets the display, a delayed routine calls LoadData, and its result reaches OnLoadFinish, which
 * loads the gameplay scene or starts ReturnHome. The steps that touch the bar or its text hold an
 * engine::Ref to the screen and test it first, since they may run after the screen is gone.
 * SongController::PlayingSong is the shared input, read again at each stage instead of being
 * passed along.
 */
#include "screens/ui_loading.h"

#include <algorithm>

#include "engine/ui/image.h"
#include "engine/ui/text_label.h"
#include "flow/audio_bgm_controller.h"
#include "flow/deferred_action_controller.h"
#include "flow/scene_loader_controller.h"
#include "framework/core/event_id.h"
#include "framework/core/event_manager.h"
#include "framework/ui/base_ui_controller.h"
#include "framework/util/func_go.h"
#include "framework/util/random.h"
#include "screens/ui_gameplay.h"
#include "songs/song_controller.h"
#include "songs/song_info.h"

namespace game {

namespace {

// A song without an unlock preference counts as locked, so its demo is used.
bool Unlocked(const SongInfo& song) { return song.UnlockedSong && song.UnlockedSong->GetValue(); }

}  // namespace

void UILoading::ShowOther() {
  SetupBeforeLoading();
  StartLoadData();
}

void UILoading::SetupBeforeLoading() {
  KivEventManager::EmitEvent(KivEventID::UI_BackgroundActive, Payload(true));
  KivEventManager::EmitEvent(KivEventID::UI_BackgroundParticleActive, Payload(false));
  SetProgress(0);
  SetStage("");
  AudioBGMController::StopBGMSong();
}

void UILoading::StartLoadData() {
  engine::Ref<UILoading> self(this);
  DeferredActionController::Instance()->StartRoutine(KivFuncGO::DelayRoutine(
      [self] {
        if (self) self->LoadData([self](bool success) {
          if (self) self->OnLoadFinish(success);
        });
      },
      LoadingTimeDelay));
}

void UILoading::LoadData(std::function<void(bool)> onFinish) {
  auto song = SongController::PlayingSong;
  if (!song) {
    onFinish(false);
    return;
  }
  // Read once, so the readiness test here and the choice of loader at the end agree on the
  // version.
  const bool full = Unlocked(*song);
  if (full ? song->IsSongPlayable() : song->IsDemoPlayable()) {
    // A song already in memory sends no load events, so a simulated fill moves the bar and calls
    // onFinish.
    DeferredActionController::Instance()->StartRoutine(SimulateLoad(engine::Ref<UILoading>(this), std::move(onFinish)));
    return;
  }
  // UIHome attaches its own handlers to a song while its demo loads. They are removed before the
  // cancel calls so that they do not hear of the cancelled load, and the += lines below have to
  // come after this.
  song->RemoveTotalAction();
  song->CancelLoader();
  song->CancelDownloader();
  engine::Ref<UILoading> self(this);
  song->OnTotalStart += [self] {
    if (self) self->SetStage("LOADING SONG");
  };
  song->OnTotalProcess += [self](float p) {
    // Scales the song's progress into the first part of the bar: 0.5 shows as 0.35.
    if (self) self->SetProgress(std::clamp(p, 0.0f, 1.0f) * kSongBand);
  };
  song->OnTotalFinish += [onFinish](bool success) { onFinish(success); };
  if (full)
    song->LoadSong();
  else
    song->LoadDemo();
}

engine::Routine UILoading::SimulateLoad(engine::Ref<UILoading> self, std::function<void(bool)> onFinish) {
  float progress = 0;
  if (self) self->SetStage("LOADING SONG");
  while (true) {
    // The last step can overshoot, for example 0.69 + 0.05 = 0.74, so the bar is set back to
    // exactly 0.7, where the map's share begins.
    if (progress >= kSongBand) {
      if (self) self->SetProgress(kSongBand);
      onFinish(true);
      co_return;
    }
    // Each step adds 0.02 to 0.06 with a 10 ms wait after it, so the fill takes roughly 12 to 35
    // steps.
    progress += KivRandom::Range(1.0f, 3.0f) * 0.02f;
    if (self) self->SetProgress(progress);
    co_await engine::SecondsRealtime(0.01f);
  }
}

void UILoading::OnLoadFinish(bool success) {
  if (!success) {
    DeferredActionController::Instance()->StartRoutine(ReturnHome(engine::Ref<UILoading>(this)));
    return;
  }
  engine::Ref<UILoading> self(this);
  SceneLoaderController::LoadGameplayScene(
      [self] {
        if (self) self->SetStage("LOADING MAP");
      },
      [self](float p) {
        // Maps the scene's progress onto the rest of the bar: 0.5 gives 0.7 + 0.3 * 0.5 = 0.85.
        if (self) self->SetProgress(kSongBand + (1 - kSongBand) * std::clamp(p, 0.0f, 1.0f));
      },
      [] {
        // This callback needs nothing from the screen, so it runs even if the screen is gone. The
        // pop comes before the push so that the gameplay display replaces the loading screen
        // instead of stacking on it.
        if (auto song = SongController::PlayingSong) song->RemoveTotalAction();
        SongController::SetPreviousSong();
        KivBaseUIController::PopScreen(false);
        KivBaseUIController::PushScreen<UIGameplay>();
        KivEventManager::EmitEvent(KivEventID::UI_BackgroundActive, Payload(false));
      });
}

// Static, with the Ref taken by value: the coroutine keeps its own copy across the wait, and the
// way home is completed even when the screen no longer exists.
engine::Routine UILoading::ReturnHome(engine::Ref<UILoading> self) {
  if (self) {
    self->SetStage("LOADING FAIL");
    self->SetProgress(1);
  }
  co_await engine::Seconds(kFailSeconds);
  if (auto song = SongController::PlayingSong) song->RemoveTotalAction();
  SongController::BackPreviousSong();
  KivBaseUIController::PopScreen(true);
  KivEventManager::EmitEvent(KivEventID::UI_BackgroundActive, Payload(true));
}

void UILoading::SetProgress(float value) {
  if (LoadingProgress) LoadingProgress->SetFillAmount(value);
}

void UILoading::SetStage(const char* text) {
  if (LoadingText) LoadingText->text = text;
}

}  // namespace game
