/*
 * Keeps one entry of MapColors current and switches between entries by starting a hide on the old
 * one and a show on the new one. Initialize sets the first scheme without a fade; UpdateColor then
 * changes it and writes the id back to the owning MapController. The idle path and road scrolling
 * are independent of the colour.
 */
#include "gameplay/map_color_controller.h"

#include <glm/vec4.hpp>

#include "arena/arena_path_controller.h"
#include "engine/core/game_object.h"
#include "gameplay/gameplay_controller.h"
#include "gameplay/map_controller.h"
#include "run/gameplay_config_fields.h"

namespace game {

MapController* MapColorController::Owner() {
  // Looked up on first use and kept; a failed lookup is tried again on the next call.
  if (!_mapController && gameObject()) _mapController = gameObject()->GetComponentInParent<game::MapController>();
  return _mapController.Get();
}

MapColor* MapColorController::FindColor(MapColorID id) {
  for (MapColor& c : MapColors)
    if (c.MapColorID == id) return &c;
  return nullptr;
}

void MapColorController::Initialize(MapColorID startColorID) {
  CurrentColor = nullptr;
  for (MapColor& c : MapColors) {
    // If two schemes share the id, only the first is shown, which matches what FindColor returns.
    const bool shown = c.MapColorID == startColorID && !CurrentColor;
    c.ActiveMapColor(shown);
    if (shown) CurrentColor = &c;
  }
}

void MapColorController::UpdateColor(MapColorID nextColor) {
  MapColor* next = FindColor(nextColor);
  if (!next) return;  // authored maps hold every id their queue can produce
  if (CurrentColor) CurrentColor->HideMapColor();
  next->ShowMapColor();
  CurrentColor = next;
  if (game::MapController* owner = Owner()) owner->CurrentColorID = nextColor;
}

void MapColorController::UpdateIdlePath(float playingTime) {
  GameplayController* c = Controller();
  if (!c || !c->ArenaPathController || !IdlePath) return;
  _centerPoint = c->ArenaPathController->GetPoint(playingTime);
  IdlePath->SetPosition(_centerPoint.position);
  IdlePath->SetRotation(_centerPoint.rotation);
}

void MapColorController::ActiveMovingWay(bool active) {
  const GameplayConfigFields* config = GameplayConfigFields::Instance();
  // Stopping is a scroll speed of 0, so the road stays visible but stands still.
  const float speed = active ? (config ? config->MovingWaySpeed : GameplayConfigFields().MovingWaySpeed) : 0.0f;
  for (engine::MeshRenderer* way : MovingWays)
    if (way) way->material()->SetVector(ScrollSpeed, glm::vec4(0, speed, 0, 0));
}

}  // namespace game
