// Killing tweens, with and without completing, and handles that outlive their tween.
#include "tests/engine/tween_fixture.h"

#include "engine/core/log.h"

// Ends tweens early through their handles and checks the value left behind, the callbacks that ran
// and what the handle reports afterwards. A plain kill freezes the value where it was, while a
// completing kill goes to the final value unless the tween is endless. The last cases use handles
// whose tween or world is gone, where calls must have no effect.
TEST_F(TweenTest, KillWithoutCompletingLeavesTheValueAndSkipsOnComplete) {
  int completes = 0;
  auto t = FloatTo(1, 1).SetEase(engine::Ease::Linear).OnComplete([&] { ++completes; });
  Step(3);
  t.Kill();
  EXPECT_FALSE(t.IsActive());
  Step(10);
  EXPECT_FLOAT_EQ(value, 0.5f);
  EXPECT_EQ(completes, 0);
}

TEST_F(TweenTest, KillWithCompleteJumpsToTheEndRunningTheCallbacks) {
  // Before it ever started: start, value read, end written, update, complete.
  FloatTo(1, 1)
      .SetLoops(3, engine::LoopType::Incremental)
      .SetDelay(5)
      .OnStart([this] { events.push_back("start"); })
      .OnUpdate([this] { events.push_back("update " + std::to_string(value).substr(0, 3)); })
      .OnComplete([this] { events.push_back("complete"); })
      .Kill(true);
  // Three incremental cycles of 0 to 1 end at 3, and the update callback already sees that value
  // because the write comes first.
  EXPECT_EQ(events, (std::vector<std::string>{"start", "update 3.0", "complete"}));
}

TEST_F(TweenTest, KillWithCompleteOnAnEndlessTweenOnlyKills) {
  int completes = 0;
  auto t = FloatTo(1, 1).SetEase(engine::Ease::Linear).SetLoops(-1).OnComplete([&] { ++completes; });
  Step(3);
  t.Kill(true);
  EXPECT_FALSE(t.IsActive());
  EXPECT_EQ(completes, 0);
  EXPECT_FLOAT_EQ(value, 0.5f);
}

TEST_F(TweenTest, KillFromItsOwnCallbacks) {
  // Declared before the tween is built because the update callback captures it by reference and
  // needs the finished handle.
  engine::Tween self;
  int updates = 0, completes = 0;
  self = FloatTo(1, 1).OnUpdate([&] {
                          if (++updates == 2) self.Kill(true);
                        })
             .OnComplete([&] { ++completes; });
  Step(6);
  // The callback tests for exactly 2, so the extra update does not ask to complete again.
  EXPECT_EQ(updates, 3);  // the second asks to complete: one more update, at the end
  EXPECT_EQ(completes, 1);
  EXPECT_FLOAT_EQ(value, 1);
}

TEST_F(TweenTest, StaleHandleIsHarmlessAfterItsSlotIsReused) {
  auto old = FloatTo(1, 1);
  old.Kill();
  Step();  // the slot is freed
  float other = 0;
  auto fresh = tweens.Value(0, 1, 1, [&](float v) { other = v; });
  EXPECT_FALSE(old.IsActive());
  EXPECT_FALSE(old.IsComplete());
  old.Kill(true);
  old.SetDelay(100).SetLoops(-1);
  EXPECT_TRUE(fresh.IsActive());
  // Had the stale calls reached the new tween, its duration would be infinite and the 100 s delay
  // would hold its value at 0.
  EXPECT_FLOAT_EQ(fresh.Duration(), 1);
  Step(5);
  EXPECT_FLOAT_EQ(other, 1);
  EXPECT_FALSE(engine::Tween().IsActive());
  engine::Tween().Kill(true);  // a default handle ignores everything
}

TEST_F(TweenTest, HandleOutlivingItsWorldIsHarmless) {
  engine::Tween survivor;
  {
    tt::test::TestWorld other;
    // The inner world's manager is the current one here, so the tween belongs to it and not to the
    // fixture's manager.
    survivor = engine::TweenManager::Current().Value(0, 1, 1, [](float) {});
    EXPECT_TRUE(survivor.IsActive());
  }
  EXPECT_FALSE(survivor.IsActive());
  survivor.Kill(true);
}
