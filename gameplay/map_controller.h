#pragma once
// MapController: the scenery of a run. Interim form with the call the player makes, until the map
// controller lands.
#include "gameplay/gameplay_child.h"

namespace game {

class MapController : public GameplayChild {
 public:
  void UpdateIdlePath() {}
};

}  // namespace game
