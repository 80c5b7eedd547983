// The end-game screen's rules that need no scene: stars by rank and the song's analytics event.
#include <gtest/gtest.h>

#include <cmath>

#include "screens/ui_endgame.h"

using game::UIEndgame;

TEST(UIEndgameRules, OneStarPerWholeThirdOfTheSong) {
  const struct {
    float rank;
    int stars;
  } cases[] = {{0, 0}, {0.99f, 0}, {1, 1}, {1.99f, 1}, {2, 2}, {2.999f, 2}, {3, 3}, {NAN, 0}, {-1, 0}};
  for (const auto& c : cases) EXPECT_EQ(UIEndgame::StarsForRank(c.rank), c.stars) << "rank " << c.rank;
}

TEST(UIEndgameRules, TheSongEventIsThirtyCharacters) {
  const struct {
    const char* name;
    bool unlocked;
    const char* event;
  } cases[] = {
      {"Blue Sky-High", false, "Song_Demo_Blue_Sky_High_______"},
      {"A Very Long Song Name Indeed", true, "Song_Full_A_Very_Long_Song_Nam"},
      {"", true, "Song_Full_____________________"},
      // Twenty letters, not bytes: "é" is two bytes and stays whole.
      {"Caf\xC3\xA9 Nights", false, "Song_Demo_Caf\xC3\xA9_Nights_________"},
  };
  for (const auto& c : cases) EXPECT_EQ(UIEndgame::SongEventName(c.name, c.unlocked), c.event) << c.name;
}
