/*
 * Turns the level's tile records into live tile controllers and advances them by the run's clock.
 * Initialize lays the level out, builds and fills the tiles, marks highlights, sorts by beat time,
 * and then sizes the visual pool and makes a first pass. UpdateTiles asks CalculateUpdateTile
 * about the tiles in turn, gathers the effects as closures in shared lists and runs them after the
 * walk. The early stops here rely on TileControllers staying in time order.
 */
#include "arena/arena_controller.h"

#include <algorithm>
#include <queue>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "level/level_layout.h"
#include "run/gameplay_config_fields.h"

namespace game {

void ArenaController::Initialize() {
  const RunFrame& frame = Frame();
  if (!frame.Level) return;
  GameMusicData& data = *frame.Level;
  const float seek = frame.SeekTime;
  // The layout has to come before the loop below, which copies positions out of data. Without the
  // parameters TileGenerateRange is 0, so each XPosition becomes 0.
  if (TileSwitchPrams)
    LayOutLevel(data, *TileSwitchPrams, seek);
  else
    engine::Log::Error("ArenaController: no TileSwitchParam; tiles stay on the centre line");

  const GameplayConfigFields& config = GameplayConfigFields::Current();
  const float startDuration = config.StartTileDuration;
  const float endDuration = config.EndTileDuration;
  const float range = TileGenerateRange();

  TileControllers.clear();
  if (data.DataTiles && TileTemplate) {
    TileControllers.reserve(data.DataTiles->size());
    for (const GameMusicData::Tile& t : *data.DataTiles) {
      TileController* tile = nullptr;
      {
        // Wired before the tile's components wake, as a copied template would be.
        engine::BuildScope scope;
        tile = TileTemplate(gameObject());
      }
      if (!tile) continue;
      tile->transform()->localPosition = glm::vec3(0);
      tile->transform()->localRotation = glm::quat(1, 0, 0, 0);
      tile->Index = t.tileIndex;
      tile->StartDuration = startDuration;
      tile->EndDuration = endDuration;
      tile->Timestamp = t.timestamp;
      tile->Duration = t.duration;
      tile->XPosition = t.xPosition * range;
      tile->IsMove = t.action == 1;
      tile->IsTileColorChange = t.colorChange == 1;
      tile->IsTileSpecial = t.dropBeat == 1;
      tile->Arena = this;
      TileControllers.push_back(tile);
    }
  }
  // Done before the sort by time, while the tiles still stand in level order; afterwards their
  // indices might no longer ascend and the binary search could not be used.
  MarkHighlights(data);

  std::stable_sort(TileControllers.begin(), TileControllers.end(),
                   [](const TileController* a, const TileController* b) { return a->Timestamp < b->Timestamp; });

  const MapColorID color = Frame().Color;
  for (TileController* tile : TileControllers) {
    tile->SetupStartColor(color);
    tile->SetupStartVariables();
  }
  // The count reads the tiles' start and end times, so it follows their set-up. It also precedes
  // UpdateTiles, which drops tiles that are already over and may begin others.
  VisualPool.Prepare(gameObject(), TileVisualTemplate, MostTilesOnShow());
  UpdateTiles();
}

void ArenaController::MarkHighlights(const GameMusicData& data) {
  if (!data.DataHighLightRanges || TileControllers.empty()) return;
  // The tiles are in level order here, so each range is one binary search and a walk.
  auto byIndex = [](const TileController* t, int index) { return t->Index < index; };
  // Binary search is valid only on ascending indices; otherwise each range falls back to a full
  // scan. Both ends of a range are included: with indices 0 to 4 and a range of 1 to 3, the search
  // lands on 1 and the walk stops at 4.
  const bool ordered = std::is_sorted(TileControllers.begin(), TileControllers.end(),
                                      [](const TileController* a, const TileController* b) { return a->Index < b->Index; });
  for (const auto& h : *data.DataHighLightRanges) {
    if (!ordered) {
      for (TileController* tile : TileControllers)
        if (tile->Index >= h.fromTileIndex && tile->Index <= h.toTileIndex) tile->IsTileHighlight = true;
      continue;
    }
    auto it = std::lower_bound(TileControllers.begin(), TileControllers.end(), h.fromTileIndex, byIndex);
    for (; it != TileControllers.end() && (*it)->Index <= h.toTileIndex; ++it) (*it)->IsTileHighlight = true;
  }
}

// Keeps the end times of the tiles now on show in a min-heap and remembers its largest size. Tiles
// showing over 0-3, 1-4 and 3-5 give 2, because the first is popped at 3 before the third is
// pushed.
int ArenaController::MostTilesOnShow() const {
  // Tiles are in time order and each is on show from StartTimestamp until NotExistTimestamp.
  std::priority_queue<float, std::vector<float>, std::greater<float>> ends;
  size_t most = 0;
  for (const TileController* tile : TileControllers) {
    while (!ends.empty() && ends.top() <= tile->StartTimestamp) ends.pop();
    ends.push(tile->NotExistTimestamp);
    most = std::max(most, ends.size());
  }
  return static_cast<int>(most);
}

void ArenaController::BatchedUpdate() {
  if (Frame().GameplayState == GameplayState::Playing) UpdateTiles();
}

void ArenaController::UpdateTiles() {
  _endActions.clear();
  _startActions.clear();
  _completedActions.clear();
  _removed.clear();
  const float t = Frame().PlayingTime;
  for (size_t i = 0; i < TileControllers.size(); ++i) {
    const int r = CalculateUpdateTile(t, TileControllers[i], _endActions, _startActions, _completedActions);
    if (r == -1) _removed.push_back(i);
    // A tile that has not started ends the walk: the list is in beat order and all tiles share one
    // StartDuration, so later ones are not due either.
    if (r == 0) break;
  }
  // Endings run before beginnings, and the new State is written last, so the begin and end calls
  // start while State still holds its old value.
  for (auto& a : _endActions) a();
  for (auto& a : _startActions) a();
  for (auto& a : _completedActions) a();
  // Erasing from the back keeps the remaining indices valid: with 0 and 2 to remove, taking 0
  // first would shift the tile at 2 down to 1.
  for (auto it = _removed.rbegin(); it != _removed.rend(); ++it)
    TileControllers.erase(TileControllers.begin() + static_cast<std::ptrdiff_t>(*it));
}

// Tests the latest moment first, so a long frame that jumps over phases still lands in the right
// one. Returns -1 for a tile to remove, 1 for one on show and 0 for one not yet due. A hidden tile
// first seen after EndTimestamp begins and goes straight to End; one first seen after
// NotExistTimestamp never begins.
int ArenaController::CalculateUpdateTile(float timestamp, TileController* tile,
                                         std::vector<std::function<void()>>& endActions,
                                         std::vector<std::function<void()>>& startActions,
                                         std::vector<std::function<void()>>& completedActions) {
  auto setState = [&completedActions, tile](TileState s) { completedActions.push_back([tile, s] { tile->State = s; }); };
  auto beginIfHidden = [&startActions, tile] {
    if (tile->State == TileState::None)
      startActions.push_back([tile] {
        tile->BeginView();
        tile->PhaseStart();
      });
  };
  if (timestamp >= tile->NotExistTimestamp) {
    if (tile->State == TileState::Start || tile->State == TileState::Rhythm || tile->State == TileState::End)
      endActions.push_back([tile] { tile->PhaseEnd(); });
    setState(TileState::NotExist);
    return -1;
  }
  if (timestamp >= tile->EndTimestamp) {
    beginIfHidden();
    setState(TileState::End);
    return 1;
  }
  if (timestamp >= tile->Timestamp) {
    beginIfHidden();
    setState(TileState::Rhythm);
    return 1;
  }
  if (timestamp >= tile->StartTimestamp) {
    beginIfHidden();
    setState(TileState::Start);
    return 1;
  }
  return 0;
}

void ArenaController::UpdateColor(MapColorID newColorID) {
  const GameplayConfigFields& config = GameplayConfigFields::Current();
  const float startDuration = config.StartTileDuration;
  const float endDuration = config.EndTileDuration;
  const float p = Frame().PlayingTime;
  for (TileController* tile : TileControllers) {
    // Recolours just the tiles around the clock: at time 10 with durations 2 and 1, those with
    // beats from 9 to 12. Older ones are passed over, and the first beyond 12 ends the loop.
    if (tile->Timestamp > p + startDuration) break;
    if (tile->Timestamp >= p - endDuration && !tile->IsTileColorChange) tile->UpdateColor(newColorID, true);
  }
}

}  // namespace game
