#include "gameplay/gameplay_controller.h"

#include "arena/arena_controller.h"
#include "arena/arena_path_controller.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/platform/app_lifecycle.h"
#include "engine/prefs/preference_store.h"
#include "framework/core/event_id.h"
#include "framework/tween/value_tween_action.h"
#include "framework/util/func_go.h"
#include "gameplay/action_controller.h"
#include "gameplay/audio_controller.h"
#include "gameplay/camera_controller.h"
#include "gameplay/map_color_controller.h"
#include "gameplay/map_controller.h"
#include "gameplay/player_controller.h"
#include "gameplay/score_controller.h"
#include "gameplay/swipe_controller.h"
#include "run/gameplay_config_fields.h"
#include "songs/song_info.h"

namespace game {

namespace {
// A child takes its step only where the engine would have called it.
template <class Child>
void Step(const engine::Ref<Child>& child) {
  if (child && child->isActiveAndEnabled()) child->BatchedUpdate();
}
}  // namespace

void GameplayController::InitializeBeforeLoad(float seekTime, int tileIndex, int score, int oldScore) {
  GameplayState = game::GameplayState::None;
  SeekTime = seekTime;
  if (ScoreController) {
    ScoreController->TileIndex = tileIndex;
    ScoreController->Score = score;
    ScoreController->OldScore = oldScore;
  }
}

void GameplayController::InitializeAudio(const SongInfo& songInfo) {
  const bool unlocked = songInfo.UnlockedSong && songInfo.UnlockedSong->GetValue();
  if (unlocked)
    InitializeAudio(songInfo.ClipSong, songInfo.RawDataSong);
  else
    InitializeAudio(songInfo.ClipDemo, songInfo.RawDataDemo);
}

void GameplayController::InitializeAudio(std::shared_ptr<const engine::AudioClip> clip,
                                         std::shared_ptr<const OnsetRawData> rawData) {
  if (AudioController) AudioController->Initialize(std::move(clip));
  MainData = std::make_shared<GameMusicData>(std::move(rawData));
  // Missing data plays as an empty level rather than failing later on every read.
  RawData = MainData->RawData;
  BeatDuration = RawData->BeatDuration();
  PlayingTime = SeekTime;
  if (AudioController) {
    AudioController->SetTime(SeekTime + RawData->AudioStartTime());
    // Without a song range the song plays at the player's volume, unfaded.
    if (MainData->DataSongRange) AudioController->SetVolume(*MainData->DataSongRange);
  }
  CurrentTimeDelayTouch = GameplayConfigFields::Current().TimeDelayTouch;
}

void GameplayController::InitializeAfterAll() {
  if (ArenaPathController) ArenaPathController->Initialize();
  if (MapController) MapController->Initialize();
  if (ArenaController) ArenaController->Initialize();
  if (CameraController) CameraController->Initialize();
  if (PlayerController) PlayerController->Initialize();
  if (ScoreController) ScoreController->DeactiveStatusText();
  SetupFirstChangeColor();
  SetupHighlightRange();
  SetupTile();
  SetupEventDispatcher();
  GameplayState = game::GameplayState::Initialize;
}

void GameplayController::ApplyColor(MapColorID color) {
  if (ArenaController) ArenaController->UpdateColor(color);
  if (MapController) {
    if (MapController->CurrentMapController) MapController->CurrentMapController->UpdateColor(color);
    MapController->ActiveChangeColor(true);
  }
}

void GameplayController::SetupFirstChangeColor() {
  if (!MapController) return;
  struct Show {
    MapColorID colors[3];
    bool pending[3] = {true, true, true};
  };
  Show show{{MapController->DequeueColorID(), MapController->DequeueColorID(), MapController->DequeueColorID()}};
  _firstChangeColor = KivValueTweenAction::AddValueTweenAction(
                          0, kFirstChangeColorDuration, kFirstChangeColorDuration, {},
                          [this, show](float v) mutable {
                            // One colour per step at most, so a long frame spreads them out.
                            for (int k = 0; k < 3; ++k) {
                              if (v > static_cast<float>(k + 1) && show.pending[k]) {
                                show.pending[k] = false;
                                ApplyColor(show.colors[k]);
                                break;
                              }
                            }
                          })
                          .SetLink(this);
}

void GameplayController::SetupHighlightRange() {
  if (!MainData || !MainData->DataHighLightRanges || !ActionController) return;
  auto timeOf = [this](int tileIndex, float& out) {
    for (const auto& t : *MainData->DataTiles)
      if (t.tileIndex == tileIndex) {
        out = t.timestamp;
        return true;
      }
    return false;
  };
  for (const auto& range : *MainData->DataHighLightRanges) {
    float t1 = 0, t2 = 0;
    if (!MainData->DataTiles || !timeOf(range.fromTileIndex, t1) || !timeOf(range.toTileIndex, t2)) continue;
    ActionController->AddTimeAction(t1, [this] {
      IsHighlighting = true;
      if (MapController) MapController->ActiveHighlight(true);
    });
    ActionController->AddTimeAction(t2, [this] {
      if (MapController) MapController->ActiveHighlight(false);
      IsHighlighting = false;
    });
  }
}

void GameplayController::SetupTile() {
  if (!ArenaController || !MapController || !ActionController) return;
  for (TileController* tile : ArenaController->TileControllers) {
    if (!tile->IsTileColorChange) continue;
    const MapColorID color = MapController->DequeueColorID();
    tile->UpdateColor(color, false);
    ActionController->AddTimeAction(tile->Timestamp, [this, color] {
      if (PlayVibration) PlayVibration();
      ApplyColor(color);
    });
  }
}

void GameplayController::SetupEventDispatcher() {
  KivEventManager::StartListening(KivEventID::Gameplay_Die, this, &GameplayController::OnDie);
  KivEventManager::StartListening(KivEventID::Gameplay_End, this, &GameplayController::OnEnd);
  KivEventManager::StartListening(KivEventID::Gameplay_BackToHome, this, &GameplayController::OnBackToHome);
  KivEventManager::StartListening(KivEventID::Gameplay_Pause, this, &GameplayController::OnPause);
  KivEventManager::StartListening(KivEventID::Gameplay_Resume, this, &GameplayController::OnResume);
  if (_lifecycleListener == 0) {
    _lifecycle = &engine::World::Current()->Service<engine::AppLifecycle>();
    _lifecycleListener = _lifecycle->AddListener([this](engine::AppEvent e) {
      using engine::AppEvent;
      if (e == AppEvent::FocusLost || e == AppEvent::Minimised || e == AppEvent::Background) OnApplicationPause(true);
    });
  }
}

// The run's frame, written once here rather than left to the order in which the template created
// the components (which made the level time lag the music by a frame):
//  1. audio: the music clock samples the sound device;
//  2. the level time from that clock while playing, or the start countdown before;
//  3. timeline actions: the one-shot actions (the player's landing judgements, which score, and
//     the colour changes), then the value ramps;
//  4. arena: every tile's life cycle by this frame's level time;
//  5. player: the swipe's lateral report steers the character.
// A paused run takes none of these steps; only its resume countdown runs, on real time.
// A hop of the player is a tween: in the engine's tween step, which follows every update, it places
// the character, then the camera and the map (UpdatePosition, UpdateCamera, UpdateIdlePath).
void GameplayController::BatchedUpdate() {
  // Achievement counters and the like change on landings; during play they reach the file at
  // most once a second (and when the run stops), not on the frame of each landing.
  engine::PreferenceStore::FlushIfDue(engine::Time::realtimeSinceStartup());
  // A controller pulled out mid-run leaves its player unable to steer: the run waits for them.
  if (engine::Input::padRemoved()) Pause();
  if (_paused && !StepPause()) return;
  Step(AudioController);
  AdvanceLevelTime();
  Step(ActionController);
  Step(TweenActionController);
  Step(ArenaController);
  Step(SwipeController);
}

void GameplayController::AdvanceLevelTime() {
  switch (GameplayState) {
    case game::GameplayState::Playing:
      if (AudioController) PlayingTime = AudioController->AudioTime - RawData->AudioStartTime();
      break;
    case game::GameplayState::Initialize:
      CurrentTimeDelayTouch -= engine::Time::deltaTime();
      if (CurrentTimeDelayTouch > 0) {
        KivEventManager::EmitEvent(KivEventID::Gameplay_TimerGameplayUI, Payload(CurrentTimeDelayTouch));
        break;
      }
      KivEventManager::EmitEvent(KivEventID::Gameplay_TimerGameplayUI, Payload(-1.0f));
      GameplayState = game::GameplayState::Ready;
      StartRoutine(KivFuncGO::WaitRoutine(
          [this] { return AudioController && AudioController->AudioState != game::AudioState::None; },
          [this] {
            if (!SwipeController) return;
            SwipeController->StartPlay();
            SwipeController->OnPositionChanged.push_back([this](float) { StartPlay(); });
          }));
      break;
    default:
      break;
  }
}

const RunFrame& GameplayController::Frame() const {
  _frame.Level = MainData.get();
  _frame.Path = ArenaPathController.Get();
  _frame.SeekTime = SeekTime;
  _frame.BeatDuration = BeatDuration;
  _frame.GameplayState = GameplayState;
  _frame.PlayingTime = PlayingTime;
  if (MapController) _frame.Color = MapController->CurrentColorID;
  _frame.LaneTarget = PlayerController ? PlayerController->XPosition : 0.0f;
  return _frame;
}

void GameplayController::StartPlay() {
  // The start trigger stays in the swipe list until the player replaces it: start only once.
  if (GameplayState != game::GameplayState::Ready) return;
  KivEventManager::EmitEvent(KivEventID::Gameplay_StartGameplayUI);
  if (AudioController) AudioController->StartPlay();
  if (PlayerController) PlayerController->StartPlay();
  if (MapController) MapController->StartPlay();
  GameplayState = game::GameplayState::Playing;
  engine::PreferenceStore::DeferWrites(true);
}

bool GameplayController::CanPause() const {
  return GameplayState == game::GameplayState::Initialize || GameplayState == game::GameplayState::Ready ||
         GameplayState == game::GameplayState::Playing;
}

void GameplayController::Pause() {
  if (!CanPause() || (_paused && _resumeLeft <= 0)) return;
  _resumeLeft = 0;
  if (!_paused) {
    _paused = true;
    // The time scale stops every tween of the run (the hop, the lead-in, the colour show) and the
    // start countdown with it; the level clock follows the paused song.
    _timeScaleBeforePause = engine::Time::timeScale();
    engine::Time::SetTimeScale(0);
    if (AudioController) AudioController->PausePlay();
  }
  if (SwipeController) SwipeController->SetSuspended(true);
  // A player who pauses may not come back: what the run deferred goes to the file now.
  engine::PreferenceStore::Flush();
  KivEventManager::EmitEvent(KivEventID::Gameplay_PauseUI);
}

void GameplayController::Resume() {
  if (!_paused || _resumeLeft > 0) return;
  // Fingers put down during the countdown are ready to steer when it ends.
  if (SwipeController) SwipeController->SetSuspended(false);
  // Before the song has started there is no beat to catch again.
  if (GameplayState != game::GameplayState::Playing) {
    Unpause();
    return;
  }
  _resumeLeft = kResumeCountdown;
  KivEventManager::EmitEvent(KivEventID::Gameplay_ResumeTimerUI, Payload(_resumeLeft));
}

bool GameplayController::StepPause() {
  if (_resumeLeft <= 0) return false;
  _resumeLeft -= engine::Time::unscaledDeltaTime();
  if (_resumeLeft > 0) {
    KivEventManager::EmitEvent(KivEventID::Gameplay_ResumeTimerUI, Payload(_resumeLeft));
    return false;
  }
  Unpause();
  return true;
}

void GameplayController::Unpause() {
  _paused = false;
  _resumeLeft = 0;
  RestoreTimeScale();
  if (AudioController) AudioController->ResumePlay();
  KivEventManager::EmitEvent(KivEventID::Gameplay_ResumeTimerUI, Payload(-1.0f));
}

void GameplayController::RestoreTimeScale() {
  if (engine::Time::timeScale() == 0) engine::Time::SetTimeScale(_timeScaleBeforePause);
}

void GameplayController::OnApplicationPause(bool paused) {
  if (paused) Pause();
}

void GameplayController::OnDestroy() {
  if (_lifecycle) _lifecycle->RemoveListener(_lifecycleListener);
  // A run left while paused gives the rest of the game its time back.
  if (_paused) RestoreTimeScale();
  // A run left in any way writes out what it deferred.
  if (GameplayState == game::GameplayState::Playing) engine::PreferenceStore::DeferWrites(false);
  BatchedBehaviour::OnDestroy();
}

void GameplayController::DestroySwipe() {
  if (SwipeController) engine::Destroy(SwipeController->gameObject());
}

void GameplayController::OnDie(const Payload&) {
  if (GameplayState != game::GameplayState::Playing) return;
  DestroySwipe();
  if (AudioController) AudioController->StopPlay();
  if (MapController) MapController->StopPlay();
  if (PlayerController) PlayerController->StopPlay();
  GameplayState = game::GameplayState::End;
  engine::PreferenceStore::DeferWrites(false);
  StartRoutine(KivFuncGO::DelayRoutine([this] { GameRevive(); }, BeatDuration * 3));
}

void GameplayController::GameRevive() {
  GameplayStatus::Reset();
  if (ScoreController) {
    GameplayStatus::CurrentTileIndex = ScoreController->TileIndex;
    GameplayStatus::CurrentPlayingTime = MainData ? MainData->OnsetIndexToTime(ScoreController->TileIndex) : 0.0f;
    GameplayStatus::CurrentScore = ScoreController->Score;
    GameplayStatus::CurrentRank = ScoreController->GetCurrentRank();
  }
  GameplayStatus::ResetColor = false;
  if (MapController) GameplayStatus::CurrentMapColorID = static_cast<int>(MapController->CurrentColorID);
  if (ScoreController) ScoreController->SaveBestScore();
  KivEventManager::EmitEvent(KivEventID::Gameplay_ReviveUI);
}

void GameplayController::OnEnd(const Payload&) {
  if (GameplayState != game::GameplayState::Playing) return;
  DestroySwipe();
  GameplayState = game::GameplayState::End;
  engine::PreferenceStore::DeferWrites(false);
  GameEnd();
}

void GameplayController::GameEnd() {
  if (ScoreController) {
    GameplayStatus::CurrentTileIndex = ScoreController->TileIndex;
    GameplayStatus::CurrentScore = ScoreController->Score;
    GameplayStatus::CurrentRank = ScoreController->GetCurrentRank();
  }
  GameplayStatus::CurrentPlayingTime = PlayingTime;
  GameplayStatus::ResetColor = true;
  if (ScoreController) ScoreController->SaveBestScore();
  KivEventManager::EmitEvent(KivEventID::Gameplay_FinishUI);
}

void GameplayController::OnBackToHome(const Payload&) {
  if (_paused) RestoreTimeScale();
  _paused = false;
  _resumeLeft = 0;
  DestroySwipe();
  _firstChangeColor.Kill();
  // A revive offer still pending would write the left run back into the status.
  StopAllRoutines();
  if (AudioController) AudioController->StopPlay();
  if (MapController) MapController->StopPlay();
  if (PlayerController) PlayerController->StopPlay();
  GameplayStatus::Reset();
  GameplayState = game::GameplayState::End;
  engine::PreferenceStore::DeferWrites(false);
}

}  // namespace game
