// A run's vibrations (a fall, a colour change) go through the sound-effects controller, so the
// player's vibration switch governs them.
#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/device/haptics.h"
#include "content/scenes/game_singletons.h"
#include "flow/audio_ux_controller.h"
#include "gameplay/gameplay_controller.h"
#include "tests/support/prefs_fixture.h"
#include "tests/support/test_world.h"

namespace {

class RunVibrationTest : public tt::test::PrefsTest {};

TEST_F(RunVibrationTest, FollowsTheVibrationSwitch) {
  tt::test::TestWorld world;
  {
    engine::BuildScope scope;
    game::content::BuildGameSingletons();
  }
  ASSERT_TRUE(game::GameplayController::PlayVibration);
  const int before = engine::Haptics::vibrationCount();
  game::GameplayController::PlayVibration();
  EXPECT_EQ(engine::Haptics::vibrationCount(), before + 1);
  game::AudioUXController::VibrationValue->SetValue(false);
  game::GameplayController::PlayVibration();
  EXPECT_EQ(engine::Haptics::vibrationCount(), before + 1);
}

}  // namespace
