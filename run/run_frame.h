#pragma once
// RunFrame: the gameplay controller's read-only view of the run for its children — the level being
// played, and this frame's level time, colour and lane target — so that a child needs the
// controller's frame, not the controller and its other children.
#include <memory>

#include "run/gameplay_status.h"
#include "run/map_ids.h"

namespace game {

class ArenaPathController;
class GameMusicData;

struct RunFrame {
  // Fixed once the run is set up. The arena finishes the level's lateral layout at its set-up;
  // nothing changes the level after that.
  GameMusicData* Level = nullptr;
  const ArenaPathController* Path = nullptr;  // the path the tiles and the character follow
  float SeekTime = 0;
  float BeatDuration = 0;

  // This frame, written by the controller in the order its step documents.
  game::GameplayState GameplayState = game::GameplayState::None;
  float PlayingTime = 0;  // the level clock: the music's time less the level's audio start
  MapColorID Color = MapColorID::Color1;  // the map's colour, after this frame's timed actions
  float LaneTarget = 0;  // the character's lateral coordinate, in lane units
};

}  // namespace game
