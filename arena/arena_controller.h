#pragma once
// ArenaController: owns every tile of a run. At set-up it finishes the level's lateral layout and
// creates one tile per level tile; while playing it walks the tiles every frame and moves each
// through its life cycle (hidden, showing, its beat, past, gone) by the level clock. What the tiles
// draw comes from its pool of tile visuals, sized at set-up to the most tiles ever on show at once.
#include <functional>
#include <memory>
#include <vector>

#include "arena/tile_controller.h"
#include "arena/tile_visual_pool.h"
#include "level/game_music_data.h"
#include "level/tile_switch_param.h"
#include "run/gameplay_child.h"
#include "run/map_ids.h"

namespace engine {
class GameObject;
}

namespace game {

class ArenaController : public GameplayChildBatch {
 public:
  // Builds one tile (from the tile template) under parent and returns its controller.
  using TilePrefab = std::function<TileController*(engine::GameObject* parent)>;

  std::shared_ptr<const TileSwitchParam> TileSwitchPrams;
  TilePrefab TileTemplate;
  // What a tile on show draws; without it tiles live and judge but draw nothing.
  TileVisualPool::Prefab TileVisualTemplate;
  TileVisualPool VisualPool;
  std::vector<TileController*> TileControllers;

  void Initialize();
  void UpdateTiles();
  int CalculateUpdateTile(float timestamp, TileController* tile, std::vector<std::function<void()>>& endActions,
                          std::vector<std::function<void()>>& startActions,
                          std::vector<std::function<void()>>& completedActions);
  void UpdateColor(MapColorID newColorID);
  // Half-width of the lane in path units (the layout's tileGenerateRange).
  float TileGenerateRange() const { return TileSwitchPrams ? TileSwitchPrams->tileGenerateRange : 0.0f; }

  // Stepped by the gameplay controller, in the run's frame order.
  void BatchedUpdate() override;

 private:
  void MarkHighlights(const GameMusicData& data);
  // The most tiles on show at any one time: how many visuals the pool builds ahead.
  int MostTilesOnShow() const;

  std::vector<std::function<void()>> _endActions;
  std::vector<std::function<void()>> _startActions;
  std::vector<std::function<void()>> _completedActions;
  std::vector<size_t> _removed;
};

}  // namespace game
