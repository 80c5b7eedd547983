// The achievements screen walked by widget path: goals completed by playing (a finished run, a
// song unlocked) turn claimable, pay once when claimed, and the home screen's notice dot counts
// what is left to claim.
#include <gtest/gtest.h>

#include "engine/ui/text_label.h"
#include "framework/ui/base_ui_controller.h"
#include "screens/achievement_display.h"
#include "screens/home_top.h"
#include "screens/ui_achievement.h"
#include "screens/ui_home.h"
#include "songs/achievement.h"
#include "songs/achievement_controller.h"
#include "songs/song_info.h"
#include "songs/song_list.h"
#include "tests/content/menu_screens_fixture.h"

using namespace game;
using tt::test::GameSession;

namespace {

const std::string kList = "UIAchievement/ContentView/ContentScroller/";
std::string Claim(const std::string& goal) { return kList + "Achievement " + goal + "/RewardButton"; }

// Finds the goal in the controller's own list, so the reference is to the live object and later
// claims show through it. An id that is not listed throws and ends the test.
Achievement& Goal(Achieves id) {
  for (auto& a : AchievementController::Achievements)
    if (a->ID == static_cast<int>(id)) return *a;
  throw std::runtime_error("no achievement");
}

// A hidden dot gives "none" whatever its label still holds, so leftover text cannot pass for a
// count.
std::string Dot(GameSession& game) {
  HomeTop* top = KivBaseUIController::GetScreen<UIHome>()->HomeTop;
  return top->DotObject->activeSelf() ? top->Notice->text : "none";
}

}  // namespace

TEST(AchievementScreen, GoalsReachedByPlayingAreClaimedOnceAndTheNoticeDotRecounts) {
  tt::test::TempDir data;
  GameSession game(data.path());
  // The first launch plays at once: one finished run.
  ASSERT_TRUE(game.StepUntil([&] { return game.TopScreen() == "UIGameplay"; }, 10));
  game.CloseAdIfShown();
  game.ReachEndgame();
  ASSERT_TRUE(game.Tap("UIEndgame/Buttons/HomeButton"));
  ASSERT_TRUE(game.StepUntil([&] { return game.TopScreen() == "UIHome" && !game.Run(); }, 5));
  game.CloseAdIfShown();
  EXPECT_TRUE(Goal(Achieves::CompleteOnePlay).IsComplete.GetValue());
  // A song unlocked.
  for (const auto& song : SongList::Instance()->SongInfos)
    if (!song->UnlockedSong->GetValue()) {
      // Set directly rather than bought, so no coins are spent here. The loop stops at the first
      // locked song; if none were locked, the assertion below would fail.
      song->UnlockedSong->SetValue(true);
      break;
    }
  ASSERT_TRUE(Goal(Achieves::UnlockASong).IsComplete.GetValue());
  // Read from the controller rather than fixed at 2, because the finished run may complete other
  // goals besides the two claimed here.
  const int open = AchievementController::CountAchievementComplete();
  ASSERT_GE(open, 2);
  game.StepSeconds(1);
  EXPECT_EQ(Dot(game), std::to_string(open));

  tt::test::OpenFromHome(game, "AchievementButton", "UIAchievement");
  auto* screen = KivBaseUIController::GetScreen<UIAchievement>();
  EXPECT_EQ(screen->displays().size(), 23u);
  // An open goal's button reads LOCKED and pays nothing.
  const int coins = GamePreferences::CoinPlayer->GetValue();
  ASSERT_TRUE(game.Tap(Claim("CompleteHundredPlays")));
  EXPECT_EQ(GamePreferences::CoinPlayer->GetValue(), coins);
  EXPECT_TRUE(game.Widget(Claim("CompleteHundredPlays")));

  // Taken from the goals themselves, so the test holds when reward amounts change. The balance
  // must rise by exactly this sum, which a double payment would break.
  const int reward = Goal(Achieves::CompleteOnePlay).Reward + Goal(Achieves::UnlockASong).Reward;
  ASSERT_TRUE(game.Tap(Claim("CompleteOnePlay")));
  ASSERT_TRUE(game.Tap(Claim("UnlockASong")));
  EXPECT_EQ(GamePreferences::CoinPlayer->GetValue(), coins + reward);
  EXPECT_FALSE(game.Widget(Claim("CompleteOnePlay")));
  EXPECT_FALSE(game.Widget(Claim("UnlockASong")));
  EXPECT_TRUE(Goal(Achieves::UnlockASong).IsGettedReward.GetValue());

  game.StepSeconds(0.6);
  ASSERT_TRUE(game.Tap("UIAchievement/BackButton"));
  ASSERT_TRUE(game.StepUntil([&] { return game.TopScreen() == "UIHome"; }, 2));
  // Two goals were claimed, so the dot drops by two: with open at 3 it reads "1", and with open at
  // 2 it is hidden and Dot gives "none".
  EXPECT_EQ(Dot(game), open - 2 > 0 ? std::to_string(open - 2) : "none");
}
