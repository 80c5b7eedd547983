// Number animations: the library-driven value tween and the frame-driven batched one.
#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "framework/tween/animation_group_helper.h"
#include "framework/tween/tween_action.h"
#include "framework/tween/value_tween_action.h"
#include "tests/support/test_world.h"

using game::KivTweenAction;
using game::KivValueTweenAction;

TEST(KivTweenAction, ReportsFromThenEachQuarterThenExactlyToAndRemovesItself) {
  tt::test::TestWorld world;
  auto* go = engine::GameObject::Create("host");
  std::vector<std::string> seen;
  // From 2 to 6 in one second, each quarter-second step adds 1. The text is cut to four
  // characters, "3.00" for 3.
  auto* action = KivTweenAction::AddTweenAction(
                     go, [&](float v) { seen.push_back(std::to_string(v).substr(0, 4)); }, 2, 6, 1)
                     ->OnStart([&] { seen.push_back("start"); })
                     ->OnFinish([&] { seen.push_back("finish"); });
  engine::Ref<KivTweenAction> ref(action);
  // Eight steps run well past the end, so a repeated finish or a late value would show up in the
  // list.
  world.Steps(8, 0.25);
  EXPECT_EQ(seen, (std::vector<std::string>{"start", "2.00", "3.00", "4.00", "5.00", "6.00", "finish"}));
  // The weak reference is needed because the raw pointer dangles once the action has removed
  // itself.
  EXPECT_FALSE(ref);
  EXPECT_EQ(go->GetComponent<KivTweenAction>(), nullptr);
}

TEST(KivTweenAction, PausedGameFreezesItAndACurveShapesIt) {
  tt::test::TestWorld world;
  auto* go = engine::GameObject::Create("host");
  float last = -1;
  KivTweenAction::AddTweenAction(go, [&](float v) { last = v; }, 0, 10, 1,
                                 engine::AnimationCurve::Linear(0, 1, 1, 0));  // runs backwards
  // The first step reports the start and the second is at 0.25 s, where the falling curve gives
  // 0.75 and the value is 7.5.
  world.Steps(2, 0.25);
  EXPECT_FLOAT_EQ(last, 7.5f);
  // The time scale is global, so it is set back to 1 below, which also lets the tween go on from
  // where it stood.
  engine::Time::SetTimeScale(0);
  world.Steps(10, 0.25);
  EXPECT_FLOAT_EQ(last, 7.5f);
  engine::Time::SetTimeScale(1);
  world.Steps(3, 0.25);
  EXPECT_FLOAT_EQ(last, 0) << "curve(1) at the end";
}

TEST(KivValueTweenAction, StartUpdateCompleteAndEarlyKill) {
  tt::test::TestWorld world;
  std::vector<std::string> seen;
  KivValueTweenAction::AddValueTweenAction(
      0, 1, 0.5f, [&] { seen.push_back("start"); }, [&](float v) { seen.push_back(std::to_string(v).substr(0, 3)); },
      [&] { seen.push_back("complete"); }, engine::Ease::Linear);
  world.Steps(4, 0.25);
  EXPECT_EQ(seen, (std::vector<std::string>{"start", "0.0", "0.5", "1.0", "complete"}));

  int completes = 0;
  // Empty start and update callbacks are accepted.
  auto counter = KivValueTweenAction::AddValueTweenAction(0, 100, 1, {}, {}, [&] { ++completes; });
  world.Steps(2, 0.25);
  counter.Kill();
  // More than enough time for the one-second tween to end, had it lived: Kill drops the completion
  // callback and does not fire it.
  world.Steps(8, 0.25);
  EXPECT_EQ(completes, 0);
}

TEST(AnimationGroupHelper, PlaysItsAnimationsAsOneGroup) {
  tt::test::TestWorld world;
  float a = 0, b = 0;
  game::AnimationGroupHelper helper;
  // The list holds functions that create tweens, not tweens, so nothing exists until Initialize
  // calls them.
  helper.ListAnimation.push_back([&] { return KivValueTweenAction::AddValueTweenAction(0, 1, 0.5f, {}, [&](float v) { a = v; }); });
  helper.ListAnimation.push_back([&] { return KivValueTweenAction::AddValueTweenAction(0, 1, 1, {}, [&](float v) { b = v; }); });
  engine::Sequence group = helper.Initialize();
  // The members run side by side, so the longer one decides: 1, not 0.5 + 1.
  EXPECT_FLOAT_EQ(group.Duration(), 1);
  world.Steps(5, 0.25);
  EXPECT_FLOAT_EQ(a, 1);
  EXPECT_FLOAT_EQ(b, 1);
  EXPECT_FALSE(group.IsActive());
}
