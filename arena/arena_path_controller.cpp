/*
 * Lays one straight path from time 0 to the end of the last tile and converts a time plus offsets
 * into a place beside it. Initialize must run first; the GetPoint overloads with an offset all end
 * in the last one, which does the placing.
 */
#include "arena/arena_path_controller.h"

#include "level/game_music_data.h"
#include "run/gameplay_config_fields.h"

namespace game {

namespace {
// In degrees per sample and seconds around a joint. A single straight direction has neither turn
// nor joint, so these do not shape the present path.
constexpr float kMinAngle = 2;
constexpr float kSmoothRange = 2;
}  // namespace

std::vector<ArenaPath::Direction> ArenaPathController::GenerateDirections() const {
  ArenaPath::Direction straight;
  const GameMusicData* level = Frame().Level;
  if (level && level->DataTiles && !level->DataTiles->empty()) {
    const auto& last = level->DataTiles->back();
    straight.duration = last.timestamp + last.duration;
  }
  return {straight};
}

void ArenaPathController::Initialize() {
  const GameplayConfigFields& config = GameplayConfigFields::Current();
  const float runSpeed = config.RunSpeed;
  _viewRange = config.ViewRange;
  Path = std::make_shared<ArenaPath>(0.0f, 0.0f, runSpeed, GenerateDirections(), kMinAngle, kSmoothRange);
}

ArenaPath::Point ArenaPathController::GetPoint(float timestamp) const {
  // Before Initialize this yields the default point at the origin. Later, times beyond either end
  // hold the path's end point.
  if (!Path) return {};
  return Path->GetPoint(Path->TimestampToIndex(timestamp));
}

ArenaPath::HopPosition ArenaPathController::GetPoint(float timestamp, float xPosition) const {
  return GetPoint(GetPoint(timestamp), xPosition, 0.0f);
}

ArenaPath::HopPosition ArenaPathController::GetPoint(const ArenaPath::Point& point, float xPosition) const {
  return GetPoint(point, xPosition, 0.0f);
}

ArenaPath::HopPosition ArenaPathController::GetPoint(float timestamp, float xPosition, float yPosition) const {
  return GetPoint(GetPoint(timestamp), xPosition, yPosition);
}

ArenaPath::HopPosition ArenaPathController::GetPoint(const ArenaPath::Point& point, float xPosition,
                                                     float yPosition) const {
  ArenaPath::HopPosition hop;
  hop.xPosition = xPosition;
  // Offsets follow the point's own axes, so they turn with the path. Only xPosition is scaled: 0.5
  // at a view range of 22 is 11 units sideways, while yPosition is already in units.
  hop.position = point.position + point.rotation * glm::vec3(_viewRange * xPosition, yPosition, 0);
  hop.rotation = point.rotation;
  return hop;
}

}  // namespace game
