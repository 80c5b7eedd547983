// The game's loop around a run, played headless by tapping widgets by their paths: start-up,
// the run's display, revive, end-game and back home; and the second launch.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>

#include "engine/core/world.h"
#include "engine/ui/image.h"
#include "engine/ui/text_label.h"
#include "framework/ui/base_ui_controller.h"
#include "framework/ui/mask_text.h"
#include "gameplay/gameplay_controller.h"
#include "run/gameplay_status.h"
#include "screens/first_loading.h"
#include "screens/ui_gameplay.h"
#include "screens/ui_loading.h"
#include "screens/star_endgame.h"
#include "screens/ui_endgame.h"
#include "songs/game_preferences.h"
#include "songs/song_controller.h"
#include "songs/song_info.h"
#include "songs/song_list.h"
#include "tests/content/game_session.h"
#include "tests/content/song_server_fixture.h"

using namespace game;
using tt::test::GameSession;

TEST(MenuLoop, FirstLaunchRunsAtOnceThenReviveEndgameHomeAndTheSecondLaunchShowsHome) {
  tt::test::TempDir data;
  tt::test::LocalSongServer server;
  ASSERT_TRUE(server.ok());
  const std::vector<std::pair<std::string, std::string>> settings = {{"songServerUrl", server.BaseUrl()}};
  {
    GameSession game(data.path(), {1080, 2160}, settings);
    // Nobody ever sees the home screen on the first launch: while it is shown, something covers it.
    game.onFrame = [&] {
      if (game.Shown("UIHome"))
        ASSERT_TRUE(game.Shown("UIGameplay") || game.Shown("FirstLoading")) << "the home screen was uncovered";
    };
    ASSERT_TRUE(game.StepUntil([&] { return game.TopScreen() == "UIGameplay"; }, 10));
    EXPECT_EQ(game.Screens(), (std::vector<std::string>{"UIHome", "UIGameplay"}));
    EXPECT_FALSE(GamePreferences::FirstPlay->GetValue());
    game.onFrame = nullptr;
    game.CloseAdIfShown();
    ASSERT_TRUE(game.Widget("UIGameplay/BackButton"));

    const int coinsBefore = GamePreferences::CoinPlayer->GetValue();
    game.StartRunAndMiss();
    EXPECT_TRUE(game.Widget("UIRevive/ReviveButton"));
    EXPECT_FALSE(game.Widget("UIRevive/EndButton")) << "the end button waits for half the countdown";
    // Nothing pressed: the countdown runs out into the end-game screen.
    ASSERT_TRUE(game.StepUntil([&] { return game.TopScreen() == "UIEndgame"; }, 8));
    const int score = GameplayStatus::CurrentScore;
    game.StepSeconds(3);  // the count-up, the stars and the buttons
    EXPECT_EQ(GamePreferences::CoinPlayer->GetValue(), coinsBefore + score) << "the score is paid once";
    auto* endgame = KivBaseUIController::GetScreen<UIEndgame>();
    int lit = 0;
    for (auto* star : endgame->Stars) lit += star->FillObject->activeSelf();
    EXPECT_EQ(lit, UIEndgame::StarsForRank(GameplayStatus::CurrentRank));
    EXPECT_TRUE(game.Widget("UIEndgame/Buttons/NextButton"));
    // The results are headed by the song's name alone (its card names the author), in capitals and
    // whole: for every song listed it fits the title's window, so it never opens cut off.
    KivMaskText* title = endgame->PlayingSong;
    EXPECT_EQ(title->MainText->text, "NEON SKYLINE");
    for (const auto& song : SongList::Instance()->SongInfos) {
      std::string name = song->SongName;
      std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return std::toupper(c); });
      title->UpdateText(name);
      EXPECT_LE(title->textWidth(), title->MaxWidth) << name;
    }
    // The song's analytics event, as the local analytics service wrote it.
    std::ifstream events(data.path() / "analytics.jsonl");
    const std::string logged((std::istreambuf_iterator<char>(events)), std::istreambuf_iterator<char>());
    EXPECT_NE(logged.find("\"Song_Demo_Neon_Skyline________\""), std::string::npos) << logged.substr(0, 400);

    ASSERT_TRUE(game.Tap("UIEndgame/Buttons/HomeButton"));
    ASSERT_TRUE(game.StepUntil([&] { return game.TopScreen() == "UIHome" && !game.Run(); }, 5));
    EXPECT_EQ(game.Screens(), std::vector<std::string>{"UIHome"});
    EXPECT_EQ(game.CountLog("ui: click UIEndgame/Buttons/HomeButton"), 1u);
    const int balance = coinsBefore + score;
    EXPECT_EQ(GamePreferences::CoinPlayer->GetValue(), balance);
    game.StepSeconds(1.5);
    EXPECT_EQ(game.WidgetText("UIHome/HomeTop/CoinButton"), std::to_string(balance)) << "the home screen's balance";

    // A locked song of the song server: too few coins first, then enough.
    ASSERT_TRUE(game.Tap("UIHome/HomeBottom/HomeToggles/Tab EDM"));
    game.StepSeconds(1);
    const std::vector<std::string> row = {"Page EDM", "Song Glass Tide/"};
    auto rowWidget = [&](const std::string& name) {
      auto parts = row;
      parts.push_back("/" + name);
      return game.FindWidget(parts);
    };
    auto* glassTide = SongList::GetSong("Glass Tide").get();
    ASSERT_TRUE(glassTide && !glassTide->IsBuiltin && !glassTide->UnlockedSong->GetValue());
    ASSERT_TRUE(game.Tap(rowWidget("SelectButton"))) << "the row is not on the EDM page";
    ASSERT_TRUE(game.StepUntil([&] { return !rowWidget("BuySongCoinButton").empty(); }, 3));
    ASSERT_LT(balance, glassTide->CoinUnlock);
    ASSERT_TRUE(game.Tap(rowWidget("BuySongCoinButton")));
    EXPECT_EQ(GamePreferences::CoinPlayer->GetValue(), balance) << "a refused purchase spent coins";
    EXPECT_FALSE(glassTide->UnlockedSong->GetValue());
    GamePreferences::CoinPlayer->SetValue(glassTide->CoinUnlock + 250);
    game.StepSeconds(1);
    ASSERT_TRUE(game.Tap(rowWidget("BuySongCoinButton")));
    EXPECT_EQ(GamePreferences::CoinPlayer->GetValue(), 250);
    EXPECT_TRUE(glassTide->UnlockedSong->GetValue());

    // Play: the full song comes from the song server while the bar rises.
    game.StepSeconds(1);
    ASSERT_TRUE(game.Tap(rowWidget("PlayButton")));
    auto* loading = KivBaseUIController::GetScreen<UILoading>();
    std::vector<float> bar;
    std::vector<std::string> stages;
    ASSERT_TRUE(game.StepUntil([&] {
      if (game.TopScreen() == "UILoading") {
        if (bar.empty() || bar.back() != loading->LoadingProgress->fillAmount) bar.push_back(loading->LoadingProgress->fillAmount);
        if (stages.empty() || stages.back() != loading->LoadingText->text) stages.push_back(loading->LoadingText->text);
      }
      return game.TopScreen() == "UIGameplay";
    }, 20));
    EXPECT_TRUE(glassTide->IsSongPlayable()) << "the full version was not fetched";
    EXPECT_TRUE(std::is_sorted(bar.begin(), bar.end())) << "the bar went back";
    EXPECT_GE(bar.size(), 4u);
    EXPECT_EQ(stages, (std::vector<std::string>{"", "LOADING SONG", "LOADING MAP"}));
    ASSERT_TRUE(game.Run());
    EXPECT_EQ(game.Run()->RawData, glassTide->RawDataSong);
    game.CloseAdIfShown();
    ASSERT_TRUE(game.LeaveRun());
    ASSERT_TRUE(game.StepUntil([&] { return game.TopScreen() == "UIHome" && !game.Run(); }, 5));
  }
  {
    GameSession game(data.path(), {1080, 2160}, settings);
    ASSERT_TRUE(game.StepUntil([&] { return game.TopScreen() == "UIHome" && !game.Shown("FirstLoading"); }, 10));
    game.StepSeconds(1);
    EXPECT_FALSE(game.Run()) << "a later launch starts no run by itself";
    EXPECT_EQ(game.CountLog("ui: show UIGameplay"), 0u);
  }
}

