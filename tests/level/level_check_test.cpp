/*
 * Exercises FindUnplayableReason, which gives nullopt for a playable level and otherwise a text
 * saying what stands in the way. Text() joins a header and mark strings into an onset text,
 * test::LevelFromText turns that into a level, and the tests search the reason for a fragment, so
 * the rest of its wording is free to change. The limit test also writes the shared engine settings
 * and clears them again.
 */
#include "level/level_check.h"

#include <gtest/gtest.h>

#include "engine/core/settings.h"
#include "tests/level/level_texts.h"

namespace game {
namespace {

// Tiles at 0.5, 1.0 and 1.5 s, four cells to a row; the switch below falls exactly on the second
// one.
const char* kTiles = "Tile#timestamp,action,colorChange,dropBeat#0.5,0,0,0,1.0,0,0,0,1.5,0,0,0";
const char* kSwitches = "Switch#timestamp,type#1.0,0";
const char* kSongRange = "Song Range#timestamp,scaleVolume,startBeginLength,length,endStopLength#0,1,1,5,1";

// The header carries the first five fields, so the "|" added here makes the marks the sixth field;
// "&" goes only between marks, as in "120|0|0|a|b|Tile#...&Switch#...".
std::string Text(const std::string& header, const std::vector<std::string>& marks) {
  std::string out = header + "|";
  for (size_t i = 0; i < marks.size(); ++i) out += (i ? "&" : "") + marks[i];
  return out;
}

TEST(FindUnplayableReason, AcceptsACompleteLevel) {
  auto level = test::LevelFromText(Text("120|0|0|a|b", {kTiles, kSwitches, kSongRange}));
  EXPECT_EQ(FindUnplayableReason(level), std::nullopt);
  // Highlights are optional.
  auto lit = test::LevelFromText(Text("120|0|0|a|b", {kTiles, kSwitches, kSongRange, "High Light Range#timestamp,length#1,1"}));
  EXPECT_EQ(FindUnplayableReason(lit), std::nullopt);
}

TEST(FindUnplayableReason, NamesWhatIsMissing) {
  struct Case {
    std::string header;
    std::vector<std::string> marks;
    const char* reason;
  } cases[] = {
      {"120|0|0|a|b", {kSwitches, kSongRange}, "no \"Tile\" mark"},
      {"120|0|0|a|b", {kTiles, kSongRange}, "no \"Switch\" mark"},
      {"120|0|0|a|b", {kTiles, "Switch#timestamp,type#", kSongRange}, "\"Switch\" mark has no rows"},
      {"120|0|0|a|b", {kTiles, "Switch#timestamp,type#0.2,0", kSongRange}, "nearer to time 0"},
      {"120|0|0|a|b", {kTiles, "Switch#timestamp,type#1.0,0,NaN,1", kSongRange}, "\"Switch\" row 2"},
      {"120|0|0|a|b", {kTiles, kSwitches}, "no \"Song Range\" mark"},
      {"120|0|0|a|b",
       {kTiles, kSwitches, "Song Range#timestamp,scaleVolume,startBeginLength,length,endStopLength#"},
       "\"Song Range\" mark has no rows"},
      {"0|0|0|a|b", {kTiles, kSwitches, kSongRange}, "tempo"},
      {"-60|0|0|a|b", {kTiles, kSwitches, kSongRange}, "tempo"},
      {"Infinity|0|0|a|b", {kTiles, kSwitches, kSongRange}, "tempo"},
      {"120|0|0|a|b",
       {"Tile#timestamp,action,colorChange,dropBeat#0.5,0,0,0,1.5,0,0,0,1.0,0,0,0", kSwitches, kSongRange},
       "\"Tile\" row 3 is earlier"},
      {"120|0|0|a|b", {"Tile#timestamp#-1", kSwitches, kSongRange}, "\"Tile\" row 1 is earlier"},
      {"120|0|0|a|b", {"Tile#timestamp#0.5,nan", kSwitches, kSongRange}, "\"Tile\" row 2 has no valid time"},
      {"120|0|0|a|b", {kTiles, kSwitches, kSongRange, "High Light Range#timestamp,length#1,Infinity"},
       "\"High Light Range\" row 1"},
  };
  for (const auto& c : cases) {
    auto level = test::LevelFromText(Text(c.header, c.marks));
    auto reason = FindUnplayableReason(level);
    // Must stop here when there is no reason, because the next line dereferences it.
    ASSERT_TRUE(reason) << c.reason;
    EXPECT_NE(reason->find(c.reason), std::string::npos) << *reason;
  }
}

}  // namespace
}  // namespace game

namespace game {
namespace {

// Tiles cost memory at run set-up; a level above the limit is refused before that.
TEST(FindUnplayableReason, RefusesMoreTilesThanTheLimit) {
  std::string tiles = "Tile#timestamp,action,colorChange,dropBeat#";
  for (int i = 0; i < 50; ++i) tiles += (i ? "," : "") + std::to_string(0.5 * (i + 1)) + ",0,0,0";
  auto level = test::LevelFromText(Text("120|0|0|a|b", {tiles, kSwitches, kSongRange}));
  // The limit applies to the level's own tile count, which need not equal the 50 rows written
  // above, so both boundary values are derived from it.
  const int n = level.TileCount();
  EXPECT_EQ(FindUnplayableReason(level), std::nullopt);  // the default limit is far above
  // One below the count must refuse the level and exactly the count must accept it: the limit is
  // inclusive.
  engine::Settings::Set(kMaxTilesSetting, std::to_string(n - 1));
  auto reason = FindUnplayableReason(level);
  engine::Settings::Set(kMaxTilesSetting, std::to_string(n));
  EXPECT_EQ(FindUnplayableReason(level), std::nullopt);
  // Cleared before the ASSERT below, which leaves the test on failure and would otherwise keep the
  // small limit in force for later tests.
  engine::Settings::Clear();
  ASSERT_TRUE(reason);
  EXPECT_NE(reason->find(std::to_string(n) + " tiles, more than the limit of " + std::to_string(n - 1)),
            std::string::npos)
      << *reason;
  EXPECT_NE(reason->find(kMaxTilesSetting), std::string::npos) << *reason;
}

}  // namespace
}  // namespace game
