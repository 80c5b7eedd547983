/*
 * Checks how onset text becomes level data and how that data is queried afterwards. Most tests
 * build a small level from literal text or a recipe, then compare its tiles, switches, ranges and
 * switch groups with values worked out by hand. Tile indices count an added start tile at 0 s, so
 * the first onset is tile 1. The last tests cover the weighted draw and a time search that resumes
 * from its previous answer.
 */
#include "level/game_music_data.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>

#include "level/onset_text_builder.h"
#include "tests/level/level_texts.h"

namespace game {
namespace {

using test::MakeLevel;
using test::TextRecipe;

// The three Tile rows give four tiles because the start tile is put in front. A duration is the
// gap to the next tile, so the start tile lasts 1.0 s and the 1.5 s tile lasts until 2.5 s.
TEST(GameMusicData, BuildsTilesWithStartTileAndDurations) {
  auto level = test::LevelFromText(
      "120|0|0|||Tile#timestamp,action,colorChange,dropBeat#1.0,1,0,0,1.5,0,1,1,2.5,7,0,1.0&"
      "Switch#timestamp,type#1.4,2,2.2,1&High Light Range#timestamp,length#1.2,0.2,2.0,9&"
      "Song Range#timestamp,scaleVolume,startBeginLength,length,endStopLength#1,0.5,2,3,4,9,9,9,9,9");
  ASSERT_TRUE(level.DataTiles);
  const auto& tiles = *level.DataTiles;
  ASSERT_EQ(tiles.size(), 4u);
  EXPECT_EQ(tiles[0].timestamp, 0);
  EXPECT_EQ(tiles[0].duration, 1.0f);
  EXPECT_EQ(tiles[1].action, 1);
  EXPECT_EQ(tiles[2].colorChange, 1);
  EXPECT_EQ(tiles[2].dropBeat, 1);
  EXPECT_EQ(tiles[2].duration, 1.0f);
  EXPECT_EQ(tiles[3].action, 7);
  EXPECT_EQ(tiles[3].dropBeat, 0);  // "1.0" is not an integer
  EXPECT_EQ(tiles[3].duration, 50.0f);  // 100 beats
  for (int i = 0; i < 4; ++i) EXPECT_EQ(tiles[i].tileIndex, i);

  ASSERT_TRUE(level.DataSwitches);
  // Switches attach to the nearest tile, not the one before: 1.4 s goes to the tile at 1.5 s, and
  // 2.2 s to the one at 2.5 s.
  EXPECT_EQ((*level.DataSwitches)[0].tileIndex, 2);
  EXPECT_EQ((*level.DataSwitches)[0].type, 2);
  EXPECT_EQ((*level.DataSwitches)[1].tileIndex, 3);
  // The text has no speed column, so the field reads 0.
  EXPECT_EQ((*level.DataSwitches)[1].speed, 0);

  ASSERT_TRUE(level.DataHighLightRanges);
  ASSERT_EQ(level.DataHighLightRanges->size(), 2u);
  EXPECT_EQ((*level.DataHighLightRanges)[0].fromTileIndex, 1);
  EXPECT_EQ((*level.DataHighLightRanges)[0].toTileIndex, 2);  // 1.4 is nearer to 1.5
  EXPECT_EQ((*level.DataHighLightRanges)[1].toTileIndex, 3);  // ends after the last onset

  ASSERT_TRUE(level.DataSongRange);
  EXPECT_EQ(level.DataSongRange->timestamp, 1);
  EXPECT_EQ(level.DataSongRange->scaleVolume, 0.5f);
  EXPECT_EQ(level.DataSongRange->startBeginLength, 2);
  EXPECT_EQ(level.DataSongRange->length, 3);
  EXPECT_EQ(level.DataSongRange->endStopLength, 4);  // further rows ignored
}

TEST(GameMusicData, MissingMarksGiveNone) {
  auto level = test::LevelFromText("120|0|0|||Other#a#1");
  EXPECT_FALSE(level.DataTiles);
  EXPECT_FALSE(level.DataSwitches);
  EXPECT_FALSE(level.DataHighLightRanges);
  EXPECT_FALSE(level.DataSongRange);
  EXPECT_TRUE(level.DataSwitchGroups.empty());
  // Without tiles both lookups answer 0 instead of failing.
  EXPECT_EQ(level.GetIndexWithTimestamp(3), 0);
  EXPECT_EQ(level.OnsetIndexToTime(2), 0);

  GameMusicData fromNothing(nullptr);
  EXPECT_FALSE(fromNothing.DataTiles);
}

TEST(GameMusicData, TileMarkWithoutRowsGivesOnlyTheStartTile) {
  auto level = test::LevelFromText("120|0|0|||Tile#timestamp,action,colorChange,dropBeat#");
  ASSERT_TRUE(level.DataTiles);
  // The start tile is also the last one here, so it gets the closing 100 beats: 100 * 60 / 120 =
  // 50 s.
  ASSERT_EQ(level.DataTiles->size(), 1u);
  EXPECT_EQ((*level.DataTiles)[0].duration, 50.0f);
}

// Tiles lie at 0, 1 and 2 s. A time halfway between two goes to the even index: 0.5 gives 0, but
// 1.5 gives 2, so rounding ties always down or always up would fail one of them. Times beyond
// either end stop at the end tile, and NaN gives 0.
TEST(GameMusicData, GetIndexWithTimestampRoundsHalfToEven) {
  auto level = MakeLevel({.onsets = {1.0f, 2.0f}});
  struct Case {
    float t;
    int index;
  } cases[] = {{-1, 0}, {0, 0}, {0.4f, 0}, {0.5f, 0}, {0.6f, 1}, {1.0f, 1}, {1.4f, 1},
               {1.5f, 2}, {1.6f, 2}, {2.0f, 2}, {7, 2}, {NAN, 0}, {INFINITY, 2}};
  for (const auto& c : cases) EXPECT_EQ(level.GetIndexWithTimestamp(c.t), c.index) << c.t;
}

// The tiles lie at 0, 1, 2 and 3 s, yet the answers stop rising at index 2: both 3 and 9 give 2 s,
// and a negative index gives 0.
TEST(GameMusicData, OnsetIndexToTime) {
  auto level = MakeLevel({.onsets = {1.0f, 2.0f, 3.0f}});
  struct Case {
    int index;
    float t;
  } cases[] = {{-1, 0}, {0, 0}, {1, 1}, {2, 2}, {3, 2}, {9, 2}};
  for (const auto& c : cases) EXPECT_EQ(level.OnsetIndexToTime(c.index), c.t) << c.index;
}

// The direction is the sign of the step in x from the previous tile; tile 0 has no previous one
// and gives 0.
TEST(GameMusicData, TileDirection) {
  auto level = MakeLevel({.onsets = {1, 2, 3, 4}});
  test::SetXs(level, {0, 0.005f, 0.5f, 0.2f, 0.2f});
  EXPECT_EQ(level.TileDirection(0), 0);
  EXPECT_EQ(level.TileDirection(1), 0);  // below 0.01
  EXPECT_EQ(level.TileDirection(2), 1);
  EXPECT_EQ(level.TileDirection(3), -1);
  EXPECT_EQ(level.TileDirection(4), 0);
}

// Tiles 3 and 4 carry the switches; the beats before them are 0.50 and 0.52 s.
GameMusicData SiblingLevel(float beatAfterTile4) {
  std::vector<float> onsets = {1.0f, 1.5f, 2.0f, 2.52f, 2.52f + beatAfterTile4, 3.5f};
  return MakeLevel({.onsets = onsets, .switches = {{2.0f, 0}, {2.52f, 0}}});
}

TEST(GameMusicData, IsSibling) {
  // The beats around the two switches must be about even: 0.52 / 0.45 is roughly 1.16 and passes,
  // while the 1.3 below does not.
  auto siblings = SiblingLevel(0.45f);
  const auto& s = *siblings.DataSwitches;
  ASSERT_EQ(s[0].tileIndex, 3);
  ASSERT_EQ(s[1].tileIndex, 4);
  EXPECT_TRUE(siblings.IsSibling(s[0], s[1]));
  ASSERT_EQ(siblings.DataSwitchGroups.size(), 1u);
  // Group bounds index DataSwitches, not tiles: the pair on tiles 3 and 4 is group 0 to 1.
  EXPECT_EQ(siblings.DataSwitchGroups[0].toIndex, 1);

  auto tooShortAfter = SiblingLevel(0.40f);  // 0.52 / 0.40 = 1.3
  const auto& t = *tooShortAfter.DataSwitches;
  EXPECT_FALSE(tooShortAfter.IsSibling(t[0], t[1]));
  ASSERT_EQ(tooShortAfter.DataSwitchGroups.size(), 2u);
  EXPECT_EQ(tooShortAfter.DataSwitchGroups[1].fromIndex, 1);

  GameMusicData::Switch a = s[0], b = s[1];
  b.type = 1;
  EXPECT_FALSE(siblings.IsSibling(a, b));  // different type
  // Restoring the type leaves the tile index as the only difference, so the next refusal can't
  // come from the type.
  b = s[1];
  b.tileIndex = 5;
  EXPECT_FALSE(siblings.IsSibling(a, b));  // not neighbours
  a.tileIndex = 0;
  b.tileIndex = 1;
  EXPECT_FALSE(siblings.IsSibling(a, b));  // on the start tile
}

TEST(GameMusicData, SwitchMarkWithoutRowsHasNoGroups) {
  auto level = MakeLevel({.onsets = {1, 2}});
  // A mark with no rows gives an empty list, unlike a missing mark, which gives no list at all.
  ASSERT_TRUE(level.DataSwitches);
  EXPECT_TRUE(level.DataSwitches->empty());
  EXPECT_TRUE(level.DataSwitchGroups.empty());
}

TEST(FrequencyArray, PicksByRunningSums) {
  // The running sums are 0, 0.5, 1 and 1, and the first range holding the number wins, both ends
  // included. So 0 still hits the zero-width range of 10, 0.5 belongs to 11, and 1.0 stops at 12
  // before reaching 13. Numbers outside all ranges give a default value, 0 for int.
  FrequencyArray<int> a(std::vector<int>{10, 11, 12, 13}, std::vector<float>{0, 0.5f, 0.5f, 0});
  struct Case {
    float r;
    int value;
  } cases[] = {{0, 10}, {0.0001f, 11}, {0.5f, 11}, {0.50001f, 12}, {1.0f, 12}, {1.5f, 0}, {-0.1f, 0}};
  for (const auto& c : cases) EXPECT_EQ(a.GetValueAt(c.r), c.value) << c.r;

  KivRandom::SetSeed(5);
  std::map<int, int> counts;
  for (int i = 0; i < 4000; ++i) counts[a.GetRandomValue()]++;
  EXPECT_EQ(counts.count(13), 0u);
  EXPECT_NEAR(counts[11], 2000, 200);
  EXPECT_NEAR(counts[12], 2000, 200);

  // Negative weights: ranges in either order still match.
  FrequencyArray<int> negative(std::vector<int>{1, 2, 3}, std::vector<float>{-0.2f, 0.6f, 0.6f});
  // The sums run 0, -0.2, 0.4, 1.0. Zero lies in both the first range and the second, and the
  // earlier one wins.
  EXPECT_EQ(negative.GetValueAt(0.0f), 1);
  EXPECT_EQ(negative.GetValueAt(0.3f), 2);
  EXPECT_EQ(negative.GetValueAt(0.9f), 3);

  // Editing the list directly rebuilds the sums on the next draw.
  FrequencyArray<int> edited;
  EXPECT_EQ(edited.GetRandomValue(), 0);
  // List entries put the weight first and the value second, while the constructor takes the values
  // first.
  edited.list.push_back({1.0f, 9});
  EXPECT_EQ(edited.GetRandomValue(), 9);
}

}  // namespace
}  // namespace game

namespace game {

TEST(GameMusicData, ASearchFromTheLastAnswerFindsWhatAFreshSearchFinds) {
  GameMusicData level(OnsetRawData::Parse(SyntheticOnsetText({120, 128, 5, 0.5f})).data);
  const auto& tiles = *level.DataTiles;
  // Tile times, the middles between them, a burst of repeats and times beyond both ends, in order;
  // then the same again with the search carried over from the far end.
  std::vector<float> times = {-1, 0};
  for (size_t i = 0; i + 1 < tiles.size(); ++i) {
    times.push_back(tiles[i].timestamp);
    // Midpoints are the ties of the rounding rule, so both searches must settle them the same way.
    times.push_back((tiles[i].timestamp + tiles[i + 1].timestamp) / 2);
    if (i % 50 == 0) times.insert(times.end(), 3, tiles[i].timestamp + 0.001f);
  }
  times.push_back(tiles.back().timestamp + 5);
  size_t from = 0;
  for (int pass = 0; pass < 2; ++pass)
    for (float t : times) ASSERT_EQ(level.GetIndexWithTimestamp(t, from), level.GetIndexWithTimestamp(t)) << t;
}

}  // namespace game
