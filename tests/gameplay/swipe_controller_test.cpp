/*
 * Checks how fingers, the mouse and held keys turn into a sideways target, and how the reported
 * position follows it. The Swipe fixture feeds simulated input one frame at a time and collects
 * each reported position. Two stages are kept apart throughout: the target moves as soon as input
 * arrives, while reports wait for StartPlay and a touch or key press. The last test drives
 * MultipleTouchController by itself, without a scene.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "tests/gameplay/run_rig.h"

using namespace game;
using tt::test::RunRig;

namespace {

// Has to equal the screen width set by RunRig, or the shares used below no longer match the
// expected targets.
constexpr float kWidth = 1080;

struct Swipe : RunRig {
  std::vector<float> reports;
  explicit Swipe(float scaleSpeed = 1) : RunRig(tt::test::LevelText({0.5f})) {
    // Set before the first step below, because that frame fixes the value for good.
    swipe->ScaleSpeed = scaleSpeed;
    // The callback holds this, so the fixture must stay where it was built and not be copied or
    // moved.
    swipe->OnPositionChanged.push_back([this](float x) { reports.push_back(x); });
    tw.Step();  // the first frame: the swipe captures its settings
  }
  // x as a share of the screen width.
  void Down(int finger, float x, float y = 500) {
    // Each helper runs one frame after its input, so a press and the drag after it reach the swipe
    // in separate frames.
    input.FingerDown(finger, {x * kWidth, y});
    tw.Step();
  }
  void Drag(int finger, float x, float y = 500) {
    input.DragTo(finger, {x * kWidth, y});
    tw.Step();
  }
  void Up(int finger) {
    input.FingerUp(finger);
    tw.Step();
  }
  // Can be NaN while nothing has steered yet, as the touch area test shows, so ordinary
  // comparisons fail until then.
  float Target() const { return swipe->TargetPosition(); }
};

// The sensitivity when no preference store is open.
constexpr float kS = SwipeController::kDefaultSensitivity;

}  // namespace

TEST(SwipeController, DragsMoveTheTargetBySensitivityWithinTheLimit) {
  Swipe s;
  s.swipe->StartPlay();
  s.Down(1, 0.5f);
  EXPECT_FLOAT_EQ(s.Target(), 0);
  s.Drag(1, 0.6f);
  EXPECT_NEAR(s.Target(), 0.1f * kS, 1e-5f);
  // With a sensitivity of 2.5 the target would go from 0.25 to 1.25 and is held at 0.7. The excess
  // is forgotten: moving back by 0.1 gives 0.45 at once, where a remembered 1.25 would still be
  // stuck at the limit.
  s.Drag(1, 1.0f);  // across the rest of the screen: held at the limit
  EXPECT_FLOAT_EQ(s.Target(), 0.7f);
  s.Drag(1, 0.9f);  // back: leaves the limit at once
  EXPECT_NEAR(s.Target(), 0.7f - 0.1f * kS, 1e-5f);
  s.Drag(1, 0.0f);
  EXPECT_FLOAT_EQ(s.Target(), -0.7f);
}

TEST(SwipeController, ScaleSpeedIsCapturedAtTheFirstFrame) {
  Swipe s(2);
  s.swipe->ScaleSpeed = 5;  // too late: the first frame has passed
  s.swipe->StartPlay();
  s.Down(1, 0.5f);
  s.Drag(1, 0.55f);
  // The factor is 2 from the constructor; the later 5 would give a target two and a half times as
  // far.
  EXPECT_NEAR(s.Target(), 0.05f * kS * 2, 1e-5f);
}

TEST(SwipeController, ANewFingerTakesOverAndTheOldOneIsIgnored) {
  Swipe s;
  s.swipe->StartPlay();
  s.Down(1, 0.5f);
  s.Drag(1, 0.55f);
  const float first = 0.05f * kS;
  EXPECT_NEAR(s.Target(), first, 1e-5f);
  // Movement is measured from each finger's own last position, so putting finger 2 down far to the
  // left changes nothing by itself.
  s.Down(2, 0.2f);
  EXPECT_NEAR(s.Target(), first, 1e-5f);
  s.Drag(1, 0.9f);
  s.Up(1);
  EXPECT_NEAR(s.Target(), first, 1e-5f);
  // Finger 2 went down at 0.2, so this is a move of -0.1, added to the target finger 1 left
  // behind.
  s.Drag(2, 0.1f);
  EXPECT_NEAR(s.Target(), first - 0.1f * kS, 1e-5f);
}

TEST(SwipeController, LiftingAndPuttingDownElsewhereDoesNotMove) {
  Swipe s;
  s.swipe->StartPlay();
  s.Down(1, 0.5f);
  s.Drag(1, 0.52f);
  const float target = s.Target();
  s.Up(1);
  // The same id returns at a new place. Measured from its old position, 0.52, this would jump by
  // 0.38 of the screen; a new press starts a new measurement.
  s.Down(1, 0.9f);
  s.Up(1);
  s.Down(3, 0.1f);
  EXPECT_FLOAT_EQ(s.Target(), target);
}

TEST(SwipeController, WithTheEventTriggerOnlyFingersThatGoDownOnTheAreaSteer) {
  Swipe s;
  s.swipe->TouchArea = {0, 0, kWidth, 1000};  // the lower part of the screen
  s.swipe->StartPlay();
  s.Down(1, 0.5f, 1500);  // outside: ignored entirely
  s.Drag(1, 0.7f, 1500);
  // NaN shows that no target was ever set, which a target of 0 would hide.
  EXPECT_TRUE(std::isnan(s.Target()));
  EXPECT_EQ(s.swipe->PointerCount(), 0);
  s.Down(2, 0.5f, 500);
  EXPECT_EQ(s.swipe->PointerCount(), 1);
  s.Drag(2, 0.6f, 1800);  // leaves the area and keeps steering
  EXPECT_NEAR(s.Target(), 0.1f * kS, 1e-5f);
  s.Up(2);
  EXPECT_EQ(s.swipe->PointerCount(), 0);
  s.swipe->UseEventTrigger = false;
  // Without the event trigger the area no longer matters: this finger goes down outside it, and
  // its move of -0.1 cancels the earlier +0.1.
  s.Down(4, 0.5f, 1500);
  s.Drag(4, 0.4f, 1500);
  EXPECT_NEAR(s.Target(), 0, 1e-5f);
}

TEST(SwipeController, AFingerDownBeforeStartPlayStartsTheReportsAtOnce) {
  Swipe s;
  s.Down(1, 0.5f);
  s.Drag(1, 0.54f);  // the countdown: the target moves, nothing is reported
  EXPECT_NEAR(s.Target(), 0.04f * kS, 1e-5f);
  s.tw.Steps(5);
  EXPECT_TRUE(s.reports.empty());
  s.swipe->StartPlay();
  // A single frame after StartPlay brings exactly one report, already on the target's side of 0.
  s.tw.Step();
  ASSERT_EQ(s.reports.size(), 1u);
  EXPECT_GT(s.reports[0], 0);
}

TEST(SwipeController, WithoutATouchAfterStartPlayNothingIsReported) {
  Swipe s;
  s.swipe->StartPlay();
  s.tw.Steps(120);
  EXPECT_TRUE(s.reports.empty());
  EXPECT_FALSE(s.swipe->HasTarget());
}

TEST(SwipeController, SmoothingRemovesAFixedShareEachFrame) {
  Swipe s;
  s.swipe->StartPlay();
  s.Down(1, 0.5f);
  s.Drag(1, 0.6f);  // target 0.25; this frame's smoothing ran before the drag was read
  const float target = s.Target();
  float before = s.swipe->XPosition();
  for (int i = 0; i < 4; ++i) {
    s.tw.Step();
    const float after = s.swipe->XPosition();
    // About 0.44 of the remaining distance is left after each frame. A gap of 0.25 shrinks to
    // about 0.110, 0.049, 0.021 and 0.009.
    EXPECT_NEAR((target - after) / (target - before), 3.0f / 6.8f, 1e-4f);
    before = after;
  }
  EXPECT_FLOAT_EQ(s.reports.back(), s.swipe->XPosition());
}

TEST(SwipeController, TheMouseSteersWhenThereAreNoTouches) {
  Swipe s;
  s.swipe->StartPlay();
  s.input.MouseMove({0.5f * kWidth, 500});
  s.input.MouseDown();
  s.tw.Step();
  s.input.MouseMove({0.6f * kWidth, 500});
  s.tw.Step();
  EXPECT_NEAR(s.Target(), 0.1f * kS, 1e-5f);
  s.input.MouseUp();
  s.tw.Step();
  // With the button up, moving the mouse leaves the target where the drag ended.
  s.input.MouseMove({0.9f * kWidth, 500});
  s.tw.Step();
  EXPECT_NEAR(s.Target(), 0.1f * kS, 1e-5f);
}

TEST(SwipeController, DeactivationEndsTheFingerWithItsLastPosition) {
  Swipe s;
  s.swipe->StartPlay();
  s.Down(1, 0.5f);
  s.Drag(1, 0.6f);
  const float target = s.Target();
  // Only the swipe's object is switched off; the simulated finger is never lifted, so the later
  // drag comes from a finger the swipe has already let go.
  s.swipe->gameObject()->SetActive(false);
  s.swipe->gameObject()->SetActive(true);
  s.Drag(1, 0.9f);  // the finger was released: its moves no longer steer
  EXPECT_FLOAT_EQ(s.Target(), target);
}

TEST(SwipeController, HeldKeysMoveTheTargetAtASteadySpeed) {
  using engine::KeyCode;
  struct Case {
    std::vector<KeyCode> keys;
    float direction;
  } cases[] = {
      {{KeyCode::RightArrow}, 1}, {{KeyCode::D}, 1},  {{KeyCode::LeftArrow}, -1},
      {{KeyCode::A}, -1},         {{KeyCode::A, KeyCode::RightArrow}, 0},  // both ways: no move
  };
  for (const Case& c : cases) {
    Swipe s;
    s.swipe->StartPlay();
    for (KeyCode k : c.keys) s.input.KeyDown(k);
    s.tw.Steps(12);  // 0.2 s
    const float speed = s.swipe->KeySpeed;
    // Holds only while KeySpeed * 0.2 stays below the 0.7 limit, so below 3.5. For opposite keys
    // the target must be a real 0, since NaN would fail here.
    EXPECT_NEAR(s.Target(), c.direction * speed * 0.2f, 1e-4f) << c.direction;
    s.tw.Steps(120);  // held on: stops at the limit
    EXPECT_NEAR(s.Target(), c.direction * 0.7f, 1e-5f);
    for (KeyCode k : c.keys) s.input.KeyUp(k);
    const float released = s.Target();
    s.tw.Steps(10);
    EXPECT_FLOAT_EQ(s.Target(), released);
  }
}

TEST(SwipeController, AKeyPressStartsTheReportsAsAFingerDoes) {
  Swipe s;
  s.input.KeyDown(engine::KeyCode::LeftArrow);  // during the countdown: a target, nothing reported
  s.tw.Steps(3);
  EXPECT_LT(s.Target(), 0);
  EXPECT_TRUE(s.reports.empty());
  s.input.KeyUp(engine::KeyCode::LeftArrow);
  s.tw.Step();
  s.swipe->StartPlay();  // no finger down: the run waits
  s.tw.Steps(5);
  EXPECT_TRUE(s.reports.empty());
  s.input.KeyDown(engine::KeyCode::D);
  s.tw.Steps(2);
  ASSERT_FALSE(s.reports.empty());
  // At a steady speed, three frames left and two right would end left of 0, so a positive report
  // shows that the countdown's target is not carried into the run.
  EXPECT_GT(s.reports.back(), 0);
}

TEST(MultipleTouchController, TouchesNobodyWantsAreDroppedAndRepeatedIdsClosed) {
  MultipleTouchController m;
  // No registerNewTouch is set yet, so nobody claims the touch and it is not kept.
  m.RegisterNewTouch(1, {10, 10});
  EXPECT_TRUE(m.touches.empty());
  std::vector<std::string> log;
  m.registerNewTouch = [&](MultipleTouchController::Touch& t) {
    // The id is copied so that the callbacks, which run later, do not depend on the reference t.
    const int id = t.fingerID;
    t.onTouchStart = [&log, id](glm::vec2) { log.push_back("start " + std::to_string(id)); };
    t.onDragging = [&log, id](glm::vec2 p) { log.push_back("drag " + std::to_string(id) + " " + std::to_string(int(p.x))); };
    t.onTouchEnd = [&log, id](glm::vec2 p) { log.push_back("end " + std::to_string(id) + " " + std::to_string(int(p.x))); };
  };
  m.TouchUpdate(engine::TouchPhase::Began, 1, {10, 0});
  m.TouchUpdate(engine::TouchPhase::Moved, 1, {20, 0});
  m.TouchUpdate(engine::TouchPhase::Stationary, 1, {20, 0});
  m.TouchUpdate(engine::TouchPhase::Began, 2, {50, 0});
  // The open touch is ended first, at the new position ("end 1 30"), and then a fresh one starts.
  m.TouchUpdate(engine::TouchPhase::Began, 1, {30, 0});  // id 1 again without its end
  m.TouchUpdate(engine::TouchPhase::Moved, 9, {1, 0});   // unknown: nothing
  // Touches end in the order they were registered, each at its last position. The restarted id 1
  // now comes after id 2.
  m.ReleaseAllTouch();
  EXPECT_EQ(log, (std::vector<std::string>{"start 1", "drag 1 20", "start 2", "end 1 30", "start 1", "end 2 50",
                                           "end 1 30"}));
  EXPECT_TRUE(m.touches.empty());
}