// The fresh data folder makes this a first launch, which goes straight into a run without a tap on
// the home screen.
TEST(MenuLoop, ReviveReloadsTheRunWithTheCarriedScore) {
  tt::test::TempDir data;
  GameSession game(data.path());
  ASSERT_TRUE(game.StepUntil([&] { return game.TopScreen() == "UIGameplay"; }, 10));
  game.CloseAdIfShown();
  game.StartRunAndMiss();
  // Read before the tap, as the revive builds the run again and the old score is what the new one
  // must show.
  const int score = GameplayStatus::CurrentScore;
  ASSERT_TRUE(game.Tap("UIRevive/ReviveButton"));
  // Seeing the loading screen first proves the run was really reloaded; waiting for the gameplay
  // screen alone would not show that.
  ASSERT_TRUE(game.StepUntil([&] { return game.TopScreen() == "UILoading"; }, 3));
  ASSERT_TRUE(game.StepUntil([&] { return game.TopScreen() == "UIGameplay"; }, 5));
  auto* scoreText = game.world().FindObjectOfType<UIGameplay>();
  ASSERT_TRUE(scoreText);
  EXPECT_EQ(scoreText->ScoreText->text, std::to_string(score));
  // As long as the first test allows the countdown to reach the end-game screen, so one still
  // running would have got there by now.
  game.StepSeconds(8);
  EXPECT_NE(game.TopScreen(), "UIEndgame") << "the revive's countdown kept running behind the loading screen";
}

