// The rewards screen walked by widget path: an entry per reward asset in order, free and daily
// claims paying once with the balance counting up, rewarded-ad claims paying only for a watched
// ad, and the daily entries across launches on other dates.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "engine/render/particle_system.h"
#include "engine/ui/text_label.h"
#include "framework/ui/base_ui_controller.h"
#include "framework/ui/mask_text.h"
#include "screens/reward_display.h"
#include "screens/ui_reward.h"
#include "songs/reward_controller.h"
#include "tests/content/menu_screens_fixture.h"

using namespace game;
using tt::test::GameSession;

namespace {

const std::string kList = "UIReward/ContentView/ContentScroller/";
std::string Claim(int id) { return kList + "Reward " + std::to_string(id) + "/RewardButton"; }
int Coins() { return GamePreferences::CoinPlayer->GetValue(); }
std::string Shown() { return KivBaseUIController::GetScreen<UIReward>()->CoinText->MainText->text; }

struct DateScope {
  explicit DateScope(CalendarDate d) { RewardController::Today = [d] { return d; }; }
  ~DateScope() { RewardController::Today = LocalDate; }
};

// coins < 0: the balance as stored.
void OpenRewards(GameSession& game, int coins) {
  tt::test::ReachHome(game);
  if (coins >= 0) GamePreferences::CoinPlayer->SetValue(coins);
  game.StepSeconds(1.1);
  tt::test::OpenFromHome(game, "RewardButton", "UIReward");
}

std::string ReadAll(const std::filesystem::path& path) {
  std::ifstream in(path);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

}  // namespace

TEST(RewardScreen, ClaimsPayOnceCountTheBalanceUpAndAdsPayOnlyWhenWatched) {
  tt::test::TempDir data;
  DateScope date({14, 3, 2026});
  GameSession game(data.path());
  OpenRewards(game, 1000);
  auto* screen = KivBaseUIController::GetScreen<UIReward>();
  ASSERT_EQ(screen->displays().size(), 6u);
  const RewardTypeGet kinds[] = {RewardTypeGet::Free, RewardTypeGet::ADS,   RewardTypeGet::ADS,
                                 RewardTypeGet::Daily, RewardTypeGet::Daily, RewardTypeGet::Daily};
  for (size_t i = 0; i < 6; ++i) {
    EXPECT_EQ(screen->displays()[i]->gameObject()->name, "Reward " + std::to_string(i + 1));
    EXPECT_EQ(screen->displays()[i]->TypeGet, kinds[i]) << "entry " << i + 1 << " from the wrong template";
  }
  EXPECT_EQ(Shown(), "1000");
  // No entry bursts before its own claim, not even the first time the screen opens.
  for (const RewardDisplay* d : screen->displays()) {
    EXPECT_FALSE(d->ParticleSystem->isPlaying()) << d->gameObject()->name;
    EXPECT_EQ(d->ParticleSystem->particleCount(), 0) << d->gameObject()->name;
  }

  // The free gift: paid at once, counted up over a second, then gone.
  ASSERT_TRUE(game.Tap(Claim(1)));
  EXPECT_TRUE(screen->displays()[0]->ParticleSystem->isPlaying()) << "the claim's burst";
  EXPECT_FALSE(screen->displays()[1]->ParticleSystem->isPlaying());
  EXPECT_EQ(Coins(), 1200);
  game.StepSeconds(0.5);
  EXPECT_GT(std::stoi(Shown()), 1000);
  EXPECT_LT(std::stoi(Shown()), 1200);
  game.StepSeconds(0.7);
  EXPECT_EQ(Shown(), "1200");
  EXPECT_FALSE(game.Widget(Claim(1))) << "a taken reward keeps its button";

  // A rewarded ad skipped at once pays nothing and leaves the entry claimable.
  ASSERT_TRUE(game.Tap(Claim(2)));
  ASSERT_TRUE(game.StepUntil([&] { return game.Widget("HouseAdPanel/CloseButton").has_value(); }, 3));
  ASSERT_TRUE(game.Tap("HouseAdPanel/CloseButton"));
  game.StepSeconds(0.5);
  EXPECT_EQ(Coins(), 1200);
  EXPECT_TRUE(game.Widget(Claim(2)));
  // Watched to the end, it pays once and is logged.
  game.StepSeconds(3);  // the next ad loads
  ASSERT_TRUE(game.Tap(Claim(2)));
  ASSERT_TRUE(game.StepUntil([&] { return game.Widget("HouseAdPanel/CloseButton").has_value(); }, 3));
  game.CloseAdIfShown(10);
  game.StepSeconds(0.5);
  EXPECT_EQ(Coins(), 1500);
  EXPECT_FALSE(game.Widget(Claim(2)));
  EXPECT_NE(ReadAll(data.path() / "analytics.jsonl").find("reward_rewarddisplay"), std::string::npos);

  ASSERT_TRUE(game.Tap(Claim(4)));
  EXPECT_EQ(Coins(), 1600);
  game.StepSeconds(0.6);
  ASSERT_TRUE(game.Tap("UIReward/BackButton"));
  EXPECT_TRUE(game.StepUntil([&] { return game.TopScreen() == "UIHome"; }, 2));
}

TEST(RewardScreen, DailyEntriesComeBackOnALaterDayOnly) {
  tt::test::TempDir data;
  {
    DateScope date({14, 3, 2026});
    GameSession game(data.path());
    OpenRewards(game, 0);
    ASSERT_TRUE(game.Tap(Claim(1)));
    ASSERT_TRUE(game.Tap(Claim(4)));
    ASSERT_EQ(Coins(), 300);
  }
  struct Launch {
    CalendarDate date;
    bool dailyBack;
  } launches[] = {{{13, 3, 2026}, false}, {{14, 3, 2026}, false}, {{15, 3, 2026}, true}};
  for (const auto& launch : launches) {
    DateScope date(launch.date);
    GameSession game(data.path());
    OpenRewards(game, -1);
    EXPECT_FALSE(game.Widget(Claim(1))) << "a free reward is had for good";
    EXPECT_EQ(game.Widget(Claim(4)).has_value(), launch.dailyBack) << launch.date.day << "/" << launch.date.month;
  }
}
