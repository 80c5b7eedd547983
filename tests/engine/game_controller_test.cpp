// Game controllers through SDL's virtual joystick: the SDL input backend's buttons, stick and
// hot-plugging, and the rumble of the haptics.
#include <gtest/gtest.h>

#include "engine/input/input.h"
#include "engine/input/input_system.h"
#include "engine/device/haptics.h"
#include "tests/support/test_world.h"
#include "tests/support/virtual_pad.h"

using engine::Input;
using engine::PadAxis;
using engine::PadButton;

namespace {

// Puts a real SDL backend into a test world, with a fixed geometry in place of a window's.
struct Fixture {
  tt::test::TestWorld tw;
  // Not owned: the pointer is taken before the move hands the backend to the input system, and is
  // valid only while that keeps it.
  engine::SdlInputBackend* backend = nullptr;

  Fixture() {
    auto b = std::make_unique<engine::SdlInputBackend>(
        tw.world().clock(), [] { return engine::SdlInputBackend::Geometry{{540, 1080}, {540, 1080}}; });
    backend = b.get();
    tw.world().Service<engine::InputSystem>().UseBackend(std::move(b));
  }
};

}  // namespace

TEST(GameController, ButtonsArriveOncePerPressAndBAndBackAreTheBackKey) {
  Fixture f;
  // Declared after the fixture, so the pad is destroyed first, while the world still stands.
  tt::test::VirtualPad pad(*f.backend);
  ASSERT_TRUE(pad.plugged()) << SDL_GetError();
  f.tw.Step();
  EXPECT_EQ(Input::padsConnected(), 1);
  EXPECT_EQ(pad.openControllers(), 1u);
  struct Case {
    SDL_GameControllerButton sdl;
    PadButton button;
    bool back;
  } cases[] = {
      {SDL_CONTROLLER_BUTTON_A, PadButton::A, false},          {SDL_CONTROLLER_BUTTON_B, PadButton::B, true},
      {SDL_CONTROLLER_BUTTON_BACK, PadButton::Back, true},     {SDL_CONTROLLER_BUTTON_START, PadButton::Start, false},
      {SDL_CONTROLLER_BUTTON_DPAD_UP, PadButton::DpadUp, false},
      {SDL_CONTROLLER_BUTTON_DPAD_LEFT, PadButton::DpadLeft, false},
  };
  for (const Case& c : cases) {
    pad.Button(c.sdl, true);
    // Each Step is one frame; the press queued above becomes visible to Input only here.
    f.tw.Step();
    EXPECT_TRUE(Input::GetPadButtonDown(c.button)) << static_cast<int>(c.sdl);
    EXPECT_EQ(Input::backKeyDown(), c.back) << static_cast<int>(c.sdl);
    f.tw.Step();  // held: no second press
    EXPECT_TRUE(Input::GetPadButton(c.button));
    EXPECT_FALSE(Input::GetPadButtonDown(c.button));
    EXPECT_FALSE(Input::backKeyDown());
    // Released before the next case, so every case starts with nothing held.
    pad.Button(c.sdl, false);
    f.tw.Step();
    EXPECT_FALSE(Input::GetPadButton(c.button));
  }
  // A press and release between two frames is still seen for one frame.
  pad.Button(SDL_CONTROLLER_BUTTON_A, true);
  // Both events fall into the same frame, which ends with the button up. Reading only the final
  // state would lose the press.
  pad.Button(SDL_CONTROLLER_BUTTON_A, false);
  f.tw.Step();
  EXPECT_TRUE(Input::GetPadButtonDown(PadButton::A));
  f.tw.Step();
  EXPECT_FALSE(Input::GetPadButton(PadButton::A));
}

TEST(GameController, TheDpadSteersTheHorizontalAxisAndTheStickReadsUpAsPositive) {
  Fixture f;
  tt::test::VirtualPad pad(*f.backend);
  pad.Button(SDL_CONTROLLER_BUTTON_DPAD_RIGHT, true);
  f.tw.Step();
  EXPECT_EQ(Input::GetAxisRaw("Horizontal"), 1.0f);
  // Release and new press share one frame: the horizontal axis must return to 0 while the vertical
  // one goes to -1.
  pad.Button(SDL_CONTROLLER_BUTTON_DPAD_RIGHT, false);
  pad.Button(SDL_CONTROLLER_BUTTON_DPAD_DOWN, true);
  f.tw.Step();
  EXPECT_EQ(Input::GetAxisRaw("Horizontal"), 0.0f);
  EXPECT_EQ(Input::GetAxisRaw("Vertical"), -1.0f);

  pad.Axis(SDL_CONTROLLER_AXIS_LEFTX, -1.0f);
  pad.Axis(SDL_CONTROLLER_AXIS_LEFTY, -0.5f);  // SDL's y runs down: pushed up
  f.tw.Step();
  // SDL carries stick positions as 16-bit integers, so a float comes back only approximately;
  // hence the tolerances.
  EXPECT_NEAR(Input::GetPadAxis(PadAxis::LeftX), -1.0f, 1e-4f);
  EXPECT_NEAR(Input::GetPadAxis(PadAxis::LeftY), 0.5f, 1e-3f);
}

TEST(GameController, UnpluggingReleasesItsButtonsAndCentresItsStick) {
  Fixture f;
  tt::test::VirtualPad pad(*f.backend);
  pad.Button(SDL_CONTROLLER_BUTTON_DPAD_LEFT, true);
  pad.Axis(SDL_CONTROLLER_AXIS_LEFTX, 0.9f);
  f.tw.Step();
  // Shows that the button really was held, or the released state after unplugging would prove
  // nothing.
  ASSERT_TRUE(Input::GetPadButton(PadButton::DpadLeft));
  EXPECT_FALSE(Input::padRemoved());
  // The test sends no button release or stick centring of its own, so the cleared values below
  // must follow from the removal.
  pad.Unplug();
  f.tw.Step();
  EXPECT_TRUE(Input::padRemoved());
  EXPECT_EQ(Input::padsConnected(), 0);
  EXPECT_FALSE(Input::GetPadButton(PadButton::DpadLeft));
  EXPECT_EQ(Input::GetPadAxis(PadAxis::LeftX), 0.0f);
  EXPECT_EQ(pad.openControllers(), 0u);
  f.tw.Step();
  // The removal flag lasts a single frame, like a button press.
  EXPECT_FALSE(Input::padRemoved());  // said once
}

TEST(GameController, AVibrationRumblesTheConnectedController) {
  Fixture f;
  tt::test::VirtualPad pad(*f.backend);
  // The controller is already open without a Step, so the vibration can reach it at once.
  ASSERT_EQ(pad.openControllers(), 1u);
  engine::Haptics::Vibrate();
  // One vibration gives exactly one rumble.
  EXPECT_EQ(pad.rumbles, 1);
}
