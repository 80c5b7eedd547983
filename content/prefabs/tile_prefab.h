#pragma once
// The tile templates: the tile itself (its record and life cycle, drawing nothing), and the tile
// visual lent to it while on show: a body with one colour variant per scheme (normal and hit
// meshes under a fade group), an effects fade group and the seven particle effects.
#include "arena/tile_controller.h"
#include "engine/core/game_object.h"

namespace game::content {

// Authored sizes, in world units.
inline constexpr float kTileWidth = 3.975f;  // the landing judgement's tile size
inline constexpr float kTileThickness = 0.6f;

TileController* BuildTile(engine::GameObject* parent);
TileVisual* BuildTileVisual(engine::GameObject* parent);

}  // namespace game::content
