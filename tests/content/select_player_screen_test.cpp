// The character-select screen walked by widget path: a buy with too few coins spends nothing, a buy
// with enough selects the character at once, the next run is played with it, and ownership
// (stored enciphered) and the choice are there after a restart. Buying characters completes the
// character achievements, which can then be claimed.
#include <gtest/gtest.h>

#include "engine/prefs/preference_store.h"
#include "framework/prefs/encrypt_string.h"
#include "framework/prefs/pref_text.h"
#include "engine/ui/button.h"
#include "engine/ui/text_label.h"
#include "framework/tween/tween_ui_scale.h"
#include "framework/ui/base_ui_controller.h"
#include "gameplay/gameplay_controller.h"
#include "gameplay/player_controller.h"
#include "screens/select_picker.h"
#include "screens/ui_select_player.h"
#include "songs/achievement.h"
#include "songs/achievement_controller.h"
#include "tests/content/menu_screens_fixture.h"

using namespace game;
using tt::test::GameSession;

namespace {

std::string Tile(GameSession& game, const std::string& name) {
  return game.FindWidget({"UISelectPlayer/Pickers/Picker " + name + "/"});
}

SelectPicker* Picker(PlayerRenderID id) {
  for (SelectPicker* p : KivBaseUIController::GetScreen<UISelectPlayer>()->Pickers)
    if (p->PlayerRenderID == id) return p;
  return nullptr;
}

int Coins() { return GamePreferences::CoinPlayer->GetValue(); }
int InUse() { return GamePreferences::PlayerRenderID->GetValue(); }

// Waits past the screen's click gate, then taps.
void TapLater(GameSession& game, const std::string& path) {
  game.StepSeconds(0.6);
  ASSERT_TRUE(game.Tap(path)) << path << " is not shown";
}

}  // namespace

TEST(SelectPlayerScreen, BuyingWithTooFewCoinsSpendsNothingAndABoughtCharacterIsSelectedUsedAndKept) {
  tt::test::TempDir data;
  {
    GameSession game(data.path());
    tt::test::ReachHome(game);
    GamePreferences::CoinPlayer->SetValue(700);
    tt::test::OpenFromHome(game, "SelectButton", "UISelectPlayer");
    auto* screen = KivBaseUIController::GetScreen<UISelectPlayer>();
    ASSERT_EQ(screen->Pickers.size(), 5u);
    // The character in use: both captions say so and neither button can be pressed.
    EXPECT_EQ(screen->SelectText->text, "SELECTED");
    EXPECT_EQ(screen->CoinText->text, "PURCHASED");
    EXPECT_FALSE(screen->BuyButton->interactable || screen->SelectButton->interactable);
    EXPECT_TRUE(Picker(PlayerRenderID::Cat)->SelectedObject->activeSelf());
    EXPECT_TRUE(Picker(PlayerRenderID::Lion)->LockedObject->activeSelf());

    // Too few coins: nothing is spent or unlocked, and the balance pulses.
    ASSERT_TRUE(game.Tap(Tile(game, "LION")));
    EXPECT_EQ(screen->SelectText->text, "SELECT");
    EXPECT_EQ(screen->CoinText->text, "1000  <size=17><sprite=0></size>");
    EXPECT_TRUE(screen->BuyButton->interactable);
    EXPECT_TRUE(Picker(PlayerRenderID::Lion)->PlayerRenderObject->activeSelf());
    EXPECT_FALSE(Picker(PlayerRenderID::Cat)->PlayerRenderObject->activeSelf());
    TapLater(game, "UISelectPlayer/BuyButton");
    EXPECT_EQ(Coins(), 700);
    EXPECT_FALSE(Picker(PlayerRenderID::Lion)->owned());
    EXPECT_EQ(InUse(), 0);
    EXPECT_TRUE(screen->CoinButtonEffect->Animating) << "the balance did not pulse";

    // Enough coins: bought and selected at once; buying it again is impossible.
    ASSERT_TRUE(game.Tap(Tile(game, "CHICKEN")));
    TapLater(game, "UISelectPlayer/BuyButton");
    EXPECT_EQ(Coins(), 200);
    EXPECT_TRUE(Picker(PlayerRenderID::Chicken)->owned());
    EXPECT_EQ(InUse(), static_cast<int>(PlayerRenderID::Chicken));
    EXPECT_EQ(screen->SelectText->text, "SELECTED");
    EXPECT_EQ(screen->CoinText->text, "PURCHASED");
    EXPECT_FALSE(screen->BuyButton->interactable || screen->SelectButton->interactable);
    EXPECT_TRUE(Picker(PlayerRenderID::Chicken)->SelectedObject->activeSelf());
    EXPECT_TRUE(Picker(PlayerRenderID::Cat)->UnlockedObject->activeSelf());
    game.StepSeconds(0.6);
    EXPECT_FALSE(game.Tap("UISelectPlayer/BuyButton"));
    EXPECT_EQ(Coins(), 200);

    // An owned character is chosen with SELECT; then back to the chicken.
    ASSERT_TRUE(game.Tap(Tile(game, "CAT")));
    EXPECT_EQ(screen->CoinText->text, "PURCHASED");
    EXPECT_TRUE(screen->SelectButton->interactable);
    EXPECT_FALSE(screen->BuyButton->interactable);
    TapLater(game, "UISelectPlayer/SelectButton");
    EXPECT_EQ(InUse(), static_cast<int>(PlayerRenderID::Cat));
    ASSERT_TRUE(game.Tap(Tile(game, "CHICKEN")));
    TapLater(game, "UISelectPlayer/SelectButton");
    EXPECT_EQ(InUse(), static_cast<int>(PlayerRenderID::Chicken));
    EXPECT_EQ(screen->SelectText->text, "SELECTED");

    // The next run is played by the chicken.
    TapLater(game, "UISelectPlayer/BackButton");
    ASSERT_TRUE(game.StepUntil([&] { return game.TopScreen() == "UIHome"; }, 2));
    game.StepSeconds(1);
    ASSERT_TRUE(game.Tap(game.FindWidget({"/PlayButton"})));
    ASSERT_TRUE(game.StepUntil([&] { return game.Run() && game.Run()->PlayerController; }, 20));
    EXPECT_EQ(game.Run()->PlayerController->CurrentPlayerRender.PlayerRenderID, PlayerRenderID::Chicken);
  }
  // Ownership is stored enciphered, and kept with the choice and the balance.
  GameSession game(data.path());
  tt::test::ReachHome(game);
  const std::string raw = engine::PreferenceStore::GetString("PlayerRender_Unlock_1");
  ASSERT_FALSE(raw.empty());
  EXPECT_EQ(KivEncryptString::Decrypt(raw), PrefText::FormatBool(true));
  EXPECT_NE(raw, PrefText::FormatBool(true));
  EXPECT_EQ(InUse(), static_cast<int>(PlayerRenderID::Chicken));
  EXPECT_EQ(Coins(), 200);
  tt::test::OpenFromHome(game, "SelectButton", "UISelectPlayer");
  EXPECT_TRUE(Picker(PlayerRenderID::Chicken)->owned());
  EXPECT_TRUE(Picker(PlayerRenderID::Chicken)->SelectedObject->activeSelf());
  EXPECT_TRUE(Picker(PlayerRenderID::Lion)->LockedObject->activeSelf());
}