// A page resized or a phone turned while a screen shows: its buttons move into the new safe area.
TEST(MenuLoop, AShownScreenFollowsASafeAreaThatChanges) {
  tt::test::TempDir data;
  GameSession game(data.path(), {540, 1080});
  ASSERT_TRUE(game.StepUntil([&] { return game.TopScreen() == "UIGameplay"; }, 10));
  game.CloseAdIfShown();
  struct Case {
    glm::vec2 size;
    float top, bottom;  // the cut-outs, in pixels
  };
  for (const Case& c : {Case{{540, 1080}, 60, 0}, Case{{600, 1200}, 0, 90}, Case{{540, 1080}, 0, 0}}) {
    SCOPED_TRACE(std::to_string(int(c.size.x)) + "x" + std::to_string(int(c.size.y)) + " top " +
                 std::to_string(int(c.top)) + " bottom " + std::to_string(int(c.bottom)));
    game.input().SetScreen(c.size, engine::Rect{0, c.bottom, c.size.x, c.size.y - c.top - c.bottom});
    game.Step();
    game.Step();
    int buttons = 0;
    float highest = c.size.y, lowest = 0;
    const auto tree = game.Tree();
    for (const auto& w : tree["widgets"]) {
      const std::string path = w["path"];
      if (path.rfind("UIGameplay/", 0) != 0) continue;
      ++buttons;
      const float y = w["rect"][1], height = w["rect"][3];
      highest = std::min(highest, y);
      lowest = std::max(lowest, y + height);
      EXPECT_GE(y, c.top - 1) << path << " under the top cut-out";
      EXPECT_LE(y + height, c.size.y - c.bottom + 1) << path << " under the bottom cut-out";
    }
    EXPECT_GT(buttons, 0);
    // Not merely inside: the top bar sits at the safe area's top edge.
    EXPECT_LT(highest, c.top + c.size.y / 10);
  }
}

// Every button of the run's screens lies inside the screen's safe area at the sizes the game is
// laid out for, a notch of 120 pixels at the top included.
TEST(MenuLoop, TheRunScreensButtonsStayInsideTheSafeAreaAtEveryAspect) {
  const glm::vec2 sizes[] = {{540, 1080}, {1080, 1920}, {1080, 2160}};
  for (const glm::vec2 size : sizes) {
    SCOPED_TRACE(std::to_string(int(size.x)) + "x" + std::to_string(int(size.y)));
    tt::test::TempDir data;
    GameSession game(data.path(), size);
    // The notch keeps its share of the height: 120 pixels at 2160, 60 at 1080.
    const float notch = 120 * size.y / 2160;
    // The safe area starts at the bottom and loses the notch from its height, while the widget
    // rectangles below are measured from the top. At 1080x2160 it is 2040 high, and a widget's y
    // must be at least 119 with the pixel of slack.
    game.input().SetScreen(size, engine::Rect{0, 0, size.x, size.y - notch});
    auto inside = [&](const char* screen) {
      const auto tree = game.Tree();
      int buttons = 0;
      for (const auto& w : tree["widgets"]) {
        const std::string path = w["path"];
        // Keeps the paths that begin with the screen's name; the slash in the argument stops a
        // longer screen name from matching.
        if (path.rfind(screen, 0) != 0) continue;
        ++buttons;
        const float x = w["rect"][0], y = w["rect"][1], width = w["rect"][2], height = w["rect"][3];
        EXPECT_GE(x, 0) << path;
        EXPECT_GE(y, notch - 1) << path << " under the notch";
        EXPECT_LE(x + width, size.x + 1) << path;
        EXPECT_LE(y + height, size.y + 1) << path;
      }
      // A screen without widgets would pass the loop above unchecked, so finding none is a
      // failure.
      EXPECT_GT(buttons, 0) << screen;
    };
    ASSERT_TRUE(game.StepUntil([&] { return game.TopScreen() == "UIGameplay"; }, 10));
    game.CloseAdIfShown();
    inside("UIGameplay/");
    game.StartRunAndMiss();
    // Lets the end button, which waits for half the countdown, come up so that it is measured too.
    game.StepSeconds(3.5);
    inside("UIRevive/");
    ASSERT_TRUE(game.StepUntil([&] { return game.TopScreen() == "UIEndgame"; }, 8));
    game.StepSeconds(2.5);
    inside("UIEndgame/");
  }
}
