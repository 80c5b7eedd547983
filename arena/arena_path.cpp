/*
 * Builds a path by chaining segments from the end of one to the start of the next, rounds the
 * joints, and answers lookups by time. The constructor edits a local list and copies it to _points
 * after each stage, because smoothing and replacing look times up in _points while the local list
 * changes. A lookup takes two steps: TimestampToIndex gives a fractional index and GetPoint
 * interpolates around it. The triangle waves at the end are independent of the path.
 */
#include "arena/arena_path.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace game {

namespace {
constexpr float kPi = 3.14159265358979f;
float Rad(float degrees) { return degrees * kPi / 180.0f; }
glm::quat AxisAngle(float degrees, const glm::vec3& axis) { return glm::angleAxis(Rad(degrees), axis); }

// Folds a into [-1, 1] as a triangle wave of period 4.
float Fold(float a) {
  a = std::fmod(a, 4.0f);  // the remainder takes the sign of the dividend
  if (a < -2) a += 4;
  if (a > 2) a -= 4;
  // Here a lies in [-2, 2], and the parts beyond 1 and -1 are mirrored back: 1.5 gives 0.5, while
  // 3 was already moved to -1 and stays there.
  if (a > 1)
    a = 2 - a;
  else if (a < -1)
    a = -2 - a;
  return a;
}
}  // namespace

ArenaPath::Point ArenaPath::Direction::GetPoint(const Point& s, float time) const {
  const float h = std::cos(Rad(upAngle)) * speed;
  const float v = std::sin(Rad(upAngle)) * speed;
  const float theta = arcSpeed * time;
  // The diameter of the turning circle: the length of a full turn divided by pi. At h = 10 and 90
  // degrees per second a turn is 40 long, so r is about 6.37, and after one second both lateral
  // and forward equal r. A zero arcSpeed makes this infinite or NaN, which selects the straight
  // line. A negative one flips r and so turns the other way.
  const float c = h * (360.0f / arcSpeed) / kPi;
  float lateral = 0, forward = 0;
  if (!std::isfinite(c)) {
    forward = h * time;
  } else {
    const float r = c / 2;
    lateral = r + r * std::cos(Rad(180.0f - theta));
    forward = r * std::sin(Rad(180.0f - theta));
  }
  const glm::quat roll = AxisAngle(zAngle, {0, 0, 1});
  const glm::vec3 local = roll * glm::vec3(lateral, v * time, forward);
  // Yaw turns +z toward +x; a negative pitch about x lifts +z toward +y; roll turns +x toward +y.
  const glm::quat q = roll * (AxisAngle(theta, {0, 1, 0}) * AxisAngle(-upAngle, {1, 0, 0}) *
                              AxisAngle(spiralSpeed * time, {0, 0, 1}));
  Point p;
  p.timestamp = s.timestamp + time;
  // Counts length along the path, climb included, not the straight distance from the start.
  p.forwardPosition = s.forwardPosition + speed * time;
  p.position = s.position + s.rotation * local;
  p.rotation = s.rotation * q;
  return p;
}

ArenaPath::ArenaPath(float startTimestamp, float startForwardPosition, float startSpeed,
                     std::vector<Direction> directions, float minAngle, float smoothRange) {
  for (auto& d : directions) d.speed *= startSpeed;
  std::vector<Point> points;
  Point start;
  start.timestamp = startTimestamp;
  start.forwardPosition = startForwardPosition;
  points.push_back(start);
  for (const Direction& d : directions) {
    // Picks a step in which neither the turn nor the spiral exceeds minAngle: 16 degrees per
    // second with a minAngle of 2 gives 0.125 s, a count of 8 for one second.
    float deltaTime = std::min({GetMinDeltaTime(d.arcSpeed, minAngle), GetMinDeltaTime(d.spiralSpeed, minAngle), d.duration});
    AddPoints(points, d, GetCount(d.duration, deltaTime));
  }
  _points = points;
  float joint = 0;
  for (size_t k = 0; k + 1 < directions.size(); ++k) {
    joint += directions[k].duration;
    const Direction& a = directions[k];
    const Direction& b = directions[k + 1];
    float deltaTime = a.duration;
    // The fillet takes the finest step that either neighbour asks for; the fixed angles are
    // treated here as if they were rates.
    for (float rate : {a.arcSpeed, a.spiralSpeed, a.zAngle, a.upAngle, b.arcSpeed, b.spiralSpeed, b.zAngle, b.upAngle})
      deltaTime = std::min(deltaTime, GetMinDeltaTime(rate, minAngle));
    int m = GetCount(smoothRange * 2, deltaTime);
    auto smoothed = SmoothPoint(joint, smoothRange, 32, m);
    ReplacePoint(smoothed, points);
    _points = points;
  }
}

float ArenaPath::GetMinDeltaTime(float torqueSpeed, float minAngle) {
  // A rate of zero sets no limit, so the largest float lets the other candidates win the minimum.
  if (torqueSpeed == 0) return std::numeric_limits<float>::max();
  return minAngle / std::fabs(torqueSpeed);
}

int ArenaPath::GetCount(float duration, float deltaTime) {
  int n = static_cast<int>(std::ceil(duration / deltaTime));
  // At least 2, since callers divide by the count minus one.
  return n < 3 ? 2 : n;
}

