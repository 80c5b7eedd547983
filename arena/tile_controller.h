#pragma once
// TileController: one tile of a run. Interim form holding what the landing judgement reads, until
// the arena's tiles land.
#include "gameplay/gameplay_child.h"

namespace game {

class TileController : public GameplayChild {
 public:
  int Index = 0;
  float Timestamp = 0;
  float XPosition = 0;  // path units; world offset = ViewRange x this
  bool IsHitted = false;

  void Hit() { IsHitted = true; }
};

}  // namespace game
