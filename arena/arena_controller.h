#pragma once
// ArenaController: owns every tile of a run. Interim form holding the tile list, until the arena
// controller lands.
#include <vector>

#include "arena/tile_controller.h"
#include "gameplay/gameplay_child.h"

namespace game {

class ArenaController : public GameplayChildBatch {
 public:
  std::vector<TileController*> TileControllers;
};

}  // namespace game
