// A run steered with a game controller: SDL's virtual joystick through the SDL input backend, as
// a plugged-in pad would be in a window.
#include <gtest/gtest.h>

#include "engine/input/input_system.h"
#include "tests/gameplay/run_rig.h"
#include "tests/support/virtual_pad.h"

using tt::test::RunRig;

namespace {

struct PadRun : RunRig {
  engine::SdlInputBackend* backend = nullptr;
  std::unique_ptr<tt::test::VirtualPad> pad;

  PadRun() : RunRig(tt::test::LevelText({2, 4, 6, 8})) {
    auto b = std::make_unique<engine::SdlInputBackend>(
        tw.world().clock(), [] { return engine::SdlInputBackend::Geometry{{1080, 2160}, {1080, 2160}}; });
    backend = b.get();
    tw.world().Service<engine::InputSystem>().UseBackend(std::move(b));
    pad = std::make_unique<tt::test::VirtualPad>(*backend);
    tw.Step();
    StartPlaying();
    swipe->StartPlay();
  }
  float Settle() {
    for (int i = 0; i < 60; ++i) Tick();
    return player->XPosition;
  }
};

}  // namespace

TEST(ControllerSteering, AStartsTheRunAndTheStickPointsTheCharacterPastItsDeadZone) {
  PadRun run;
  ASSERT_TRUE(run.pad->plugged()) << SDL_GetError();
  run.Tick();
  EXPECT_FALSE(run.swipe->HasTarget());  // the run waits for the player
  run.pad->Button(SDL_CONTROLLER_BUTTON_A, true);
  run.Tick();
  run.pad->Button(SDL_CONTROLLER_BUTTON_A, false);
  ASSERT_TRUE(run.swipe->HasTarget());
  EXPECT_FLOAT_EQ(run.swipe->TargetPosition(), 0);

  const float dz = run.swipe->StickDeadZone, limit = game::SwipeController::kTargetLimit;
  struct Case {
    float stick;  // SDL's x
    float expected;
  } cases[] = {
      {0.6f, (0.6f - dz) / (1 - dz) * limit},
      {-1.0f, -limit},
      {dz / 2, 0},  // inside the dead zone: back to the centre, as a released stick
      {-0.6f, -(0.6f - dz) / (1 - dz) * limit},
  };
  for (const Case& c : cases) {
    run.pad->Axis(SDL_CONTROLLER_AXIS_LEFTX, c.stick);
    EXPECT_NEAR(run.Settle(), c.expected, 2e-3f) << c.stick;
    EXPECT_NEAR(run.swipe->TargetPosition(), c.expected, 1e-3f) << c.stick;
  }
}

TEST(ControllerSteering, TheDpadSteersAsTheKeysAndAStickAtRestLeavesItAlone) {
  PadRun run;
  run.pad->Axis(SDL_CONTROLLER_AXIS_LEFTX, 0.05f);  // a worn stick that never quite centres
  run.pad->Button(SDL_CONTROLLER_BUTTON_DPAD_RIGHT, true);
  for (int i = 0; i < 12; ++i) run.Tick();  // 0.2 s
  EXPECT_NEAR(run.swipe->TargetPosition(), run.swipe->KeySpeed * 0.2f, 1e-3f);
  run.pad->Button(SDL_CONTROLLER_BUTTON_DPAD_RIGHT, false);
  const float held = run.swipe->TargetPosition();
  EXPECT_NEAR(run.Settle(), held, 2e-3f);
  EXPECT_GT(run.player->XPosition, 0.2f);
}

TEST(ControllerSteering, UnpluggingMidTurnPausesTheRunAndStopsTheTurn) {
  PadRun run;
  run.pad->Button(SDL_CONTROLLER_BUTTON_DPAD_LEFT, true);
  for (int i = 0; i < 6; ++i) run.Tick();
  ASSERT_FALSE(run.controller->IsPaused());
  run.pad->Unplug();
  run.Tick();
  EXPECT_TRUE(run.controller->IsPaused());
  const float left = run.swipe->TargetPosition();
  EXPECT_LT(left, 0);
  // Resumed, the d-pad held when the cable went no longer steers.
  run.controller->Resume();
  for (int i = 0; i < 300 && run.controller->IsPaused(); ++i) run.Tick();
  ASSERT_FALSE(run.controller->IsPaused());
  for (int i = 0; i < 30; ++i) run.Tick();
  EXPECT_FLOAT_EQ(run.swipe->TargetPosition(), left);
}