TEST(SelectPlayerScreen, BuyingCharactersCompletesTheCharacterAchievementsToClaim) {
  tt::test::TempDir data;
  GameSession game(data.path());
  tt::test::ReachHome(game);
  GamePreferences::CoinPlayer->SetValue(5000);
  tt::test::OpenFromHome(game, "SelectButton", "UISelectPlayer");
  const auto goal = [](Achieves id) -> Achievement& {
    for (auto& a : AchievementController::Achievements)
      if (a->ID == static_cast<int>(id)) return *a;
    throw std::runtime_error("no achievement");
  };
  for (const char* name : {"CHICKEN", "LION"}) {
    ASSERT_TRUE(game.Tap(Tile(game, name)));
    TapLater(game, "UISelectPlayer/BuyButton");
  }
  EXPECT_EQ(Coins(), 5000 - 500 - 1000);
  EXPECT_TRUE(goal(Achieves::UnlockOneCharacter).IsComplete.GetValue());
  EXPECT_TRUE(goal(Achieves::UnlockTwoCharacter).IsComplete.GetValue());
  EXPECT_FALSE(goal(Achieves::UnlockThreeCharacter).IsComplete.GetValue());

  // The back key leaves the screen as its back button does.
  game.input().PressBack();
  ASSERT_TRUE(game.StepUntil([&] { return game.TopScreen() == "UIHome"; }, 2));
  game.StepSeconds(0.6);
  tt::test::OpenFromHome(game, "AchievementButton", "UIAchievement");
  const int before = Coins();
  const std::string claim = "UIAchievement/ContentView/ContentScroller/Achievement UnlockTwoCharacter/RewardButton";
  // The goal is far down the list: drag it up into view.
  for (int drag = 0; drag < 12 && !game.Widget(claim); ++drag) {
    game.input().FingerDown(0, {540, 700});
    game.Step();
    for (int i = 1; i <= 10; ++i) {
      game.input().DragTo(0, {540, 700 + 60.0f * i});
      game.Step();
    }
    game.input().FingerUp(0);
    game.StepSeconds(0.5);
  }
  ASSERT_TRUE(game.Tap(claim));
  EXPECT_EQ(Coins(), before + goal(Achieves::UnlockTwoCharacter).Reward);
  EXPECT_TRUE(goal(Achieves::UnlockTwoCharacter).IsGettedReward.GetValue());
}
