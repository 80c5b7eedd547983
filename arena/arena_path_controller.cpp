#include "arena/arena_path_controller.h"

#include "gameplay/gameplay_config_fields.h"

namespace game {

ArenaPath::HopPosition ArenaPathController::GetPoint(float timestamp, float xPosition, float yPosition) const {
  static const GameplayConfigFields defaults;
  const GameplayConfigFields* config = GameplayConfigFields::Instance();
  const GameplayConfigFields& k = config ? *config : defaults;
  ArenaPath::HopPosition hop;
  hop.xPosition = xPosition;
  hop.position = {xPosition * k.ViewRange, yPosition, timestamp * k.RunSpeed};
  return hop;
}

}  // namespace game
