#pragma once
// GameplayController: one run's state machine, its level clock (PlayingTime) and the hub that
// every gameplay child reaches through its Controller property.
//
// The run's children and its start/miss/end sequences are being built; today the controller
// holds the run state that the timeline actions read.
#include "framework/core/batch_service.h"
#include "gameplay/gameplay_status.h"

namespace game {

class GameplayController : public BatchedBehaviour {
 public:
  float SeekTime = 0;
  float BeatDuration = 0;
  float PlayingTime = 0;
  float CurrentTimeDelayTouch = 0;
  bool IsHighlighting = false;
  game::GameplayState GameplayState = game::GameplayState::None;
};

}  // namespace game
