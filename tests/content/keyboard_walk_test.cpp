// The whole game played with the keyboard alone, headless: the first launch's run, home, a
// secondary screen, a song's run and back (through the pause panel), every step by arrows, Enter
// and Escape.
#include <gtest/gtest.h>

#include <string>

#include "engine/input/input_event.h"
#include "gameplay/gameplay_controller.h"
#include "gameplay/swipe_controller.h"
#include "tests/content/game_session.h"

using engine::KeyCode;
using tt::test::GameSession;

namespace {

struct Keys {
  GameSession& game;
  void Press(KeyCode k) {
    game.input().KeyDown(k);
    game.Step();
    game.input().KeyUp(k);
    game.Step();
  }
  void Back() {
    game.input().PressBack();
    game.Step();
  }
  std::string Focus() { return game.Tree()["focus"].get<std::string>(); }
  // Presses k until the focus is on a widget whose path holds part (at most n presses).
  bool PressUntil(KeyCode k, const std::string& part, int n = 10) {
    for (int i = 0; i < n && Focus().find(part) == std::string::npos; ++i) {
      Press(k);
      game.StepSeconds(0.7);  // a selected row glides onto the list's line
    }
    return Focus().find(part) != std::string::npos;
  }
  bool Top(const std::string& screen, double seconds = 8) {
    return game.StepUntil([&] { return game.TopScreen() == screen; }, seconds);
  }
};

bool RunStarted(GameSession& game) {
  auto* run = game.Run();
  return run && run->SwipeController && run->SwipeController->HasTarget();
}

}  // namespace

TEST(KeyboardWalk, HomeASecondaryScreenARunAndBackWithKeysAlone) {
  tt::test::TempDir data;
  // No ad comes up to cover the walk.
  GameSession game(data.path(), {1080, 2160}, {{"adsLoadDelaySeconds", "60"}});
  Keys keys{game};

  // The first launch goes straight into a run: Enter starts it, Escape pauses it, and the pause
  // panel's Home leaves it.
  ASSERT_TRUE(keys.Top("UIGameplay", 10));
  game.StepSeconds(4);
  EXPECT_FALSE(RunStarted(game));
  keys.Press(KeyCode::Return);
  EXPECT_TRUE(RunStarted(game));
  EXPECT_EQ(keys.Focus(), "") << "nothing in a run takes the focus: the arrows steer";
  keys.Back();
  ASSERT_TRUE(keys.Top("UIPause", 2));
  ASSERT_TRUE(keys.PressUntil(KeyCode::DownArrow, "UIPause/Card/HomeButton")) << keys.Focus();
  keys.Press(KeyCode::Return);
  ASSERT_TRUE(game.StepUntil([&] { return game.TopScreen() == "UIHome" && !game.Run(); }, 5));

  // The keys were in use: the focus shows at once, on the selected song's play button.
  game.StepSeconds(1);
  EXPECT_NE(keys.Focus().find("Song Neon Skyline/Content/PlayButton"), std::string::npos) << keys.Focus();
  // Down selects the next song (its row glides onto the line) and lands on its play button.
  keys.Press(KeyCode::DownArrow);
  game.StepSeconds(1);
  EXPECT_NE(keys.Focus().find("Song Lemonade Satellites/Content/PlayButton"), std::string::npos) << keys.Focus();
  keys.Press(KeyCode::UpArrow);
  game.StepSeconds(1);
  EXPECT_NE(keys.Focus().find("Song Neon Skyline/Content/PlayButton"), std::string::npos) << keys.Focus();

  // Up through the tabs and the top bar to the settings, in and back out.
  ASSERT_TRUE(keys.PressUntil(KeyCode::UpArrow, "Setting")) << keys.Focus();
  keys.Press(KeyCode::Return);
  ASSERT_TRUE(keys.Top("UISetting", 3)) << game.TopScreen();
  game.StepSeconds(0.5);
  keys.Press(KeyCode::DownArrow);
  EXPECT_NE(keys.Focus().find("UISetting/"), std::string::npos) << keys.Focus();
  keys.Back();
  ASSERT_TRUE(keys.Top("UIHome", 3));

  // Down to the song again and into its run; Enter starts it, Escape and the panel's Home come home.
  ASSERT_TRUE(keys.PressUntil(KeyCode::DownArrow, "Song Neon Skyline/Content/PlayButton")) << keys.Focus();
  const std::string play = keys.Focus();
  keys.Press(KeyCode::Return);
  EXPECT_EQ(game.CountLog("ui: click " + play), 1u) << play;
  ASSERT_TRUE(keys.Top("UIGameplay", 10));
  ASSERT_TRUE(game.StepUntil([&] { return game.Run() != nullptr; }, 5));
  game.StepSeconds(4);
  keys.Press(KeyCode::Return);
  EXPECT_TRUE(RunStarted(game));
  keys.Back();
  ASSERT_TRUE(keys.Top("UIPause", 2));
  ASSERT_TRUE(keys.PressUntil(KeyCode::DownArrow, "UIPause/Card/HomeButton")) << keys.Focus();
  keys.Press(KeyCode::Return);
  ASSERT_TRUE(game.StepUntil([&] { return game.TopScreen() == "UIHome" && !game.Run(); }, 5));
}
