#pragma once
// MapColorController: one map type's scenery — shows one colour scheme at a time, scrolls the
// moving road and carries the idle-path object along the path at the level clock.
#include <string_view>
#include <vector>

#include "arena/arena_path.h"
#include "engine/core/transform.h"
#include "engine/render/mesh_renderer.h"
#include "gameplay/map_color.h"
#include "run/gameplay_child.h"
#include "run/map_ids.h"

namespace game {

class MapController;
class MapEnvironment;

class MapColorController : public GameplayChild {
 public:
  // The material property the road shader scrolls by.
  static constexpr std::string_view ScrollSpeed = "_ScrollSpeed";

  game::MapTypeID MapTypeID = game::MapTypeID::Map1;
  bool ChangeSequentially = false;
  engine::Transform* IdlePath = nullptr;
  std::vector<MapColor> MapColors;
  game::MapEnvironment* MapEnvironment = nullptr;
  // Road quads whose material scrolls.
  std::vector<engine::MeshRenderer*> MovingWays;
  MapColor* CurrentColor = nullptr;

  void Initialize(MapColorID startColorID);
  void UpdateColor(MapColorID nextColor);
  void UpdateIdlePath(float playingTime);
  void ActiveMovingWay(bool active);

  // The scheme with that id, or null.
  MapColor* FindColor(MapColorID id);

 private:
  game::MapController* Owner();

  ArenaPath::Point _centerPoint;
  engine::Ref<game::MapController> _mapController;
};

}  // namespace game
