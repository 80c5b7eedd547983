#pragma once
// TileVisualPool: the idle tile visuals of one run, kept under an inactive holder. It lends one to
// a tile on show (built from the template when none is idle) and takes it back when the tile's
// display ends, so a run holds as many visuals as tiles are ever on show at once.
#include <functional>
#include <vector>

#include "arena/tile_visual.h"

namespace engine {
class GameObject;
}

namespace game {

class TileVisualPool {
 public:
  // Builds one visual under parent and returns it.
  using Prefab = std::function<TileVisual*(engine::GameObject* parent)>;

  // Starts afresh under owner with count visuals built ahead.
  void Prepare(engine::GameObject* owner, Prefab prefab, int count);
  // A visual in its built look under tile; null without a template.
  TileVisual* Take(engine::GameObject* tile);
  void Return(TileVisual* visual);

  int made() const { return _made; }
  int idle() const { return static_cast<int>(_idle.size()); }

 private:
  TileVisual* Make();

  Prefab _prefab;
  engine::GameObject* _owner = nullptr;
  engine::GameObject* _holder = nullptr;
  std::vector<TileVisual*> _idle;
  int _made = 0;
};

}  // namespace game
