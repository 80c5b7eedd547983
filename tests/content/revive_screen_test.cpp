// The revive screen over a real missed run: its star bar, its countdown and its buttons.
#include <gtest/gtest.h>

#include <vector>

#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text_label.h"
#include "framework/ui/base_ui_controller.h"
#include "run/gameplay_status.h"
#include "screens/ui_revive.h"
#include "tests/content/game_session.h"

using namespace game;
using tt::test::GameSession;

namespace {

class ReviveScreenTest : public ::testing::Test {
 protected:
  void SetUp() override {
    game = std::make_unique<GameSession>(data.path());
    ASSERT_TRUE(game->StepUntil([&] { return game->TopScreen() == "UIGameplay"; }, 10));
    game->CloseAdIfShown();
    game->StartRunAndMiss();
    revive = KivBaseUIController::GetScreen<UIRevive>();
  }
  int LitStars() const {
    int lit = 0;
    for (auto* star : revive->BrightStars) lit += star->activeSelf();
    return lit;
  }

  tt::test::TempDir data;
  std::unique_ptr<GameSession> game;
  UIRevive* revive = nullptr;
};

}  // namespace

TEST_F(ReviveScreenTest, TheStarBarLightsAStarPerThirdReached) {
  const struct {
    float rank;
    int stars;
  } cases[] = {{0.85f, 0}, {0.95f, 1}, {1.95f, 2}, {2.0f, 2}, {3.0f, 3}};
  for (const auto& c : cases) {
    GameplayStatus::CurrentRank = c.rank;
    revive->SetupStars({});
    game->StepSeconds(0.6);
    EXPECT_EQ(LitStars(), c.stars) << "rank " << c.rank;
    EXPECT_NEAR(revive->RankFill->fillAmount, c.rank / 3, 1e-4f);
  }
}

TEST_F(ReviveScreenTest, TheCountdownRunsFiveToZeroAndOffersTheEndButtonHalfWay) {
  // The screen was shown when the revive offer came: the stars fill for half a second first.
  game->StepSeconds(0.5);
  std::vector<std::string> texts;
  double endButtonAt = -1;
  for (int frame = 0; game->TopScreen() == "UIRevive" && frame < 600; ++frame) {
    if (texts.empty() || texts.back() != revive->TimerText->text) texts.push_back(revive->TimerText->text);
    if (endButtonAt < 0 && revive->EndButton->gameObject()->activeSelf()) endButtonAt = frame / 60.0;
    game->Step();
  }
  EXPECT_EQ(texts, (std::vector<std::string>{"5", "4", "3", "2", "1", "0"}));
  EXPECT_NEAR(endButtonAt, 2.75, 0.1);
  EXPECT_EQ(game->TopScreen(), "UIEndgame");
}

TEST_F(ReviveScreenTest, ReviveDuringTheStarFillLeadsToTheLoadingScreenOnly) {
  // The screen has just been shown: its half-second star fill is still running.
  ASSERT_TRUE(game->Tap("UIRevive/ReviveButton"));
  ASSERT_TRUE(game->StepUntil([&] { return game->TopScreen() == "UIGameplay"; }, 5));
  game->StepSeconds(7);
  EXPECT_EQ(game->CountLog("ui: show UIEndgame"), 0u);
}
