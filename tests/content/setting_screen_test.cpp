// The settings screen walked by widget path: its switches store their values, drive the menu
// music, slide their dot, refuse clicks inside the gate, and are there after a restart.
#include <gtest/gtest.h>

#include "engine/render/particle_system.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/toggle.h"
#include "flow/audio_bgm_controller.h"
#include "flow/audio_ux_controller.h"
#include "framework/ui/base_ui_controller.h"
#include "framework/ui/mask_text.h"
#include "screens/setting_button_base.h"
#include "screens/ui_setting.h"
#include "songs/game_preferences.h"
#include "tests/content/menu_screens_fixture.h"

using namespace game;
using tt::test::GameSession;

namespace {

// Simulated taps drive the screen, and the checks compare three places that must agree: the stored
// value, the switch's widgets and the effect on music, particles or sliding text. Each test runs
// two game sessions over one data folder. The first sits in its own block, so it is destroyed
// before the second starts and reads what was kept. Taps meant to count are spaced by 0.6 seconds
// of game time to get past the click gate.
const std::string kCard = "UISetting/Card/";
// "ButtonMusic" gives "UISetting/Card/ButtonMusicRow/ButtonMusic": the row is named after its
// switch.
std::string SwitchPath(const std::string& name) { return kCard + name + "Row/" + name; }

// Opens the settings screen and looks at it a few frames into its entrance: its scale and opacity.
std::pair<float, float> OpenAndCatchTheEntrance(GameSession& game) {
  // EXPECT rather than ASSERT, because a fatal assertion cannot be used in a function that returns
  // a value.
  EXPECT_TRUE(game.Tap("UIHome/HomeTop/SettingButton"));
  auto* screen = KivBaseUIController::GetScreen<UISetting>();
  // Both values are read before any further stepping; after the wait below they would show only
  // the finished entrance.
  const float scale = screen->transform()->localScale.x;
  const float alpha = screen->GetComponent<engine::CanvasGroup>()->alpha;
  game.StepSeconds(0.6);  // the entrance over, and past the click gate
  return {scale, alpha};
}

}  // namespace

TEST(SettingScreen, MusicSwitchFadesTheMusicOutAndBackInAndEverySwitchSurvivesARestart) {
  tt::test::TempDir data;
  {
    GameSession game(data.path());
    tt::test::ReachHome(game);
    // The music has to be heard first, or the later check that it stopped would pass without the
    // switch doing anything.
    ASSERT_TRUE(game.StepUntil([] { return AudioBGMController::IsPlayingBGMSong(""); }, 5)) << "no menu music";
    tt::test::OpenFromHome(game, "SettingButton", "UISetting");
    auto* screen = KivBaseUIController::GetScreen<UISetting>();
    SettingButtonBase* music = screen->ButtonMusic;
    EXPECT_TRUE(music->Toggle->isOn());
    EXPECT_FLOAT_EQ(music->SlideOn->fillAmount, 1);

    ASSERT_TRUE(game.Tap(SwitchPath("ButtonMusic")));
    EXPECT_FALSE(AudioBGMController::BgSoundValue->GetValue());
    EXPECT_TRUE(music->DotOff->activeSelf());
    game.StepSeconds(0.05);  // mid-slide: the track follows the dot
    // Strictly between the ends, so a switch that jumps straight to its final state fails here.
    EXPECT_GT(music->SlideOn->fillAmount, 0.05f);
    EXPECT_LT(music->SlideOn->fillAmount, 0.95f);
    // The two track halves share one width: what one loses the other gains, at every moment of the
    // slide.
    EXPECT_NEAR(music->SlideOn->fillAmount + music->SlideOff->fillAmount, 1, 1e-4f);
    // A second tap inside the click gate changes nothing stored and puts the switch back.
    ASSERT_TRUE(game.Tap(SwitchPath("ButtonMusic")));
    EXPECT_FALSE(AudioBGMController::BgSoundValue->GetValue());
    EXPECT_FALSE(music->Toggle->isOn());
    // The music fades rather than stopping at once, so this polls for up to 3 seconds. The wait
    // also gives the slide time to finish before its end position is checked.
    EXPECT_TRUE(game.StepUntil([] { return !AudioBGMController::IsPlayingBGMSong(""); }, 3)) << "the music plays on";
    EXPECT_FLOAT_EQ(music->SlideOn->fillAmount, 0);
    // The off position mirrors the on position around the centre.
    EXPECT_FLOAT_EQ(music->Dot->anchoredPosition.x, -music->RightDotXPosition);

    game.StepSeconds(0.6);
    // The third tap on this switch but the second accepted one, so the music ends up on again, as
    // the second session expects.
    ASSERT_TRUE(game.Tap(SwitchPath("ButtonMusic")));
    EXPECT_TRUE(AudioBGMController::BgSoundValue->GetValue());
    EXPECT_TRUE(game.StepUntil([] { return AudioBGMController::IsPlayingBGMSong(""); }, 3)) << "the preview did not restart";

    game.StepSeconds(0.6);
    ASSERT_TRUE(game.Tap(SwitchPath("ButtonSound")));
    game.StepSeconds(0.6);
    ASSERT_TRUE(game.Tap(SwitchPath("ButtonVibration")));
    game.StepSeconds(0.6);
    ASSERT_TRUE(game.Tap("UISetting/ButtonBack"));
    ASSERT_TRUE(game.StepUntil([&] { return game.TopScreen() == "UIHome"; }, 2));
  }
  GameSession game(data.path());
  tt::test::ReachHome(game);
  // Checked before the settings screen is opened, so the values must come from the launch itself
  // and not from the screen's setup.
  EXPECT_FALSE(AudioUXController::UxSoundValue->GetValue());
  EXPECT_FALSE(AudioUXController::VibrationValue->GetValue());
  EXPECT_TRUE(AudioBGMController::BgSoundValue->GetValue());
  tt::test::OpenFromHome(game, "SettingButton", "UISetting");
  auto* screen = KivBaseUIController::GetScreen<UISetting>();
  EXPECT_FALSE(screen->ButtonSound->Toggle->isOn());
  EXPECT_TRUE(screen->ButtonSound->DotOff->activeSelf());
  EXPECT_FALSE(screen->ButtonVibration->Toggle->isOn());
  EXPECT_TRUE(screen->ButtonMusic->Toggle->isOn());
}

