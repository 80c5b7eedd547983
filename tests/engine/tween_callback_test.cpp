// When a tween starts, reads its start value and calls back, within and across updates.
#include "tests/engine/tween_fixture.h"

#include "engine/core/time.h"

// A Step is 0.25 s, and the first one after creation counts as zero elapsed. With a delay and a
// duration of 0.5 s each, the tween starts on the third Step, is half-way on the fourth and
// completes on the fifth.
TEST_F(TweenTest, CallbackOrderAcrossTheLifeOfATween) {
  auto t = tweens
               .To(
                   [this] {
                     // Logging the getter shows that it is read once, after OnStart and before the
                     // first set.
                     events.push_back("get");
                     return value;
                   },
                   [this](float v) { events.push_back("set " + std::to_string(v).substr(0, 4)); }, 1.0f, 0.5f)
               .SetEase(engine::Ease::Linear)
               .SetDelay(0.5f)
               .OnStart([this] { events.push_back("start"); })
               .OnUpdate([this] { events.push_back("update"); })
               .OnComplete([this] { events.push_back("complete"); });
  Step(2);  // the creation frame starts the clock; a quarter of the delay runs
  EXPECT_TRUE(events.empty());
  Step();  // the delay is over
  EXPECT_EQ(events, (std::vector<std::string>{"start", "get", "set 0.00", "update"}));
  events.clear();
  Step();
  EXPECT_EQ(events, (std::vector<std::string>{"set 0.50", "update"}));
  events.clear();
  Step();
  EXPECT_EQ(events, (std::vector<std::string>{"set 1.00", "update", "complete"}));
  EXPECT_FALSE(t.IsActive());
  events.clear();
  Step(3);
  EXPECT_TRUE(events.empty());
}

// OnStart must run before the getter, or its change would be overwritten by a tween starting from
// 4. From 6 to 10 over 1 s, two Steps later the value is 6 + 4 * 0.5 = 8.
TEST_F(TweenTest, StartValueIsReadWhenTheDelayEndsAndAfterOnStart) {
  value = 0;
  FloatTo(10, 1).SetEase(engine::Ease::Linear).SetDelay(0.5f).OnStart([this] { value += 2; });
  Step();
  value = 4;  // changed during the delay
  Step(2);    // starts: OnStart makes it 6, and the tween runs from there
  EXPECT_FLOAT_EQ(value, 6);
  Step(2);
  EXPECT_FLOAT_EQ(value, 8);
  Step(2);
  EXPECT_FLOAT_EQ(value, 10);
}

TEST_F(TweenTest, CreatedTweenStartsByItselfAndTakesExactlyItsDuration) {
  Step();  // some earlier frames
  auto t = FloatTo(1, 1).SetEase(engine::Ease::Linear);
  // The handle is active from creation, before any update has run.
  EXPECT_TRUE(t.IsActive());
  EXPECT_FLOAT_EQ(value, 0);
  Step();
  EXPECT_FLOAT_EQ(value, 0);  // started, at zero elapsed
  Step(3);
  EXPECT_FLOAT_EQ(value, 0.75f);
  EXPECT_TRUE(t.IsActive());
  Step();
  EXPECT_FLOAT_EQ(value, 1);
  EXPECT_FALSE(t.IsActive());
}

// The update that crosses the end of the delay spends what is left on the animation: 0.25 - 0.1 =
// 0.15. Dropping the remainder would leave the value at 0.
TEST_F(TweenTest, DelayLeftoverCarriesIntoTheAnimation) {
  FloatTo(1, 1).SetEase(engine::Ease::Linear).SetDelay(0.1f);
  Step(2);  // 0.25 s after the start: 0.15 s of animation
  EXPECT_NEAR(value, 0.15f, 1e-6);
}

// With no duration there is no elapsed fraction to compute, so the tween must go straight to its
// end value and complete, even though its first update counts zero elapsed.
TEST_F(TweenTest, ZeroDurationCompletesOnItsFirstUpdate) {
  int completes = 0;
  FloatTo(3, 0).OnComplete([&] { ++completes; });
  Step();
  EXPECT_FLOAT_EQ(value, 3);
  EXPECT_EQ(completes, 1);
}

// The callback adds a tween while the update is still going through them. The new one must wait:
// second keeps -1, a value outside the 5 to 6 range, until the next Step sets the start value 5.
TEST_F(TweenTest, TweenCreatedInACallbackFirstRunsInTheNextUpdate) {
  float second = -1;
  FloatTo(1, 0.25f).OnComplete([&] { tweens.Value(5, 6, 1, [&](float v) { second = v; }); });
  Step(2);  // the first completes
  EXPECT_FLOAT_EQ(second, -1);
  Step();
  EXPECT_FLOAT_EQ(second, 5);
}

TEST_F(TweenTest, ValueTweenReportsEveryStepAndExactlyItsEnd) {
  std::vector<float> seen;
  tweens.Value(2, 4, 1, [&](float v) { seen.push_back(v); }).SetEase(engine::Ease::Linear);
  // Six Steps but five values: 0, 0.25, 0.5, 0.75 and 1 s elapsed, then nothing once the tween is
  // complete.
  Step(6);
  EXPECT_EQ(seen, (std::vector<float>{2, 2.5f, 3, 3.5f, 4}));
}

