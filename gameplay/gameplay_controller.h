#pragma once
// GameplayController: one run's state machine, its level clock (PlayingTime) and the hub that
// every gameplay child reaches through its Controller property.
//
// The run's start/miss/end sequences are being built; today the controller holds the run state
// and the child references that the children read.
#include <functional>
#include <memory>

#include "engine/core/ref.h"
#include "framework/core/batch_service.h"
#include "gameplay/gameplay_status.h"
#include "level/game_music_data.h"
#include "level/onset_raw_data.h"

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

class GameplayController : public BatchedBehaviour {
 public:
  // The one vibration of a colour change or a miss; the sound-effects controller plugs in here.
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
};

}  // namespace game
