// Lane clamping, flips and flip figures.
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "engine/core/random.h"
#include "level/func_music_data.h"
#include "level/game_music_data.h"
#include "tests/level/level_texts.h"

namespace game {
namespace {

using Group = FuncMusicData::ValueGroup;

void Seed(uint64_t seed) {
  engine::Random::InitState(seed);
  KivRandom::SetSeed(seed);
}

void ExpectXs(const GameMusicData& level, const std::vector<float>& expected) {
  auto xs = test::Xs(level);
  ASSERT_EQ(xs.size(), expected.size());
  for (size_t i = 0; i < xs.size(); ++i) EXPECT_NEAR(xs[i], expected[i], 1e-5f) << "tile " << i;
}

// Tiles at 0, 1, 2, ... seconds (so with a free time of 0.5 every tile after the start is laid out).
GameMusicData LevelWithXs(const std::vector<float>& xs) {
  auto level = test::MakeLevel({.onsets = test::Evenly(1, 1, static_cast<int>(xs.size()) - 1)});
  test::SetXs(level, xs);
  return level;
}

TEST(FuncMusicData, GroupsEvenSpacingAndFiltersByBeat) {
  std::vector<float> t = {0, 0.5f, 1.0f, 1.5f, 2.5f, 3.5f};
  EXPECT_EQ(FuncMusicData::GetGroupDistance(0, t), 0.5f);
  EXPECT_EQ(FuncMusicData::GetGroupDistance(3, t), 0.5f);
  EXPECT_EQ(FuncMusicData::GetGroupDistance(5, t), 1.0f);
  auto groups = FuncMusicData::Grouping(t);
  ASSERT_EQ(groups.size(), 2u);
  EXPECT_EQ(groups[0].fromIndex, 0);
  EXPECT_EQ(groups[0].toIndex, 3);
  EXPECT_EQ(groups[1].fromIndex, 4);
  EXPECT_EQ(groups[1].toIndex, 5);
  auto steady = FuncMusicData::GroupFilter(groups, t, 0.5f, 2);
  ASSERT_EQ(steady.size(), 1u);
  EXPECT_EQ(steady[0].toIndex, 3);
  EXPECT_TRUE(FuncMusicData::GroupFilter(groups, t, 0.5f, 5).empty());

  EXPECT_TRUE(FuncMusicData::Grouping({}).empty());
  EXPECT_EQ(FuncMusicData::Grouping({0}).size(), 1u);
}

TEST(FuncMusicData, ReferenceSpacingStaysThatOfTheGroupStart) {
  // Each gap grows by 10 %: within 15 % of its neighbour, but not of the group's first gap for long.
  std::vector<float> t = {0, 1.0f, 2.1f, 3.31f, 4.641f};
  auto groups = FuncMusicData::Grouping(t);
  ASSERT_GE(groups.size(), 2u);
  EXPECT_EQ(groups[0].toIndex, 2);
}

TEST(ClampXPosition, TileJustOutsideTheLaneIsMovedWithEverythingAfterIt) {
  auto level = LevelWithXs({0, 0.5f, 1.005f, 0.7f, -0.2f});
  level.ClampXPosition(0.5f, 1, {}, {}, {});
  ExpectXs(level, {0, 0.5f, 1.0f, 0.695f, -0.205f});
}

TEST(Flip, MirrorsThenPutsTheMirroredTileOnTheEdge) {
  // a at 0.2, b at 1.5: b and later tiles mirrored about 0.2 (b to -1.1), then shifted by +0.1;
  // the next tile, at -1.2 then, is folded back about b in its turn (to -0.8).
  auto level = LevelWithXs({0, 0.2f, 1.5f, 1.7f});
  level.ClampXPosition(0.5f, 1, {}, {}, {});
  ExpectXs(level, {0, 0.2f, -1.0f, -0.8f});
}

TEST(Flip, FarOutTilesAreMovedOrMirrored) {
  struct Case {
    std::vector<float> before, after;
  } cases[] = {
      {{0, 0.5f, -1.5f, -1.2f}, {0, 0.5f, -1.0f, -0.7f}},  // shifted by +0.5, nothing mirrored
      {{0, -0.5f, 1.5f, 1.2f}, {0, -0.5f, 1.0f, 0.7f}},
      {{0, -0.2f, -1.5f, -1.7f}, {0, -0.2f, 1.0f, 0.8f}},  // mirrored about -0.2 to 1.1, shifted -0.1
      {{0, 0.6f, 1.2f, 0.0f}, {0, 0.6f, 0.0f, -1.0f}},     // mirrored to 0, inside: no shift
  };
  for (const auto& c : cases) {
    auto level = LevelWithXs(c.before);
    level.ClampXPosition(0.5f, 1, {}, {}, {});
    ExpectXs(level, c.after);
  }
}

TEST(Flip, SingleTileMirrorAndMove) {
  auto level = LevelWithXs({0, 0.5f, 1.0f, -0.25f});
  level.Flip(1);
  ExpectXs(level, {0, 0.5f, 0.0f, 1.25f});
  level.MoveXPosition(2, 0.5f);
  ExpectXs(level, {0, 0.5f, 0.0f, 1.75f});
}

TEST(FlipClampedPosition, CrossesTheLaneAndMirrorsTheRest) {
  // Starting at -0.3: the three tiles get -1, 0, +1 and the rest is mirrored about +1.
  auto level = LevelWithXs({0, 0.1f, -0.3f, -0.5f, -0.9f, -0.6f, 0.2f});
  level.FlipClampedPosition(2);
  auto xs = test::Xs(level);
  EXPECT_NEAR(xs[1], 0.1f, 1e-6f);
  EXPECT_NEAR(xs[2], -1.0f, 1e-6f);
  EXPECT_NEAR(xs[3], 0.0f, 1e-6f);
  EXPECT_NEAR(xs[4], 1.0f, 1e-6f);
  // Tile 5 kept its step from tile 4 (+0.3) and is mirrored about +1: 1 - 0.3.
  EXPECT_NEAR(xs[5], 0.7f, 1e-5f);
  EXPECT_NEAR(xs[6], 1.0f - (0.8f + 0.3f), 1e-5f);
}

TEST(FigurePositions, SetTilesOnTheCentreLineOnly) {
  auto level = LevelWithXs({0, 0.4f, 0.5f, 0.6f, 0.7f, 0.8f, 0.9f});
  level.SideSetMidPosition(1);
  ExpectXs(level, {0, 0, 0, 0, 0, 0.8f, 0.9f});
  auto level2 = LevelWithXs({0, 0.4f, 0.5f, 0.6f});
  level2.MidSetMidPosition(1);
  ExpectXs(level2, {0, 0, 0, 0.6f});
}

TEST(ClampXPosition, WalkLaysFiguresAndLeavesTheFreeTimeAlone) {
  auto level = LevelWithXs({1.5f, 0.4f, 0.3f, 0.2f, 0.8f, 0.9f, 0.95f, 0.5f, 0.6f, 0.1f, 0.2f});
  // Tile 1 (1 s) is inside the free time: its figure is not laid.
  level.ClampXPosition(1.0f, 1, {1, 4}, {4, 7}, {9});
  auto xs = test::Xs(level);
  EXPECT_EQ(xs[0], 1.0f);  // tile 0 is clamped
  EXPECT_NEAR(xs[1], 0.4f, 1e-6f);
  EXPECT_NEAR(xs[4], 1.0f, 1e-6f);  // flip first: listed in both
  EXPECT_NEAR(xs[5], 0.0f, 1e-6f);
  EXPECT_NEAR(xs[6], -1.0f, 1e-6f);
  for (int i = 7; i <= 10; ++i) EXPECT_NEAR(xs[i], 0.0f, 1e-6f) << i;
}

TEST(FlipClampedFigures, CountAndKindDraws) {
  Seed(8);
  auto level = LevelWithXs({0, 0});
  std::map<int, int> counts;
  for (int i = 0; i < 4000; ++i) counts[level.GetFlipClampedCount()]++;
  EXPECT_EQ(counts.size(), 3u);
  EXPECT_NEAR(counts[3], 1000, 150);
  EXPECT_NEAR(counts[4], 2000, 150);
  EXPECT_NEAR(counts[5], 1000, 150);

  std::set<int> kinds3, kinds4;
  for (int i = 0; i < 200; ++i) {
    ASSERT_EQ(level.GetRandomFlipClampedType(2), 0);  // two tiles left: nothing fits
    kinds3.insert(level.GetRandomFlipClampedType(3));
    kinds4.insert(level.GetRandomFlipClampedType(4));
  }
  EXPECT_EQ(kinds3, (std::set<int>{1}));
  EXPECT_EQ(kinds4, (std::set<int>{1, 2}));
  EXPECT_EQ(GameMusicData::FlipClampedTileLength(1), 3);
  EXPECT_EQ(GameMusicData::FlipClampedTileLength(2), 4);
  EXPECT_EQ(GameMusicData::FlipClampedTileLength(3), 2);
  EXPECT_EQ(GameMusicData::FlipClampedTileLength(0), 0);
}

TEST(FlipClampedFigures, FiguresStayInsideTheirGroupsAndNeverOverlap) {
  for (uint64_t seed = 1; seed <= 50; ++seed) {
    Seed(seed);
    auto level = LevelWithXs({0, 0});
    std::vector<Group> groups = {{0, 1}, {3, 12}, {14, 16}, {20, 60}};
    auto figures = level.CalculateFlipClampedIndex(groups);
    std::vector<int> owner(70, -1);
    auto lay = [&](const std::vector<int>& starts, int length) {
      for (int start : starts) {
        const Group* in = nullptr;
        for (const auto& g : groups)
          if (start >= g.fromIndex && start <= g.toIndex) in = &g;
        ASSERT_NE(in, nullptr) << "seed " << seed;
        ASSERT_LE(start + length - 1, in->toIndex) << "seed " << seed;
        for (int i = start; i < start + length; ++i) {
          ASSERT_EQ(owner[i], -1) << "seed " << seed << " tile " << i;
          owner[i] = start;
        }
      }
    };
    lay(figures.flipClamped, 3);
    lay(figures.sideSetMid, 4);
    EXPECT_TRUE(figures.midSetMid.empty());
    EXPECT_FALSE(figures.flipClamped.empty() && figures.sideSetMid.empty()) << "seed " << seed;
  }
}

}  // namespace
}  // namespace game
