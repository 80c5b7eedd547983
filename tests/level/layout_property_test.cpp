// The whole layout over many seeds and generated songs: every laid-out tile ends in the lane,
// the free time stays on the centre line, figures keep their shape; a seed reproduces a layout.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/random.h"
#include "level/level_check.h"
#include "level/level_layout.h"
#include "level/onset_text_builder.h"

namespace game {
namespace {

void Seed(uint64_t seed) {
  engine::Random::InitState(seed);
  KivRandom::SetSeed(seed);
}

TileSwitchParam::SwitchReplace Rule(float ratio, int x, int y) {
  TileSwitchParam::SwitchReplace r;
  r.ratio = ratio;
  r.range = {x, y};
  return r;
}

TileSwitchParam Comfortable() {
  TileSwitchParam p;
  p.tileGenerateRange = 0.65f;
  p.speed = {{0.7f, 0.1f, 0.35f}, {1.0f, 0.15f, 0.4f}, {1.4f, 0.2f, 0.25f}};
  p.minSwitchDistance = 0.2f;
  p.tileNoiseXDistance = 0.3f;
  p.sameDirectionRatio = 0.45f;
  p.crossDirectionRatio = Rule(0.3f, 1, 2);
  p.straightDirectionRatio = Rule(0.3f, 1, 3);
  p.backBone.speed = {{0.05f, 0.05f, 0.6f}, {0.15f, 0.05f, 0.4f}};
  return p;
}

// Fast, wide and noisy: the path leaves the lane all the time and must be folded back.
TileSwitchParam Wild() {
  TileSwitchParam p = Comfortable();
  p.speed = {{4.0f, 3.0f, 1}, {0, 0, 0.5f}};
  p.minSwitchDistance = 0.6f;
  p.tileNoiseXDistance = 0.9f;
  p.sameDirectionRatio = 0.9f;
  p.backBone.speed = {{1.5f, 0.5f, 1}};
  return p;
}

std::shared_ptr<const OnsetRawData> Song(float bpm, uint64_t seed, float seconds = 90) {
  auto parsed = OnsetRawData::Parse(SyntheticOnsetText({seconds, bpm, seed}));
  EXPECT_TRUE(parsed) << parsed.error;
  return parsed.data;
}

// The layout steps one by one, keeping the figure lists the clamp walk is given.
GameMusicData::FlipClampedIndices LayOutKeepingFigures(GameMusicData& level, const TileSwitchParam& p, float seek) {
  const float freeTime = seek + 1;
  level.UpdateSwitches(p.crossDirectionRatio, p.straightDirectionRatio);
  level.RandomCrossSwitch(p.speed, p.sameDirectionRatio);
  level.ApplySwitch(freeTime, p.backBone.speed, p.minSwitchDistance, p.tileNoiseXDistance);
  std::vector<float> times;
  for (const auto& t : *level.DataTiles) times.push_back(t.timestamp);
  auto steady = FuncMusicData::GroupFilter(FuncMusicData::Grouping(times), times, level.RawData->BeatDuration(), 2);
  auto figures = level.CalculateFlipClampedIndex(steady);
  level.ClampXPosition(freeTime, 1, figures.flipClamped, figures.sideSetMid, figures.midSetMid);
  return figures;
}

TEST(LayoutProperty, TilesEndInTheLaneAndFiguresHoldTheirShape) {
  constexpr float kTolerance = 1e-4f;
  const std::pair<float, uint64_t> songs[] = {{120, 1}, {87.5f, 2}, {174, 3}, {140, 4}};
  int figureTiles = 0, laidOut = 0;
  for (const auto& param : {Comfortable(), Wild()}) {
    for (auto [bpm, songSeed] : songs) {
      auto raw = Song(bpm, songSeed);
      for (uint64_t seed = 1; seed <= 40; ++seed) {
        // A fresh run, a resumed run somewhere in the song, and one whose free time ends just
        // before a switch (whose nearest tile may then lie inside the free time).
        const GameMusicData fresh(raw);
        const auto& switches = *fresh.DataSwitches;
        float beforeSwitch = switches[seed % switches.size()].timestamp - 1.01f;
        for (float seek : {0.0f, std::fmod(static_cast<float>(seed) * 1.37f, 80.0f), beforeSwitch}) {
          Seed(seed * 7919 + songSeed);
          GameMusicData level(raw);
          ASSERT_EQ(FindUnplayableReason(level), std::nullopt);
          auto figures = LayOutKeepingFigures(level, param, seek);
          const auto& tiles = *level.DataTiles;
          const float freeTime = seek + 1;
          const std::string where = "bpm " + std::to_string(bpm) + " seed " + std::to_string(seed);
          for (const auto& t : tiles) {
            if (t.timestamp <= freeTime) {
              ASSERT_EQ(t.xPosition, 0.0f) << where << " tile " << t.tileIndex;
            } else {
              ASSERT_GE(t.xPosition, -1 - kTolerance) << where << " tile " << t.tileIndex;
              ASSERT_LE(t.xPosition, 1 + kTolerance) << where << " tile " << t.tileIndex;
              ++laidOut;
            }
          }
          auto laid = [&](int i) { return tiles[static_cast<size_t>(i)].timestamp > freeTime; };
          auto x = [&](int i) { return tiles[static_cast<size_t>(i)].xPosition; };
          for (int i : figures.flipClamped) {
            if (!laid(i)) continue;
            ASSERT_NEAR(std::fabs(x(i)), 1.0f, kTolerance) << where << " flip at " << i;
            ASSERT_NEAR(x(i + 1), 0.0f, kTolerance) << where << " flip at " << i;
            ASSERT_NEAR(x(i + 2), -x(i), kTolerance) << where << " flip at " << i;
            figureTiles += 3;
          }
          for (int i : figures.sideSetMid) {
            if (!laid(i)) continue;
            for (int k = 0; k < 4; ++k) ASSERT_EQ(x(i + k), 0.0f) << where << " side-set-mid at " << i;
            figureTiles += 4;
          }
        }
      }
    }
  }
  // The songs have steady stretches: figures were really laid and checked.
  EXPECT_GT(figureTiles, 1000);
  EXPECT_GT(laidOut, 100000);
}

std::vector<float> LayOut(const std::shared_ptr<const OnsetRawData>& raw) {
  GameMusicData level(raw);
  LayOutLevel(level, Comfortable(), 0);
  std::vector<float> xs;
  for (const auto& t : *level.DataTiles) xs.push_back(t.xPosition);
  return xs;
}

TEST(LayoutProperty, SameSeedSameLayoutOtherSeedOtherLayout) {
  auto raw = Song(128, 9, 60);
  Seed(1234);
  auto first = LayOut(raw);
  auto next = LayOut(raw);  // the generators ran on: another layout
  Seed(1234);
  auto again = LayOut(raw);
  Seed(1235);
  auto other = LayOut(raw);
  EXPECT_EQ(first, again);
  EXPECT_NE(first, next);
  EXPECT_NE(first, other);
}

}  // namespace
}  // namespace game
