#pragma once
// The scenery of one map type: its colour schemes (backdrop picture and road), the moving road
// carried by the idle-path object, and its highlight and colour-change effects.
#include "content/looks/map_schemes.h"
#include "engine/core/game_object.h"
#include "engine/render/camera.h"
#include "gameplay/map_color_controller.h"

namespace game::content {

// Authored sizes of the road, in world units.
inline constexpr float kRoadWidth = 48;    // a little wider than the lane (2 x 22 x 0.65 plus a tile)
inline constexpr float kRoadLength = 400;  // reaches past the farthest tile shown
inline constexpr float kLaneHalfWidth = 17;  // the lane's edge (22 x 0.65) plus a tile's half width
// RunSpeed / MovingWaySpeed (50 / 7.25): one band per repeat of the scrolling road texture.
inline constexpr float kStripeSpacing = 50.0f / 7.25f;

MapColorController* BuildMap(engine::GameObject* parent, engine::GameObject* backdropParent, const MapLook& look,
                             engine::Camera* camera);

}  // namespace game::content
