// Switch thinning, switch speeds and lateral positions.
#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "engine/core/log.h"
#include "engine/core/random.h"
#include "level/game_music_data.h"
#include "tests/level/level_texts.h"

namespace game {
namespace {

using Speed = TileSwitchParam::SwitchSpeed;
using Replace = TileSwitchParam::SwitchReplace;

void Seed(uint64_t seed) {
  engine::Random::InitState(seed);
  KivRandom::SetSeed(seed);
}

Replace Rule(float ratio, int x, int y) {
  Replace r;
  r.ratio = ratio;
  r.range = {x, y};
  return r;
}

// Onsets every beat (0.5 s) from 0.5 s; switches on the given onset numbers (1-based tiles).
GameMusicData BeatLevel(int onsets, const std::vector<std::pair<int, int>>& tileAndType) {
  test::TextRecipe recipe{.onsets = test::Evenly(0.5f, 0.5f, onsets)};
  for (auto [tile, type] : tileAndType) recipe.switches.push_back({0.5f * static_cast<float>(tile), type});
  return test::MakeLevel(recipe);
}

std::vector<float> SwitchTimes(const GameMusicData& level) {
  std::vector<float> out;
  for (const auto& s : *level.DataSwitches) out.push_back(s.timestamp);
  return out;
}

TEST(UpdateSwitches, CrossRuleKeepsEveryOtherSwitchOfARegularGroup) {
  for (uint64_t seed = 1; seed <= 20; ++seed) {
    Seed(seed);
    auto level = BeatLevel(12, {{3, 0}, {4, 0}, {5, 0}, {6, 0}});
    ASSERT_EQ(level.DataSwitchGroups.size(), 1u);
    level.UpdateSwitches(Rule(1, 1, 1), Rule(0, 1, 1));
    ASSERT_EQ(level.DataSwitches->size(), 2u);
    EXPECT_EQ(SwitchTimes(level), (std::vector<float>{1.5f, 2.5f}));
    for (const auto& s : *level.DataSwitches) EXPECT_EQ(s.type, 0);
  }
}

TEST(UpdateSwitches, StraightRuleRetypesAndRemovesUpToTheGroupEnd) {
  Seed(3);
  auto level = BeatLevel(12, {{2, 0}, {3, 0}, {4, 0}, {5, 0}, {6, 0}, {9, 2}});
  level.UpdateSwitches(Rule(0, 1, 1), Rule(1, 3, 3));
  // Switch 0 becomes straight and removes the next three; switch 4 is the group's last: kept as 1.
  ASSERT_EQ(level.DataSwitches->size(), 3u);
  EXPECT_EQ(SwitchTimes(level), (std::vector<float>{1.0f, 3.0f, 4.5f}));
  EXPECT_EQ((*level.DataSwitches)[0].type, 1);
  EXPECT_EQ((*level.DataSwitches)[1].type, 1);
  EXPECT_EQ((*level.DataSwitches)[2].type, 2);  // not in a thinned group
}

TEST(UpdateSwitches, OnlyRegularCrossGroupsOfFourOrMoreAreThinned) {
  struct Case {
    const char* what;
    std::vector<std::pair<int, int>> switches;
  } cases[] = {
      {"three switches", {{3, 0}, {4, 0}, {5, 0}}},
      {"first switch straight", {{3, 1}, {4, 1}, {5, 1}, {6, 1}}},
  };
  for (const auto& c : cases) {
    Seed(1);
    auto level = BeatLevel(12, c.switches);
    level.UpdateSwitches(Rule(1, 1, 1), Rule(0, 1, 1));
    EXPECT_EQ(level.DataSwitches->size(), c.switches.size()) << c.what;
  }
  // The beat before the group's first switch is twice the beat length.
  Seed(1);
  auto level = test::MakeLevel(
      {.onsets = {0.5f, 1.5f, 2.0f, 2.5f, 3.0f, 3.5f}, .switches = {{1.5f, 0}, {2.0f, 0}, {2.5f, 0}, {3.0f, 0}}});
  ASSERT_EQ(level.DataSwitchGroups.size(), 2u);  // 1.5 starts alone: the beats before differ
  EXPECT_TRUE(level.GetSwitchByBeatDuration({{0, 3}}, 0.5f, 0).empty());
  level.UpdateSwitches(Rule(1, 1, 1), Rule(0, 1, 1));
  EXPECT_EQ(level.DataSwitches->size(), 4u);
}

TEST(SwitchReplace, NewStaysInRangeAndFollowsTheCurve) {
  Seed(9);
  Replace linear = Rule(1, 2, 4);
  std::set<int> seen;
  for (int i = 0; i < 1000; ++i) {
    int n = linear.New();
    ASSERT_GE(n, 2);
    ASSERT_LE(n, 4);
    seen.insert(n);
  }
  EXPECT_EQ(seen, (std::set<int>{2, 3, 4}));

  Replace low = Rule(1, 2, 4), high = Rule(1, 2, 4), outside = Rule(1, 2, 4);
  low.rangeCurve.keys = {{0, 0, 0, 0}};
  high.rangeCurve.keys = {{0, 1, 0, 0}};
  outside.rangeCurve.keys = {{0, 3, 0, 0}};  // clamped to 1
  for (int i = 0; i < 50; ++i) {
    ASSERT_EQ(low.New(), 2);
    ASSERT_EQ(high.New(), 4);
    ASSERT_EQ(outside.New(), 4);
    ASSERT_EQ(Rule(1, 1, 1).New(), 1);
  }
}

TEST(RandomCrossSwitch, SameDirectionRatioOneKeepsAndZeroAlternates) {
  for (uint64_t seed = 1; seed <= 10; ++seed) {
    Seed(seed);
    auto keep = BeatLevel(20, {{2, 1}, {4, 1}, {6, 0}, {8, 2}, {10, 1}, {12, 1}});
    keep.RandomCrossSwitch({{1.0f, 0.5f, 1.0f}}, 1.0f);
    auto alternate = BeatLevel(20, {{2, 1}, {4, 1}, {6, 0}, {8, 2}, {10, 1}, {12, 1}});
    alternate.RandomCrossSwitch({{1.0f, 0.5f, 1.0f}}, 0.0f);
    const auto& k = *keep.DataSwitches;
    const auto& a = *alternate.DataSwitches;
    for (size_t i = 0; i < k.size(); ++i) {
      ASSERT_GE(std::fabs(k[i].speed), 0.5f);
      ASSERT_LE(std::fabs(k[i].speed), 1.5f);
      if (i == 0) continue;
      EXPECT_EQ(k[i].speed > 0, k[0].speed > 0) << "seed " << seed << " switch " << i;
      EXPECT_NE(a[i].speed > 0, a[i - 1].speed > 0) << "seed " << seed << " switch " << i;
    }
  }
}

TEST(RandomCrossSwitch, OnlyAfterACrossSwitchMayTheSpeedBeZero) {
  // Half of the draws give 0 exactly.
  std::vector<Speed> speeds = {{0, 0, 1}, {1, 0, 1}};
  int zerosAfterCross = 0;
  for (uint64_t seed = 1; seed <= 30; ++seed) {
    Seed(seed);
    auto level = BeatLevel(20, {{2, 1}, {3, 0}, {4, 1}, {5, 0}, {6, 2}, {7, 0}, {8, 1}});
    level.RandomCrossSwitch(speeds, 0.5f);
    const auto& s = *level.DataSwitches;
    for (size_t i = 0; i < s.size(); ++i) {
      bool afterCross = i > 0 && s[i - 1].type == 0;
      if (!afterCross) {
        ASSERT_NE(s[i].speed, 0.0f) << "seed " << seed << " switch " << i;
      }
      if (afterCross && s[i].speed == 0) ++zerosAfterCross;
    }
  }
  EXPECT_GT(zerosAfterCross, 0);
}

TEST(RandomCrossSwitch, AnAllZeroSpeedTableEndsWithAWarning) {
  Seed(1);
  auto level = BeatLevel(10, {{2, 1}, {4, 1}, {6, 1}});
  engine::LogCapture log;
  level.RandomCrossSwitch({{0, 0, 1}}, 0.5f);
  for (const auto& s : *level.DataSwitches) EXPECT_EQ(s.speed, 0.0f);
  EXPECT_EQ(log.Count(engine::LogLevel::Warning), 1);
}

TEST(ApplySwitchStraight, FirstTileStepsAtLeastTheMinimumTowardTheSpeed) {
  struct Case {
    float beatBefore, speed, backbone, expected;
  } cases[] = {
      {0.5f, 1.0f, 0.0f, 0.3f + 0.5f},           // d * speed
      {0.5f, 0.1f, 0.0f, 0.3f + 0.2f},           // below the minimum step
      {0.5f, -1.0f, 0.5f, 0.3f - 0.25f},         // backbone against the speed, same sign
      {0.5f, 1.0f, -3.0f, 0.3f + 0.2f},          // backbone reverses the step: the minimum, toward the speed
      {2.0f, 1.0f, 1.0f, 0.3f + 2.0f + 0.5f},    // the backbone counts at most one beat
      {0.5f, 0.0f, -1.0f, 0.3f + 0.2f},          // no speed: sign(0) is +1
  };
  for (const auto& c : cases) {
    auto level = test::MakeLevel({.onsets = {0.5f, 0.5f + c.beatBefore, 3.0f, 3.5f, 4.0f}});
    test::SetXs(level, {0, 0.3f, 0, 0, 0, 0});
    level.ApplySwitchStraight(2, 5, c.backbone, c.speed, 0.2f);
    auto xs = test::Xs(level);
    EXPECT_NEAR(xs[2], c.expected, 1e-5f) << c.speed << " " << c.backbone;
    EXPECT_EQ(xs[3], xs[2]);
    EXPECT_EQ(xs[4], xs[2]);
    EXPECT_EQ(xs[5], 0.0f);  // the run ends before `to`
  }
}

TEST(ApplySwitchStraightNoise, ZigZagsTowardTheOppositeSideOfTheSpeed) {
  auto level = BeatLevel(10, {});
  level.ApplySwitchStraightNoise(2, 7, 0, 2.0f, 0.2f, 0.3f);
  auto xs = test::Xs(level);
  const float line = 1.0f;  // 0.5 s * 2
  EXPECT_NEAR(xs[2], line, 1e-6f);
  EXPECT_NEAR(xs[3], line - 0.3f, 1e-6f);
  EXPECT_NEAR(xs[4], line, 1e-6f);
  EXPECT_NEAR(xs[5], line - 0.3f, 1e-6f);
  EXPECT_NEAR(xs[6], line, 1e-6f);
  EXPECT_EQ(xs[7], 0.0f);
}

const std::vector<Speed> kNoBackbone = {{0, 0, 1}};

TEST(ApplySwitch, SwitchesAtOrBeforeTheFreeTimeMoveNothing) {
  Seed(2);
  auto level = BeatLevel(10, {{1, 0}, {2, 1}});  // at 0.5 s and 1.0 s
  for (auto& s : *level.DataSwitches) s.speed = 1;
  level.ApplySwitch(1.0f, kNoBackbone, 0.2f, 0.3f);
  for (float x : test::Xs(level)) EXPECT_EQ(x, 0.0f);
}

TEST(ApplySwitch, RunsGoFromSwitchToSwitchAndTheLastToTheEnd) {
  Seed(2);
  // The type-7 switch's run (tiles 6 and 7) is left alone.
  auto level = BeatLevel(10, {{3, 0}, {6, 7}, {8, 1}});
  auto& s = *level.DataSwitches;
  s[0].speed = 1;
  s[1].speed = 5;
  s[2].speed = -2;
  level.ApplySwitch(1.0f, kNoBackbone, 0.2f, 0.3f);
  auto xs = test::Xs(level);
  std::vector<float> expected = {0, 0, 0, 0.5f, 0.5f, 0.5f, 0, 0, -1, -1, -1};
  ASSERT_EQ(xs.size(), expected.size());
  for (size_t i = 0; i < xs.size(); ++i) EXPECT_NEAR(xs[i], expected[i], 1e-6f) << i;
}

TEST(ApplySwitch, NoiseSideComesFromTheDirectionIntoTheRunsTile) {
  // Switch 0 moves tile 3 by its speed; tile 4 is still 0, so the direction into it is the
  // opposite of that step, and the noise of the type-2 run on tile 4 (speed -1) follows it.
  struct Case {
    float firstSpeed, tile3, line, offLine;
  } cases[] = {
      {-1.0f, -0.5f, -1.0f, -0.7f},  // direction +1: noise +0.3, drawn to line - (-1) * 0.3
      {1.0f, 0.5f, 0.0f, -0.3f},     // direction -1: noise -0.3
  };
  for (const auto& c : cases) {
    Seed(4);
    auto level = BeatLevel(10, {{3, 0}, {4, 2}});
    auto& s = *level.DataSwitches;
    s[0].speed = c.firstSpeed;
    s[1].speed = -1;
    level.ApplySwitch(1.0f, kNoBackbone, 0.2f, 0.3f);
    auto xs = test::Xs(level);
    EXPECT_NEAR(xs[3], c.tile3, 1e-6f);
    EXPECT_NEAR(xs[4], c.line, 1e-6f);
    for (int i = 5; i <= 10; ++i) EXPECT_NEAR(xs[i], i % 2 == 1 ? c.offLine : c.line, 1e-6f) << i;
  }
}

TEST(ApplySwitch, ASwitchWhoseNearestTileIsInTheFreeTimeIsSkipped) {
  Seed(1);
  // The switch at 1.1 s is after the free time but its nearest tile (1.0 s) is not.
  auto level = test::MakeLevel({.onsets = {0.5f, 1.0f, 2.0f, 2.5f}, .switches = {{1.1f, 0}, {2.5f, 1}}});
  auto& s = *level.DataSwitches;
  ASSERT_EQ(s[0].tileIndex, 2);
  s[0].speed = 1;
  s[1].speed = 1;
  level.ApplySwitch(1.0f, kNoBackbone, 0.2f, 0.3f);
  auto xs = test::Xs(level);
  EXPECT_EQ(xs[2], 0.0f);
  EXPECT_EQ(xs[3], 0.0f);
  EXPECT_NEAR(xs[4], 0.5f, 1e-6f);
}

}  // namespace
}  // namespace game
