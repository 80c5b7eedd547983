/*
 * Tests the path geometry without a game world. Segments are sampled into timed points; a time
 * becomes an index into those points, and the index an interpolated position and heading. The last
 * test covers a separate function, a sideways wave computed from time alone.
 */
#include "arena/arena_path.h"

#include <gtest/gtest.h>

#include <cmath>

using game::ArenaPath;
using game::FuncArenaPath;

namespace {
constexpr float kRunSpeed = 50, kViewRange = 22;

// The game's path: one straight, level segment to the end of the last tile.
ArenaPath GamePath(float end) {
  ArenaPath::Direction d;
  d.duration = end;
  return ArenaPath(0, 0, kRunSpeed, {d}, 2, 2);
}

// The lane offset is turned by the point's rotation, so x runs across the path whatever its
// heading.
glm::vec3 Beside(const ArenaPath& path, float t, float x) {
  ArenaPath::Point p = path.GetPoint(path.TimestampToIndex(t));
  return p.position + p.rotation * glm::vec3(kViewRange * x, 0, 0);
}

void ExpectNear(const glm::vec3& a, const glm::vec3& b, float tol = 1e-3f) {
  EXPECT_NEAR(a.x, b.x, tol);
  EXPECT_NEAR(a.y, b.y, tol);
  EXPECT_NEAR(a.z, b.z, tol);
}
}  // namespace

TEST(ArenaPath, TheGamesStraightRunMapsTimeAndLaneToTheWorld) {
  ArenaPath path = GamePath(60 + 50);
  ASSERT_EQ(path.ArenaPoints().size(), 2u);  // no turning: the segment adds only its end
  ExpectNear(Beside(path, 12, 0.5f), {11, 0, 600});
  ExpectNear(Beside(path, -1, 0), {0, 0, 0});
  ExpectNear(Beside(path, 200, 0), {0, 0, 5500});
  // The index is fractional: with points at 0 and 110 s, 55 s falls halfway between index 0 and
  // index 1.
  EXPECT_FLOAT_EQ(path.TimestampToIndex(55), 0.5f);
}

TEST(ArenaPath, ACurvedSegmentTurnsAQuarterCirclePerSecondOnItsRadius) {
  ArenaPath::Direction d;
  d.duration = 1;
  d.arcSpeed = 90;
  ArenaPath::Point end = d.GetPoint(ArenaPath::Point{}, 1);
  // The arc is 1 long, and a quarter circle of length 1 has radius 2 / pi = 0.6366.
  const float r = 180.0f / (90.0f * 3.14159265f);
  EXPECT_NEAR(r, 0.6366f, 1e-3);
  ExpectNear(end.position, {r, 0, r});
  ExpectNear(end.rotation * glm::vec3(0, 0, 1), {1, 0, 0});  // now heading +x
  // Sampled finely enough that no step turns more than minAngle.
  ArenaPath path(0, 0, 1, {d}, 2, 2);
  EXPECT_EQ(path.ArenaPoints().size(), 45u);  // ceil(90 / 2) samples, the start included
}

TEST(ArenaPath, AJointBetweenSegmentsIsFilletedAndStaysInTimeOrder) {
  ArenaPath::Direction straight, turn;
  straight.duration = 4;
  turn.duration = 4;
  turn.arcSpeed = 30;
  ArenaPath path(0, 0, 10, {straight, turn}, 2, 2);
  const auto& pts = path.ArenaPoints();
  for (size_t i = 1; i < pts.size(); ++i) EXPECT_LE(pts[i - 1].timestamp, pts[i].timestamp) << i;
  ExpectNear(pts.front().position, {0, 0, 0});
  EXPECT_NEAR(pts.back().timestamp, 8, 1e-4);
}

TEST(ArenaPath, LerpClampsAndNormalisesTheRotation) {
  ArenaPath::Point a, b;
  b.timestamp = 2;
  b.position = {0, 0, 4};
  b.rotation = glm::angleAxis(1.0f, glm::vec3(0, 1, 0));
  ArenaPath::Point mid = ArenaPath::Lerp(a, b, 0.5f);
  EXPECT_FLOAT_EQ(mid.timestamp, 1);
  EXPECT_NEAR(glm::length(mid.rotation), 1, 1e-6);
  EXPECT_FLOAT_EQ(ArenaPath::Lerp(a, b, 7).timestamp, 2);
  EXPECT_FLOAT_EQ(ArenaPath::Lerp(a, b, -1).timestamp, 0);
}

TEST(FuncArenaPath, TriangleWave) {
  struct Case {
    float now, expected;
  };
  // The wave starts at 0.5 and climbs at 1 a second, turns at 1 after 0.5 s and at -1 after 2.5 s,
  // and is back after 4 s. A time before t0 runs it backwards: -1 s gives -0.5.
  for (Case c : {Case{0, 0.5f}, Case{0.5f, 1}, Case{1.5f, 0}, Case{2.5f, -1}, Case{4, 0.5f}, Case{-1, -0.5f}})
    EXPECT_NEAR(FuncArenaPath::GetXPosition(c.now, 0, 0.5f, 1, 1), c.expected, 1e-5) << c.now;
  // Scaled: between -0.5 and 0.5 at 1 unit per second, through 0 at t0 = 2.
  EXPECT_NEAR(FuncArenaPath::GetXPosition(2.25f, 2, 0, 1, 0.5f), 0.25f, 1e-5);
  EXPECT_NEAR(FuncArenaPath::GetXPosition(2.75f, 2, 0, 1, 0.5f), 0.25f, 1e-5);
  // Without the last argument the limit is 1: up to 1 at 1 s, then down to -1 at 3 s.
  EXPECT_NEAR(FuncArenaPath::GetXPosition(3, 0, 0, 1), -1, 1e-5);
}
