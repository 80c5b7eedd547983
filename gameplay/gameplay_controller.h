#pragma once
// GameplayController: one run's state machine, its level clock (PlayingTime) and the hub that
// every gameplay child reaches through its Controller property. A run is one copy of the gameplay
// template; it ends in End for good, and the next run (a revive too) is a new copy.
#include <functional>
#include <memory>

#include "engine/audio/audio_clip.h"
#include "engine/core/ref.h"
#include "engine/tween/tween.h"
#include "framework/core/batch_service.h"
#include "framework/core/event_manager.h"
#include "level/game_music_data.h"
#include "level/onset_raw_data.h"
#include "run/gameplay_status.h"
#include "run/map_ids.h"
#include "run/run_frame.h"

namespace engine {
class AppLifecycle;
}

namespace game {

class ActionController;
class TweenActionController;
class ArenaController;
class ArenaPathController;
class AudioController;
class CameraController;
class MapController;
class PlayerController;
class ScoreController;
class SwipeController;
class SongInfo;

class GameplayController : public BatchedBehaviour {
 public:
  // The length of the opening colour show, in seconds, and when its three colours come.
  static constexpr float kFirstChangeColorDuration = 3.5f;

  // The one vibration of a colour change or a fall: the game plugs in the sound-effects controller
  // (tests put a recorder in its place).
  static inline std::function<void()> PlayVibration;

  float SeekTime = 0;
  float BeatDuration = 0;
  float PlayingTime = 0;
  float CurrentTimeDelayTouch = 0;
  bool IsHighlighting = false;
  game::GameplayState GameplayState = game::GameplayState::None;
  std::shared_ptr<const OnsetRawData> RawData;
  std::shared_ptr<GameMusicData> MainData;

  engine::Ref<game::ActionController> ActionController;
  engine::Ref<game::TweenActionController> TweenActionController;
  engine::Ref<game::ArenaController> ArenaController;
  engine::Ref<game::ArenaPathController> ArenaPathController;
  engine::Ref<game::AudioController> AudioController;
  engine::Ref<game::CameraController> CameraController;
  engine::Ref<game::MapController> MapController;
  engine::Ref<game::PlayerController> PlayerController;
  engine::Ref<game::ScoreController> ScoreController;
  engine::Ref<game::SwipeController> SwipeController;

  void InitializeBeforeLoad(float seekTime, int tileIndex, int score, int oldScore);
  // Takes the full version of an unlocked song, else its demo.
  void InitializeAudio(const SongInfo& songInfo);
  // The same from a clip and onset data at hand.
  void InitializeAudio(std::shared_ptr<const engine::AudioClip> clip, std::shared_ptr<const OnsetRawData> rawData);
  void InitializeAfterAll();
  void StartPlay();
  void GameRevive();
  void GameEnd();

  void OnDie(const Payload& payload);
  void OnEnd(const Payload& payload);
  void OnBackToHome(const Payload& payload);

  // Pause: the run stands still where it is (the time scale at 0, the song paused at the position
  // last heard, no steering) until Resume, which counts down kResumeCountdown seconds of real time
  // first when the song was playing. Only a run that has not ended can pause; pausing again during
  // that countdown stops it. "Gameplay_PauseUI" announces each pause.
  static constexpr float kResumeCountdown = 3;
  bool CanPause() const;
  bool IsPaused() const { return _paused; }
  bool IsResuming() const { return _paused && _resumeLeft > 0; }
  void Pause();
  void Resume();
  void OnPause(const Payload&) { Pause(); }
  void OnResume(const Payload&) { Resume(); }
  // The window lost focus or was minimised, or the app went to the background: a run pauses
  // itself (and stays paused when it comes back; the player resumes it).
  void OnApplicationPause(bool paused);

  void SetupFirstChangeColor();
  void SetupHighlightRange();
  void SetupTile();
  void SetupEventDispatcher();

  // Whether the opening colour show is still running.
  bool IsFirstChangeColorRunning() const { return _firstChangeColor.IsActive(); }
  // The children's view of the run, as it stands when asked.
  const RunFrame& Frame() const;

  // Advances the run by one frame; the order is documented at its definition.
  void BatchedUpdate() override;
  DeclaredMethods DeclaredBatchedMethods() const override {
    return DeclareBatched<GameplayController>({.HasUpdate = true});
  }

 protected:
  void OnDestroy() override;

 private:
  void AdvanceLevelTime();
  void ApplyColor(MapColorID color);
  void DestroySwipe();
  // The resume countdown's step; false while the run stays paused.
  bool StepPause();
  void Unpause();
  void RestoreTimeScale();

  engine::Tween _firstChangeColor;
  mutable RunFrame _frame;
  bool _paused = false;
  float _resumeLeft = 0;
  float _timeScaleBeforePause = 1;
  engine::AppLifecycle* _lifecycle = nullptr;
  int _lifecycleListener = 0;
};

}  // namespace game
