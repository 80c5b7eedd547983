#pragma once
// ArenaPathController: the run's path, built once at set-up, and the queries that place tiles,
// the character, the camera and the scenery beside its centre line.
#include <memory>
#include <vector>

#include "arena/arena_path.h"
#include "run/gameplay_child.h"

namespace game {

class ArenaPathController : public GameplayChild {
 public:
  std::shared_ptr<const ArenaPath> Path;

  void Initialize();
  std::vector<ArenaPath::Direction> GenerateDirections() const;

  ArenaPath::Point GetPoint(float timestamp) const;
  ArenaPath::HopPosition GetPoint(float timestamp, float xPosition) const;
  ArenaPath::HopPosition GetPoint(const ArenaPath::Point& point, float xPosition) const;
  ArenaPath::HopPosition GetPoint(float timestamp, float xPosition, float yPosition) const;
  ArenaPath::HopPosition GetPoint(const ArenaPath::Point& point, float xPosition, float yPosition) const;

 private:
  float _viewRange = 22;
};

}  // namespace game