void ArenaPath::AddPoints(std::vector<Point>& pointValues, const Direction& direction, int pointCount) const {
  // A copy, because push_back may move the storage. The loop starts at 1 so that this point is not
  // added twice; a count of 3 adds the middle and the end.
  const Point s = pointValues.back();
  for (int i = 1; i < pointCount; ++i)
    pointValues.push_back(direction.GetPoint(s, static_cast<float>(i) / (pointCount - 1) * direction.duration));
}

std::vector<ArenaPath::Point> ArenaPath::SmoothPoint(float timestamp, float smoothRange, int smoothPointCount,
                                                     int pointCount) const {
  std::vector<Point> controls;
  controls.reserve(smoothPointCount);
  for (int i = 0; i < smoothPointCount; ++i) {
    // Spreads the controls evenly over smoothRange, centred on the joint: a joint at 10 with a
    // range of 2 uses 9 to 11. The curve starts and ends on the existing path, so it joins without
    // a gap.
    float t = timestamp - smoothRange / 2 + static_cast<float>(i) / (smoothPointCount - 1) * smoothRange;
    controls.push_back(GetPoint(TimestampToIndex(t)));
  }
  std::vector<Point> out;
  out.reserve(pointCount);
  for (int i = 0; i < pointCount; ++i) out.push_back(GetSmoothPoint(controls, static_cast<float>(i) / (pointCount - 1)));
  return out;
}

void ArenaPath::ReplacePoint(const std::vector<Point>& newPoints, std::vector<Point>& pointValues) const {
  if (newPoints.empty()) return;
  // Rounding inwards selects the old points inside the new span: from index 3.2 to 6.5, points 4,
  // 5 and 6 go and the new ones enter at 4. From 3.2 to 3.7 nothing is erased.
  int i0 = static_cast<int>(std::ceil(TimestampToIndex(newPoints.front().timestamp)));
  int i1 = static_cast<int>(std::floor(TimestampToIndex(newPoints.back().timestamp)));
  i0 = std::clamp(i0, 0, static_cast<int>(pointValues.size()));
  if (i1 >= i0) pointValues.erase(pointValues.begin() + i0, pointValues.begin() + std::min<int>(i1 + 1, pointValues.size()));
  pointValues.insert(pointValues.begin() + i0, newPoints.begin(), newPoints.end());
}

// De Casteljau's algorithm: each pass blends neighbours and drops one point until the curve's
// point is left. The list is taken by value because the passes destroy it, and it must not be
// empty.
ArenaPath::Point ArenaPath::GetSmoothPoint(std::vector<Point> pointValues, float amount) {
  while (pointValues.size() > 1) LerpPoints(pointValues, amount);
  return pointValues.front();
}

void ArenaPath::LerpPoints(std::vector<Point>& pointValues, float amount) {
  for (size_t j = 0; j + 1 < pointValues.size(); ++j) pointValues[j] = Lerp(pointValues[j], pointValues[j + 1], amount);
  pointValues.pop_back();
}

ArenaPath::Point ArenaPath::Lerp(const Point& p1, const Point& p2, float t) {
  t = std::clamp(t, 0.0f, 1.0f);
  Point p;
  p.timestamp = p1.timestamp + (p2.timestamp - p1.timestamp) * t;
  p.forwardPosition = p1.forwardPosition + (p2.forwardPosition - p1.forwardPosition) * t;
  p.position = p1.position + (p2.position - p1.position) * t;
  // Normalised linear interpolation, along the shorter arc.
  glm::quat b = glm::dot(p1.rotation, p2.rotation) < 0 ? -p2.rotation : p2.rotation;
  p.rotation = glm::normalize(p1.rotation * (1 - t) + b * t);
  return p;
}

float ArenaPath::TimestampToIndex(float t) const {
  if (_points.empty() || t <= _points.front().timestamp) return 0;
  for (size_t i = 1; i < _points.size(); ++i) {
    // The strict comparison picks the later of two points with equal times. For times 0, 2 and 4,
    // t = 3 gives 1.5; times outside the path give its first or last index.
    if (_points[i].timestamp > t) {
      float span = _points[i].timestamp - _points[i - 1].timestamp;
      float f = span == 0 ? 0 : std::clamp((t - _points[i - 1].timestamp) / span, 0.0f, 1.0f);
      return static_cast<float>(i - 1) + f;
    }
  }
  return static_cast<float>(_points.size() - 1);
}

ArenaPath::Point ArenaPath::GetPoint(float index) const {
  if (index <= 0) return _points.front();
  const float last = static_cast<float>(_points.size() - 1);
  // Also keeps i + 1 below in range. The constructor's start point ensures that the list is not
  // empty.
  if (index >= last) return _points.back();
  const size_t i = static_cast<size_t>(std::floor(index));
  return Lerp(_points[i], _points[i + 1], index - static_cast<float>(i));
}

float FuncArenaPath::GetXPosition(float now, float t0, float x0, float sideMoveSpeed, float clampX) {
  // Works in units of clampX, which must not be zero. From x0 = 1 at speed 1 with clampX 2, three
  // seconds give Fold(2) = 0: up to 2, then back down.
  return Fold(x0 / clampX + (now - t0) * (sideMoveSpeed / clampX)) * clampX;
}

float FuncArenaPath::GetXPosition(float now, float t0, float x0, float sideMoveSpeed) {
  return Fold((now - t0) * sideMoveSpeed + x0);
}

}  // namespace game
