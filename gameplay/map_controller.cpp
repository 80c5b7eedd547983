/*
 * Chooses one map from MapColorControllers and a colour for it, then works as a thin front for
 * that map. Initialize must run first: it sets CurrentMapController, which the forwarding calls
 * check and otherwise do nothing. Colours are drawn ahead into QueueColorID and handed out by
 * DequeueColorID; applying one is a separate UpdateColor call.
 */
#include "gameplay/map_controller.h"

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "gameplay/gameplay_controller.h"
#include "gameplay/map_color_controller.h"
#include "gameplay/map_environment.h"
#include "run/gameplay_status.h"
#include "songs/game_preferences.h"

namespace game {

namespace {
// The map picked at launch; the preferences live outside the gameplay scene and are not created
// here when absent (a bare gameplay scene in tools and tests plays the first map).
int PickedMapID() {
  const engine::World* world = engine::World::Current();
  const GamePreferences* prefs = world ? world->FindObjectOfType<GamePreferences>(true) : nullptr;
  return prefs ? prefs->PlayingMapID : 0;
}
}  // namespace

void MapController::Initialize() {
  // Every map is switched off first, so only the chosen one ends up active.
  for (MapColorController* map : MapColorControllers)
    if (map) map->gameObject()->SetActive(false);
  CurrentMapID = static_cast<MapTypeID>(PickedMapID());
  // The random colour is drawn from the enum, not from the map's own schemes, so it also relies on
  // the fallback below.
  CurrentColorID = GameplayStatus::ResetColor ? KivRandom::GetRandomEnumValue<MapColorID>()
                                              : static_cast<MapColorID>(GameplayStatus::CurrentMapColorID);
  CurrentMapController = nullptr;
  for (MapColorController* map : MapColorControllers)
    if (map && map->MapTypeID == CurrentMapID) {
      CurrentMapController = map;
      break;
    }
  // An id that matches no map selects the first entry, and CurrentMapID is changed to agree with
  // it.
  if (!CurrentMapController && !MapColorControllers.empty()) {
    CurrentMapController = MapColorControllers.front();
    CurrentMapID = CurrentMapController->MapTypeID;
  }
  if (!CurrentMapController) return;
  // A stored colour this map lacks (an old status) falls back to the map's first scheme.
  if (!CurrentMapController->FindColor(CurrentColorID) && !CurrentMapController->MapColors.empty())
    CurrentColorID = CurrentMapController->MapColors.front().MapColorID;
  CurrentMapController->gameObject()->SetActive(true);
  CurrentMapController->Initialize(CurrentColorID);
  MakeQueueColorID(CurrentColorID);
  UpdateIdlePath();
}

// Needs a current map; both callers check for one before calling.
MapColorID MapController::NextColor(MapColorID current) const {
  const auto& colors = CurrentMapController->MapColors;
  const int n = static_cast<int>(colors.size());
  if (n == 0) return current;
  if (CurrentMapController->ChangeSequentially) {
    // Steps through the list and wraps: with three schemes, the one at index 2 is followed by (2 +
    // 1) % 3 = 0. A colour not in the list restarts at the first.
    for (int i = 0; i < n; ++i)
      if (colors[static_cast<size_t>(i)].MapColorID == current) return colors[static_cast<size_t>((i + 1) % n)].MapColorID;
    return colors.front().MapColorID;
  }
  // Needs a second scheme to differ; with only one the draw keeps it rather than spinning.
  bool other = false;
  for (const MapColor& c : colors) other = other || c.MapColorID != current;
  if (!other) return current;
  MapColorID next;
  // Redraws until the colour changes; the check above guarantees that such a scheme exists, so the
  // loop can end.
  do {
    next = colors[static_cast<size_t>(KivRandom::Range(0, n))].MapColorID;
  } while (next == current);
  return next;
}

// The start colour itself is not queued, since it is already showing. For schemes A, B, C in
// sequence and a start of A, the queue begins B, C, A.
void MapController::MakeQueueColorID(MapColorID startColorID) {
  QueueColorID.clear();
  MapColorID current = startColorID;
  if (!CurrentMapController) return;
  for (int i = 0; i < kQueueLength; ++i) {
    current = NextColor(current);
    QueueColorID.push_back(current);
  }
  // Remembers the tail so that DequeueColorID can carry on from it once the queue runs dry.
  _lastQueued = current;
}

MapColorID MapController::DequeueColorID() {
  if (QueueColorID.empty()) {
    if (!CurrentMapController) return CurrentColorID;
    _lastQueued = NextColor(_lastQueued);
    return _lastQueued;
  }
  MapColorID next = QueueColorID.front();
  QueueColorID.pop_front();
  return next;
}

void MapController::StartPlay() {
  if (CurrentMapController) CurrentMapController->ActiveMovingWay(true);
}

void MapController::StopPlay() {
  if (CurrentMapController) CurrentMapController->ActiveMovingWay(false);
}

void MapController::UpdateColor(MapColorID nextColor) {
  if (CurrentMapController) CurrentMapController->UpdateColor(nextColor);
}

void MapController::ActiveHighlight(bool active) {
  if (CurrentMapController && CurrentMapController->MapEnvironment)
    CurrentMapController->MapEnvironment->ActiveHighlightFX(active);
}

void MapController::ActiveChangeColor(bool active) {
  if (CurrentMapController && CurrentMapController->MapEnvironment)
    CurrentMapController->MapEnvironment->ActiveChangeColorFX(active);
}

void MapController::UpdateIdlePath() {
  GameplayController* c = Controller();
  if (CurrentMapController && c) CurrentMapController->UpdateIdlePath(c->PlayingTime);
}

}  // namespace game
