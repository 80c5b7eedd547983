// Loop counts and kinds: the value at each frame and the final value.
#include <cmath>
#include <limits>

#include "tests/engine/tween_fixture.h"

using engine::LoopType;

TEST_F(TweenTest, LoopKindsTable) {
  struct Row {
    LoopType type;
    int loops;
    std::vector<float> frames;  // value after each 0.25 s frame, cycles of 0.5 s from 0 to 1, linear
    float final;
  };
  const Row rows[] = {
      {LoopType::Restart, 1, {0, 0.5f, 1}, 1},
      {LoopType::Restart, 3, {0, 0.5f, 0, 0.5f, 0, 0.5f, 1}, 1},
      {LoopType::Yoyo, 2, {0, 0.5f, 1, 0.5f, 0}, 0},
      {LoopType::Yoyo, 3, {0, 0.5f, 1, 0.5f, 0, 0.5f, 1}, 1},
      {LoopType::Incremental, 3, {0, 0.5f, 1, 1.5f, 2, 2.5f, 3}, 3},
  };
  for (const Row& row : rows) {
    value = 0;
    bool completed = false;
    auto t = FloatTo(1, 0.5f).SetEase(engine::Ease::Linear).SetLoops(row.loops, row.type).OnComplete([&] {
      completed = true;
    });
    for (size_t i = 0; i < row.frames.size(); ++i) {
      Step();
      EXPECT_NEAR(value, row.frames[i], 1e-5) << "loops " << row.loops << " kind " << static_cast<int>(row.type)
                                              << " frame " << i;
      EXPECT_EQ(completed, i + 1 == row.frames.size()) << "frame " << i;
    }
    EXPECT_NEAR(value, row.final, 1e-5);
    EXPECT_FALSE(t.IsActive());
  }
}

TEST_F(TweenTest, YoyoPlaysTheEaseBackwardsOnReturnCycles) {
  auto t = FloatTo(1, 1).SetEase(engine::Ease::InQuad).SetLoops(2, LoopType::Yoyo);
  Step(2);  // 0.25 s into the first cycle
  const float forward = value;
  Step(6);  // 0.25 s before the end of the return cycle: the mirror moment
  EXPECT_NEAR(value, forward, 1e-5);
  EXPECT_NEAR(forward, 0.0625f, 1e-5);
  EXPECT_TRUE(t.IsActive());
}

TEST_F(TweenTest, EndlessLoopsNeverComplete) {
  bool completed = false;
  auto t = FloatTo(1, 0.5f).SetEase(engine::Ease::Linear).SetLoops(-1, LoopType::Yoyo).OnComplete([&] {
    completed = true;
  });
  EXPECT_EQ(t.Duration(true), std::numeric_limits<float>::infinity());
  EXPECT_FLOAT_EQ(t.Duration(false), 0.5f);
  Step(401);  // 100 s
  EXPECT_TRUE(t.IsActive());
  EXPECT_FALSE(completed);
  EXPECT_NEAR(value, 0, 1e-5);  // an even number of half-second cycles
}

TEST_F(TweenTest, FullDurationCountsLoopsButNotTheDelay) {
  auto t = FloatTo(1, 0.4f).SetLoops(3, LoopType::Restart).SetDelay(1);
  EXPECT_FLOAT_EQ(t.Duration(true), 1.2f);
  EXPECT_FLOAT_EQ(t.Duration(false), 0.4f);
  t.SetLoops(0);  // zero counts as one cycle
  EXPECT_FLOAT_EQ(t.Duration(true), 0.4f);
}
