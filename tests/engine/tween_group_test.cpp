// Parallel groups: timing, completion, endless members and members killed from outside.
#include <limits>

#include "tests/engine/tween_fixture.h"

// Drives sequences built with Join through whole frames and compares member values, handle states
// and callback order with times worked out by hand. Member makes a linear tween to 1, so a value
// read midway equals the elapsed fraction of its duration. The first step after creation counts as
// time zero, so n steps amount to (n - 1) * 0.25 s. Callbacks set through a member's handle after
// Join still take effect.
class TweenGroupTest : public TweenTest {
 protected:
  // Both lambdas keep the raw pointer, so the float must outlive the tween. The fixture's own
  // fields meet that.
  engine::Tween Member(float* target, float duration) {
    return tweens.To([target] { return *target; }, [target](float v) { *target = v; }, 1.0f, duration)
        .SetEase(engine::Ease::Linear);
  }
  float a = 0, b = 0;
};

TEST_F(TweenGroupTest, FullDurationIncludesMemberLoopsAndDelays) {
  auto seq = tweens.CreateSequence();
  seq.Join(Member(&a, 0.5f).SetLoops(4, engine::LoopType::Yoyo));  // 2 s
  seq.Join(Member(&b, 1).SetDelay(1.5f));                          // 2.5 s
  seq.SetDelay(3);  // the group's own delay is not part of it
  EXPECT_FLOAT_EQ(seq.Duration(), 2.5f);
  // The longest member decides the duration, so a single endless one makes it infinite.
  seq.Join(Member(&value, 1).SetLoops(-1));
  EXPECT_EQ(seq.Duration(), std::numeric_limits<float>::infinity());
}

TEST_F(TweenGroupTest, MembersRunSideBySideAfterTheGroupDelay) {
  auto seq = tweens.CreateSequence();
  auto first = Member(&a, 0.5f);
  auto second = Member(&b, 0.5f).SetDelay(0.25f);
  seq.Join(first).Join(second).SetDelay(0.5f);
  seq.OnStart([&] { events.push_back("group start"); }).OnComplete([&] { events.push_back("group complete"); });
  first.OnComplete([&] { events.push_back("first complete"); });
  second.OnComplete([&] { events.push_back("second complete"); });
  Step(3);  // creation frame, then the group delay
  EXPECT_FLOAT_EQ(a, 0);
  EXPECT_EQ(events, std::vector<std::string>{"group start"});
  // One second has passed, 0.5 s of it inside the group: a has run its full 0.5 s, while b has
  // spent 0.25 s in its own delay and is halfway.
  Step(2);
  EXPECT_FLOAT_EQ(a, 1);
  EXPECT_FLOAT_EQ(b, 0.5f);
  // A finished member stays alive and completed until its group ends.
  EXPECT_TRUE(first.IsActive());
  EXPECT_TRUE(first.IsComplete());
  Step();
  EXPECT_FLOAT_EQ(b, 1);
  EXPECT_EQ(events, (std::vector<std::string>{"group start", "first complete", "second complete", "group complete"}));
  EXPECT_FALSE(seq.IsActive());
  EXPECT_FALSE(first.IsActive());
}

TEST_F(TweenGroupTest, EndlessMemberKeepsTheGroupRunning) {
  bool complete = false;
  auto seq = tweens.CreateSequence();
  auto finite = Member(&a, 0.5f);
  auto endless = Member(&b, 0.5f).SetLoops(-1, engine::LoopType::Yoyo);
  seq.Join(finite).Join(endless).OnComplete([&] { complete = true; });
  Step(40);
  EXPECT_TRUE(seq.IsActive());
  EXPECT_TRUE(finite.IsComplete());
  EXPECT_FALSE(complete);
  // Completing the group finishes what can finish, kills the rest, and the group never completes.
  seq.Kill(true);
  EXPECT_FALSE(seq.IsActive());
  EXPECT_FALSE(endless.IsActive());
  EXPECT_FALSE(complete);
}

TEST_F(TweenGroupTest, KillWithCompleteFinishesEveryMemberAndTheGroup) {
  auto seq = tweens.CreateSequence();
  seq.Join(Member(&a, 1)).Join(Member(&b, 2).OnComplete([&] { events.push_back("b"); }));
  seq.SetDelay(10).OnStart([&] { events.push_back("start"); }).OnComplete([&] { events.push_back("complete"); });
  // Only time zero of a 10 s delay is reached, so the completing kill has to skip the delay and
  // still report the start first.
  Step();
  seq.Kill(true);
  EXPECT_FLOAT_EQ(a, 1);
  EXPECT_FLOAT_EQ(b, 1);
  EXPECT_EQ(events, (std::vector<std::string>{"start", "b", "complete"}));
}

TEST_F(TweenGroupTest, GroupWhoseMembersWereAllKilledDiesWithoutCompleting) {
  // A member replayed elsewhere is killed from outside; its old group must not report a finish.
  bool complete = false;
  auto seq = tweens.CreateSequence();
  auto m1 = Member(&a, 1), m2 = Member(&b, 1);
  seq.Join(m1).Join(m2).OnComplete([&] { complete = true; });
  Step(2);
  m1.Kill();
  m2.Kill();
  // The group notices that it has no members left on its next update, hence this step before the
  // checks.
  Step();
  EXPECT_FALSE(seq.IsActive());
  EXPECT_FALSE(complete);
}

TEST_F(TweenGroupTest, GroupCompletesWhenSomeMembersFinishedAndOthersWereKilled) {
  bool complete = false;
  auto seq = tweens.CreateSequence();
  auto quick = Member(&a, 0.25f), slow = Member(&b, 5);
  seq.Join(quick).Join(slow).OnComplete([&] { complete = true; });
  // At 0.5 s the 0.25 s member has finished and the 5 s one is a tenth of the way. One real finish
  // is enough for the group to complete once the other is gone.
  Step(3);
  slow.Kill();
  Step();
  EXPECT_TRUE(complete);
}

TEST_F(TweenGroupTest, EmptyGroupCompletesAfterItsDelay) {
  bool complete = false;
  tweens.CreateSequence().SetDelay(0.5f).OnComplete([&] { complete = true; });
  Step(2);
  EXPECT_FALSE(complete);
  // Elapsed time reaches 0.5 s here. With nothing to play, the group completes in the same frame
  // in which its delay ends.
  Step();
  EXPECT_TRUE(complete);
}

TEST_F(TweenGroupTest, JoinRefusesATweenThatAlreadyBelongsToAGroup) {
  auto m = Member(&a, 1);
  auto g1 = tweens.CreateSequence(), g2 = tweens.CreateSequence();
  g1.Join(m);
  g2.Join(m);
  g2.SetDelay(0.25f);
  EXPECT_FLOAT_EQ(g1.Duration(), 1);
  EXPECT_FLOAT_EQ(g2.Duration(), 0);
  Step(2);
  EXPECT_FLOAT_EQ(a, 0.25f);  // driven once per frame, by g1 alone
}

TEST_F(TweenGroupTest, GroupOnUnscaledTimeDrivesItsMembersOnIt) {
  auto seq = tweens.CreateSequence();
  seq.Join(Member(&a, 1)).SetUpdate(true);
  engine::Time::SetTimeScale(0);
  Step(3);
  EXPECT_FLOAT_EQ(a, 0.5f);
  // The scale is static state, so it is put back by hand. The check above is an EXPECT, which lets
  // this line run even when it fails.
  engine::Time::SetTimeScale(1);
}
