/*
 * Runs timed callbacks and value ramps against a level clock that the tests set by hand. A test
 * registers its callbacks on a TimelineRun, then calls At, which moves PlayingTime and steps one
 * frame in which the controllers deliver what is due. The callbacks append to a local list, so the
 * checks cover order and number of deliveries as well as values.
 */
#include "gameplay/action_controller.h"

#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "gameplay/gameplay_controller.h"
#include "tests/support/test_world.h"

using namespace game;
using Log = std::vector<std::string>;

namespace {

struct TimelineRun {
  // Members are built before the constructor body runs, so the world exists by the time the
  // objects are created in it.
  tt::test::TestWorld tw;
  GameplayController* controller;
  ActionController* actions;
  TweenActionController* ramps;
  TimelineRun() {
    auto* root = engine::GameObject::Create("Gameplay");
    controller = root->AddComponent<GameplayController>();
    auto* child = engine::GameObject::Create("Timeline", root);
    actions = child->AddComponent<ActionController>();
    ramps = child->AddComponent<TweenActionController>();
    controller->ActionController = actions;
    controller->TweenActionController = ramps;
    // Timed actions are held back in state None, so the run starts in a state where they are
    // delivered.
    controller->GameplayState = GameplayState::Playing;
  }
  void At(float time) {
    // The clock is set before the step because the frame has to see the new time.
    controller->PlayingTime = time;
    tw.Step();
  }
};

}  // namespace

TEST(ActionController, DueActionsRunOnceInTheOrderAdded) {
  TimelineRun run;
  Log log;
  run.actions->AddTimeAction(1, [&] { log.push_back("b1"); });
  run.actions->AddTimeAction(0.5f, [&] { log.push_back("a"); });
  run.actions->AddTimeAction(1, [&] { log.push_back("b2"); });
  run.actions->AddTimeAction(2, [&] { log.push_back("c"); });
  run.At(0.4f);
  EXPECT_TRUE(log.empty());
  run.At(1);
  // Both times fall due in the same frame, and then the order of adding decides, not the due time:
  // "b1" at 1 comes before "a" at 0.5.
  EXPECT_EQ(log, (Log{"b1", "a", "b2"}));
  run.At(1.5f);
  EXPECT_EQ(log.size(), 3u);
  EXPECT_EQ(run.actions->GameplayActions.size(), 1u);
}

TEST(ActionController, AnActionAddedDuringTheWalkRunsInTheSameWalkWhenDue) {
  TimelineRun run;
  Log log;
  run.actions->AddTimeAction(1, [&] {
    log.push_back("landing 1");
    // This adds to the list while it is being walked, so the walk must cope with growth. 1.2 is
    // already due at 2 and runs in the same pass; 5 has to wait.
    run.actions->AddTimeAction(1.2f, [&] { log.push_back("landing 2"); });
    run.actions->AddTimeAction(5, [&] { log.push_back("later"); });
  });
  run.At(2);
  EXPECT_EQ(log, (Log{"landing 1", "landing 2"}));
}

TEST(ActionController, NothingRunsInStateNoneAndPastActionsRunAtOnceAfterwards) {
  TimelineRun run;
  Log log;
  run.controller->GameplayState = GameplayState::None;
  // A time of -3 is due at once, so only state None can hold it back. It is kept, not dropped, and
  // runs on the first frame after the state changes.
  run.actions->AddTimeAction(-3, [&] { log.push_back("behind the revive point"); });
  run.At(0);
  EXPECT_TRUE(log.empty());
  run.controller->GameplayState = GameplayState::Initialize;
  run.At(0);
  EXPECT_EQ(log.size(), 1u);
  auto removed = run.actions->AddTimeAction(0, [&] { log.push_back("removed"); });
  run.actions->RemoveTimeAction(removed);
  run.actions->RemoveTimeAction(removed);  // absent: nothing
  run.At(1);
  EXPECT_EQ(log.size(), 1u);
}

TEST(TweenActionController, RampsFollowTheLevelClock) {
  struct Case {
    float start, duration, now;
    std::vector<float> delivered;  // over frames at 9.9, now, then now again
  };
  const Case cases[] = {
      {10, 2, 10.5f, {0.25f, 0.25f}},
      {10, 2, 12, {1}},            // delivers the end value once, then ends
      {10, 0, 10, {1}},            // zero duration
      {-5, 2, 0, {1}},             // wholly behind the clock after a revive: only its end
  };
  for (const Case& c : cases) {
    TimelineRun run;
    std::vector<float> got;
    run.ramps->AddTimeTweenAction(c.start, c.duration, 0, 1, [&](float v) { got.push_back(v); });
    // Ramps that start later get a frame before their start, which must deliver nothing. The ramp
    // from -5 skips it, since the clock would otherwise run backwards to 0.
    if (c.start > 9.9f) run.At(9.9f);
    run.At(c.now);
    run.At(c.now);
    // At 10.5 the first ramp is 0.5 / 2 = 0.25 through and delivers on both frames. The finished
    // ramps deliver their end value on the first frame and nothing on the second.
    EXPECT_EQ(got, c.delivered) << c.start << " " << c.duration << " " << c.now;
  }
}
