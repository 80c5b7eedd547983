/*
 * Steps an animator with a three-state controller through fixed frames and checks its state name
 * and normalized time, which grows by frame time times speed divided by clip length. MakeAnimator
 * puts a fresh controller on a new object, and the tests then drive it with Play, SetFloat and
 * world steps. The frame that enters a state leaves its time at 0, so N steps after Play advance
 * the clip by N - 1 frames. The TestWorld is set up before the object is created.
 */
#include "engine/anim/animator.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "tests/support/test_world.h"

using engine::AnimationClip;
using engine::Animator;
using engine::AnimatorController;
using engine::GameObject;

namespace {

constexpr float kDt = 1.0f / 60.0f;

// A character-like controller: an idle loop and jumps whose speed a parameter scales.
std::shared_ptr<const AnimatorController> Character() {
  auto c = std::make_shared<AnimatorController>();
  // The state added first is the one entered by default. The jumps name the parameter that scales
  // them, while Idle names none and keeps its own speed.
  c->AddState("Idle", {"Cat|Idle", 2.0f, true})
      .AddState("Jump Short", {"Cat|Jump Short", 0.5f, false}, 1.0f, "Speed Multiplier")
      .AddState("Jump Normal", {"Cat|Jump Normal", 0.8f, false}, 1.0f, "Speed Multiplier")
      .AddFloat("Speed Multiplier", 1.0f);
  return c;
}

Animator* MakeAnimator() {
  auto* a = GameObject::Create("cat")->AddComponent<Animator>();
  a->SetController(Character());
  return a;
}

}  // namespace

TEST(Animator, EntersTheDefaultStateAndListsItsClips) {
  tt::test::TestWorld tw;
  Animator* a = MakeAnimator();
  EXPECT_EQ(a->currentStateName(), "Idle");
  ASSERT_EQ(a->animationClips().size(), 3u);
  EXPECT_EQ(a->animationClips()[1].name, "Cat|Jump Short");
  EXPECT_FLOAT_EQ(a->animationClips()[2].length, 0.8f);
  EXPECT_FLOAT_EQ(a->GetCurrentAnimatorClipInfo()->length, 2.0f);
  tw.Steps(61);  // the first frame enters, 60 more advance one second of a two-second loop
  EXPECT_NEAR(a->normalizedTime(), 0.5f, 1e-4);
}

TEST(Animator, SpeedMultiplierScalesStateTime) {
  struct Case {
    const char* state;
    float multiplier;
    int frames;
    float expected;  // normalized time
  };
  // Row two: 18 frames are 0.3 s, times 5/3 is 0.5 s of clip, so normalized time reaches 1. Row
  // three: 42 frames are 0.7 s, scaled to 0.5 s of a 0.8 s clip, which gives 0.625.
  const Case cases[] = {
      {"Jump Short", 1.0f, 15, 15 * kDt / 0.5f},
      {"Jump Short", 0.5f / 0.3f, 18, 18 * kDt * (0.5f / 0.3f) / 0.5f},  // a 0.3 s hop: done in 0.3 s
      {"Jump Normal", 0.5f / 0.7f, 42, 42 * kDt * (0.5f / 0.7f) / 0.8f},
      {"Idle", 3.0f, 30, 30 * kDt / 2.0f},  // Idle has no speed parameter
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.state);
    tt::test::TestWorld tw;
    Animator* a = MakeAnimator();
    tw.Step();
    a->SetFloat("Speed Multiplier", c.multiplier);
    a->Play(c.state);
    EXPECT_EQ(a->normalizedTime(), 0.0f);
    tw.Step();  // the frame of Play: time stays 0
    EXPECT_EQ(a->normalizedTime(), 0.0f);
    tw.Steps(c.frames);
    EXPECT_EQ(a->currentStateName(), c.state);
    EXPECT_NEAR(a->normalizedTime(), c.expected, 1e-4);
  }
}

TEST(Animator, PlayRestartsTheCurrentStateAndIgnoresUnknownStates) {
  engine::LogCapture log;
  tt::test::TestWorld tw;
  Animator* a = MakeAnimator();
  a->Play("Jump Short");
  tw.Steps(10);
  EXPECT_GT(a->normalizedTime(), 0.2f);
  a->Play("Jump Short");
  EXPECT_EQ(a->normalizedTime(), 0.0f);
  tw.Steps(3);
  a->Play("Jump Sideways");
  EXPECT_EQ(a->currentStateName(), "Jump Short");
  // The unknown name must leave both state and time alone: three steps since Play are one entering
  // frame and two advancing ones.
  EXPECT_NEAR(a->normalizedTime(), 2 * kDt / 0.5f, 1e-5);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "Jump Sideways"));
  a->SetFloat("Nope", 2.0f);
  // One warning comes from the unknown state and one from the unknown parameter.
  EXPECT_EQ(log.Count(engine::LogLevel::Warning), 2);
}

TEST(Animator, InfiniteSpeedEndsTheClipAtOnceAndInactiveAnimatorsStandStill) {
  tt::test::TestWorld tw;
  Animator* a = MakeAnimator();
  a->SetFloat("Speed Multiplier", std::numeric_limits<float>::infinity());  // a hop of no duration
  a->Play("Jump Short");
  // The first step enters the state; the second advances by an infinite amount, which must end at
  // exactly 1.
  tw.Steps(2);
  EXPECT_EQ(a->normalizedTime(), 1.0f);

  a->SetFloat("Speed Multiplier", 1.0f);
  a->Play("Jump Normal");
  tw.Steps(5);
  const float before = a->normalizedTime();
  a->gameObject()->SetActive(false);
  tw.Steps(10);
  EXPECT_EQ(a->normalizedTime(), before);
  a->gameObject()->SetActive(true);
  // Time resumes from the held value: the ten inactive frames are not caught up, and no frame is
  // lost to entering the state again.
  tw.Step();
  EXPECT_NEAR(a->normalizedTime(), before + kDt / 0.8f, 1e-5);
}
