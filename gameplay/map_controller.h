#pragma once
// MapController: picks the scenery's map type and starting colour, prepares the run's sequence
// of colours, and forwards play, stop, colour, highlight and idle-path calls to the current map.
#include <deque>
#include <vector>

#include "run/gameplay_child.h"
#include "run/map_ids.h"

namespace game {

class MapColorController;

class MapController : public GameplayChild {
 public:
  // How many colours a run has in store: the opening show takes three, colour-change tiles the rest.
  static constexpr int kQueueLength = 20;

  std::vector<MapColorController*> MapColorControllers;
  MapTypeID CurrentMapID = MapTypeID::Map1;
  MapColorID CurrentColorID = MapColorID::Color1;
  std::deque<MapColorID> QueueColorID;
  MapColorController* CurrentMapController = nullptr;

  void Initialize();
  void MakeQueueColorID(MapColorID startColorID);
  // The next queued colour. An emptied queue is continued by the same rule from the last colour
  // taken, so a level with many colour changes keeps changing colour.
  MapColorID DequeueColorID();
  void StartPlay();
  void StopPlay();
  void UpdateColor(MapColorID nextColor);
  void ActiveHighlight(bool active);
  void ActiveChangeColor(bool active);
  void UpdateIdlePath();

 private:
  MapColorID NextColor(MapColorID current) const;
  MapColorID _lastQueued = MapColorID::Color1;
};

}  // namespace game