TEST(SettingScreen, TheReducedMotionSwitchCalmsTheEffectsAtOnceAndIsKeptForTheNextLaunch) {
  tt::test::TempDir data;
  {
    GameSession game(data.path());
    tt::test::ReachHome(game);
    const auto [scale, alpha] = OpenAndCatchTheEntrance(game);
    EXPECT_LT(alpha, 1) << "the screen fades in";
    EXPECT_LT(scale, 1) << "and settles";
    auto* screen = KivBaseUIController::GetScreen<UISetting>();
    ASSERT_NE(screen->ButtonReducedMotion, nullptr);
    EXPECT_FALSE(screen->ButtonReducedMotion->Toggle->isOn());
    EXPECT_FLOAT_EQ(engine::ParticleSystem::emissionShare, 1);
    // Checked for being set before it is called in the next line; the assertion stops the test if
    // nothing was installed.
    ASSERT_TRUE(KivMaskText::SlidesAllowed);
    EXPECT_TRUE(KivMaskText::SlidesAllowed());

    ASSERT_TRUE(game.Tap(SwitchPath("ButtonReducedMotion")));
    // No frame is stepped between the tap and these checks, so the switch has to take effect
    // within the tap itself.
    EXPECT_TRUE(GamePreferences::ReducedMotion->GetValue());
    EXPECT_LT(engine::ParticleSystem::emissionShare, 0.5f) << "the effects keep all their particles";
    EXPECT_FALSE(KivMaskText::SlidesAllowed()) << "long texts still slide";
    game.StepSeconds(0.6);
    ASSERT_TRUE(game.Tap("UISetting/ButtonBack"));
    ASSERT_TRUE(game.StepUntil([&] { return game.TopScreen() == "UIHome"; }, 2));
  }
  engine::ParticleSystem::emissionShare = 1;  // what the next launch must restore by itself
  GameSession game(data.path());
  tt::test::ReachHome(game);
  // The share is static and outlives a session. As it was put back to 1 above, a value below 0.5
  // shows that this launch applied the stored setting.
  EXPECT_LT(engine::ParticleSystem::emissionShare, 0.5f);
  const auto [scale, alpha] = OpenAndCatchTheEntrance(game);
  EXPECT_LT(alpha, 1) << "the screen still fades in";
  // Caught at the same point of the entrance where the first session saw a scale below 1: reduced
  // motion drops the scaling and keeps the fade.
  EXPECT_FLOAT_EQ(scale, 1) << "but does not move";
  auto* screen = KivBaseUIController::GetScreen<UISetting>();
  EXPECT_TRUE(screen->ButtonReducedMotion->Toggle->isOn());
  // The helper has already waited out the click gate, so this tap counts. Switching off also
  // brings the static share back to 1 for tests that run later in the same process.
  ASSERT_TRUE(game.Tap(SwitchPath("ButtonReducedMotion")));
  EXPECT_FALSE(GamePreferences::ReducedMotion->GetValue());
  EXPECT_FLOAT_EQ(engine::ParticleSystem::emissionShare, 1);
  EXPECT_TRUE(KivMaskText::SlidesAllowed());
}