TEST_F(TweenTest, UnscaledTweensIgnoreTheTimeScale) {
  float scaled = 0, unscaled = 0;
  tweens.Value(0, 1, 1, [&](float v) { scaled = v; }).SetEase(engine::Ease::Linear);
  // SetUpdate(true) puts this tween on unscaled time.
  tweens.Value(0, 1, 1, [&](float v) { unscaled = v; }).SetEase(engine::Ease::Linear).SetUpdate(true);
  Step();
  engine::Time::SetTimeScale(0);
  Step(2);
  EXPECT_FLOAT_EQ(scaled, 0);
  EXPECT_FLOAT_EQ(unscaled, 0.5f);
  engine::Time::SetTimeScale(2);
  // At scale 2 one Step adds 0.5 s to the scaled tween, which had stood at 0, and still 0.25 s to
  // the other.
  Step();
  EXPECT_FLOAT_EQ(scaled, 0.5f);
  EXPECT_FLOAT_EQ(unscaled, 0.75f);
}

TEST_F(TweenTest, TypedTweensInterpolateTheirValueType) {
  glm::vec2 v2(0);
  glm::vec3 v3(1);
  engine::Color c(0, 0, 0, 1);
  glm::quat q(1, 0, 0, 0);
  tweens.To([&] { return v2; }, [&](glm::vec2 v) { v2 = v; }, glm::vec2(4, -2), 1).SetEase(engine::Ease::Linear);
  tweens.To([&] { return v3; }, [&](glm::vec3 v) { v3 = v; }, glm::vec3(3, 1, -1), 1).SetEase(engine::Ease::Linear);
  tweens.To([&] { return c; }, [&](engine::Color v) { c = v; }, engine::Color(1, 0.5f, 0, 0), 1)
      .SetEase(engine::Ease::Linear);
  const glm::quat end = glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0));
  tweens.To([&] { return q; }, [&](glm::quat v) { q = v; }, end, 1).SetEase(engine::Ease::Linear);
  Step(3);  // half-way
  EXPECT_NEAR(v2.x, 2, 1e-5);
  EXPECT_NEAR(v2.y, -1, 1e-5);
  EXPECT_NEAR(v3.x, 2, 1e-5);
  EXPECT_NEAR(v3.z, 0, 1e-5);
  EXPECT_NEAR(c.g, 0.25f, 1e-5);
  EXPECT_NEAR(c.a, 0.5f, 1e-5);
  // A rotation is interpolated along its arc, so half-way is half the angle about the same axis.
  EXPECT_NEAR(glm::degrees(glm::angle(q)), 45, 1e-3);
  EXPECT_NEAR(glm::axis(q).y, 1, 1e-4);
}

TEST_F(TweenTest, RotationsGoTheShortWayRound) {
  // Quaternion: from 170 to -170 degrees about z is a 20-degree turn through 180.
  glm::quat q = glm::angleAxis(glm::radians(170.0f), glm::vec3(0, 0, 1));
  tweens.To([&] { return q; }, [&](glm::quat v) { q = v; }, glm::angleAxis(glm::radians(-170.0f), glm::vec3(0, 0, 1)), 1)
      .SetEase(engine::Ease::Linear);
  // Euler: each axis separately, 350 -> 10 passes through 0.
  glm::vec3 e(350, 0, 90);
  tweens.ToEulerShortest([&] { return e; }, [&](glm::vec3 v) { e = v; }, glm::vec3(10, 0, 0), 1)
      .SetEase(engine::Ease::Linear);
  Step(3);
  const glm::vec3 z = q * glm::vec3(1, 0, 0);
  EXPECT_NEAR(z.x, -1, 1e-4);  // at 180 degrees
  // 350 to 10 is taken as +20, so half-way is 350 + 10 = 360. The running value is not wrapped
  // back to 0.
  EXPECT_NEAR(e.x, 360, 1e-4);
  EXPECT_NEAR(e.z, 45, 1e-4);
}

TEST_F(TweenTest, ShakeSwingsAroundTheStartAndReturnsToIt) {
  glm::vec3 v(1);
  float furthest = 0;
  bool done = false;
  tweens.Shake([&] { return v; }, [&](glm::vec3 x) { v = x; }, 1, glm::vec3(0.5f), 10, 90, true)
      .OnUpdate([&] { furthest = std::max(furthest, glm::length(v - glm::vec3(1))); })
      .OnComplete([&] { done = true; });
  // Short frames sample the swing at many points, which quarter-second Steps would not. 70 frames
  // of 1/60 s run just past the 1 s duration.
  world.Steps(70, 1.0 / 60);
  EXPECT_TRUE(done);
  EXPECT_GT(furthest, 0.1f);
  // Each axis may move by up to 0.5, so the offset's length is at most 0.5 * sqrt(3), about 0.866.
  EXPECT_LE(furthest, 0.5f * std::sqrt(3.0f) + 1e-4f);
  // Compared exactly: the shake must hand back its start value, without a small leftover offset.
  EXPECT_EQ(v, glm::vec3(1));
}
