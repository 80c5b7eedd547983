#pragma once
// ArenaPath maps beat time to a place and an orientation on the run: a chain of segments
// (Directions), blended by Bézier fillets, sampled into timed points and interpolated linearly.
#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>
#include <vector>

namespace game {

class ArenaPath {
 public:
  struct Point {
    float timestamp = 0;
    float forwardPosition = 0;
    glm::vec3 position{0.0f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
  };

  struct Direction {
    float duration = 0;
    float speed = 1;
    float arcSpeed = 0;     // degrees per second about up
    float upAngle = 0;      // degrees
    float zAngle = 0;       // degrees
    float spiralSpeed = 0;  // degrees per second about forward

    Point GetPoint(const Point& startPoint, float time) const;
  };

  struct HopPosition {
    float xPosition = 0;
    glm::vec3 position{0.0f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 Upward() const { return rotation * glm::vec3(0, 1, 0); }
  };

  ArenaPath(float startTimestamp, float startForwardPosition, float startSpeed, std::vector<Direction> directions,
            float minAngle, float smoothRange);

  const std::vector<Point>& ArenaPoints() const { return _points; }
  float TimestampToIndex(float timestamp) const;
  Point GetPoint(float index) const;

  static float GetMinDeltaTime(float torqueSpeed, float minAngle);
  static int GetCount(float duration, float deltaTime);
  static Point Lerp(const Point& p1, const Point& p2, float t);
  static Point GetSmoothPoint(std::vector<Point> pointValues, float amount);
  static void LerpPoints(std::vector<Point>& pointValues, float amount);

 private:
  void AddPoints(std::vector<Point>& pointValues, const Direction& direction, int pointCount) const;
  std::vector<Point> SmoothPoint(float timestamp, float smoothRange, int smoothPointCount, int pointCount) const;
  void ReplacePoint(const std::vector<Point>& newPoints, std::vector<Point>& pointValues) const;

  std::vector<Point> _points;
};

// Triangle waves for sideways motion.
class FuncArenaPath {
 public:
  // Between -clampX and +clampX, through x0 at t0, at sideMoveSpeed units per second.
  static float GetXPosition(float currentTimestamp, float originTimestamp, float originXPosition, float sideMoveSpeed,
                            float clampX);
  // The same wave between -1 and 1, unscaled.
  static float GetXPosition(float currentTimestamp, float originTimestamp, float originXPosition, float sideMoveSpeed);
};

}  // namespace game
