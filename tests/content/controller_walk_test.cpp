// The game played with a game controller alone, headless: A starts the run, Start pauses and
// resumes it, pulling the controller out pauses it, the d-pad and A work the pause panel and the
// menus, B goes back.
#include <gtest/gtest.h>

#include <string>

#include "engine/input/input_event.h"
#include "gameplay/gameplay_controller.h"
#include "gameplay/swipe_controller.h"
#include "tests/content/game_session.h"

using engine::PadButton;
using tt::test::GameSession;

namespace {

struct Pad {
  GameSession& game;
  void Press(PadButton b) {
    game.input().PadButtonDown(b);
    game.Step();
    game.input().PadButtonUp(b);
    game.Step();
  }
  std::string Focus() { return game.Tree()["focus"].get<std::string>(); }
  bool PressUntil(PadButton b, const std::string& part, int n = 10) {
    for (int i = 0; i < n && Focus().find(part) == std::string::npos; ++i) {
      Press(b);
      game.StepSeconds(0.7);
    }
    return Focus().find(part) != std::string::npos;
  }
  bool Top(const std::string& screen, double seconds = 5) {
    return game.StepUntil([&] { return game.TopScreen() == screen; }, seconds);
  }
};

}  // namespace

TEST(ControllerWalk, StartPausesAndResumesAnUnplugPausesAndTheButtonsWorkTheMenus) {
  tt::test::TempDir data;
  GameSession game(data.path(), {1080, 2160}, {{"adsLoadDelaySeconds", "60"}});
  Pad pad{game};
  game.input().PadAdded();
  ASSERT_TRUE(pad.Top("UIGameplay", 10));
  game.StepSeconds(4);
  pad.Press(PadButton::A);
  auto* run = game.Run();
  ASSERT_TRUE(run && run->SwipeController->HasTarget()) << "A starts the waiting run";

  pad.Press(PadButton::Start);
  ASSERT_TRUE(pad.Top("UIPause", 2));
  EXPECT_TRUE(run->IsPaused());
  game.StepSeconds(0.3);  // the panel settles in
  EXPECT_NE(pad.Focus().find("UIPause/Card/ResumeButton"), std::string::npos) << pad.Focus();
  pad.Press(PadButton::Start);  // Start again resumes, after the countdown
  ASSERT_TRUE(pad.Top("UIGameplay", 2));
  ASSERT_TRUE(game.StepUntil([&] { return !run->IsPaused(); }, 5));

  game.input().PadRemoved();
  game.Step();
  ASSERT_TRUE(pad.Top("UIPause", 2)) << "a controller pulled out mid-run pauses it";
  game.input().PadAdded();
  ASSERT_TRUE(pad.PressUntil(PadButton::DpadDown, "UIPause/Card/HomeButton")) << pad.Focus();
  pad.Press(PadButton::A);
  ASSERT_TRUE(game.StepUntil([&] { return game.TopScreen() == "UIHome" && !game.Run(); }, 5));

  // The menus: up to the settings, in with A, out with B.
  game.StepSeconds(1);
  ASSERT_TRUE(pad.PressUntil(PadButton::DpadUp, "HomeTop/SettingButton")) << pad.Focus();
  pad.Press(PadButton::A);
  ASSERT_TRUE(pad.Top("UISetting", 3));
  game.StepSeconds(0.6);
  pad.Press(PadButton::B);
  EXPECT_TRUE(pad.Top("UIHome", 3));
}
