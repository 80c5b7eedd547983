#pragma once
// ArenaPathController: the queries that place the character, the camera and the tiles beside the
// path's centre line. Interim form: a straight path along +z at the run speed, until the path
// geometry controller lands.
#include "arena/arena_path.h"
#include "gameplay/gameplay_child.h"

namespace game {

class ArenaPathController : public GameplayChild {
 public:
  void Initialize() {}
  ArenaPath::HopPosition GetPoint(float timestamp, float xPosition) const { return GetPoint(timestamp, xPosition, 0); }
  ArenaPath::HopPosition GetPoint(float timestamp, float xPosition, float yPosition) const;
};

}  // namespace game
