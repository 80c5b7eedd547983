#pragma once
// The tile's life-cycle state and the kinds of face effect, hit effect and mesh it shows.
namespace game {

enum class TileState : int { None = 0, Start = 1, Rhythm = 2, End = 3, NotExist = 4 };
enum class TileFace : int { None = 0, Special = 1, ChangeColor = 2, Highlight = 3, Both = 4 };
enum class TileHit : int { None = 0, Special = 1, ChangeColor = 2 };
enum class MeshType : int { None = 0, Normal = 1, Hit = 2, Both = 3 };

}  // namespace game
