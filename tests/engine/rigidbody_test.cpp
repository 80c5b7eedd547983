/*
 * Compares a body's motion with a closed formula instead of a second simulation. A TestWorld, made
 * before any object, advances frames, and the fixed steps run inside them. The first test makes a
 * frame as long as a fixed step, so frames and steps match; the second uses 60 fps frames, where
 * the number of steps follows from scaled time.
 */
#include "engine/physics/rigidbody.h"

#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "tests/support/test_world.h"

using engine::GameObject;
using engine::Rigidbody;
using glm::vec3;

namespace {
constexpr float kStep = 0.02f;  // the fixed step

// Semi-implicit Euler after n steps: v_n = v0 + n g dt, x_n = x0 + n v0 dt + g dt^2 n (n + 1) / 2.
vec3 Expected(vec3 x0, vec3 v0, vec3 g, int n) {
  const float fn = static_cast<float>(n);
  // From rest with g = -9.81, 25 steps give 9.81 * 0.0004 * 25 * 26 / 2, a fall of about 1.275;
  // the continuous formula would give 1.226.
  return x0 + fn * v0 * kStep + g * kStep * kStep * fn * (fn + 1) / 2.0f;
}
}  // namespace

TEST(Rigidbody, FallsUnderGravityInFixedSteps) {
  struct Case {
    vec3 v0;
    bool useGravity;
    bool kinematic;
    vec3 gravity;
  };
  const vec3 g = engine::Physics::kDefaultGravity;
  const Case cases[] = {
      {{0, 0, 0}, true, false, g},
      {{0, -3, 3}, true, false, g},  // dropping forward and down
      {{1, 2, 0}, false, false, g},
      {{0, -3, 3}, true, true, g},
      {{0, 0, 0}, true, false, {0, -1, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.useGravity << c.kinematic << c.gravity.y);
    tt::test::TestWorld tw;
    engine::Physics::SetGravity(c.gravity);
    auto* parent = GameObject::Create("parent");
    parent->transform()->localPosition = {0, 5, 0};
    auto* body = GameObject::Create("body", parent);
    body->transform()->localPosition = {1, 0, 0};
    auto* rb = body->AddComponent<Rigidbody>();
    rb->velocity = c.v0;
    rb->useGravity = c.useGravity;
    rb->isKinematic = c.kinematic;
    tw.Steps(25, kStep);
    const vec3 start{1, 5, 0};
    // The parent's 5 and the body's own 1 make the world start (1, 5, 0). Without gravity, v0 =
    // (1, 2, 0) ends at (1.5, 6, 0) after half a second.
    const vec3 expected = c.kinematic ? start : Expected(start, c.v0, c.useGravity ? c.gravity : vec3(0), 25);
    const vec3 got = body->transform()->position();
    EXPECT_NEAR(got.x, expected.x, 1e-4);
    EXPECT_NEAR(got.y, expected.y, 1e-4);
    EXPECT_NEAR(got.z, expected.z, 1e-4);
    const vec3 v = c.kinematic || !c.useGravity ? c.v0 : c.v0 + 25.0f * kStep * c.gravity;
    EXPECT_NEAR(rb->velocity.y, v.y, 1e-4);
  }
}

TEST(Rigidbody, StepsFollowScaledTimeAndStopWhenInactive) {
  tt::test::TestWorld tw;
  auto* body = GameObject::Create("body");
  auto* rb = body->AddComponent<Rigidbody>();
  tw.Steps(60);  // one second of 60 fps frames: 50 fixed steps
  EXPECT_NEAR(rb->velocity.y, -9.81f, 1e-4);
  body->SetActive(false);
  tw.Steps(60);
  EXPECT_NEAR(rb->velocity.y, -9.81f, 1e-4);
  body->SetActive(true);
  engine::Time::SetTimeScale(0.5f);
  tw.Steps(60);  // half a second of scaled time: 25 more steps
  // 50 + 25 steps make 1.5 s; those missed while inactive are not made up.
  EXPECT_NEAR(rb->velocity.y, -9.81f * 1.5f, 1e-3);
}
