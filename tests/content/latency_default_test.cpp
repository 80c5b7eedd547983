// The audio offset a launch starts with: the device latency table's value for the phone's model
// until the player stores one of their own; a model the table lacks (a desktop) starts at 0.
#include <gtest/gtest.h>

#include "engine/audio/audio_system.h"
#include "songs/audio_offset.h"
#include "tests/content/game_session.h"

using tt::test::GameSession;

namespace {

double LaunchOffsetMs(const std::filesystem::path& data, const std::string& model, const std::string& os) {
  GameSession game(data, {1080, 2160}, {{"deviceModel", model}, {"deviceOperatingSystem", os}});
  game.StepSeconds(0.5);
  return engine::AudioSystem::Current()->userOffsetMs();
}

}  // namespace

TEST(LatencyDefault, ALaunchTakesTheTablesLatencyForItsModelUntilThePlayerStoresAnOffset) {
  const struct {
    const char* model;
    const char* os;
    double ms;
  } cases[] = {{"Pixel 7", "Android 14", 32}, {"SM-G991B", "Android OS 12 / API-31", 56}, {"Desktop", "Linux 6.1", 0}};
  for (const auto& c : cases) {
    tt::test::TempDir data;
    EXPECT_NEAR(LaunchOffsetMs(data.path(), c.model, c.os), c.ms, 1e-3) << c.model;
  }
  tt::test::TempDir data;
  {
    GameSession game(data.path(), {1080, 2160}, {{"deviceModel", "Pixel 7"}, {"deviceOperatingSystem", "Android 14"}});
    game.StepSeconds(0.5);
    ASSERT_TRUE(game::AudioOffset::Set(12));
  }
  EXPECT_NEAR(LaunchOffsetMs(data.path(), "Pixel 7", "Android 14"), 12, 1e-3) << "the player's own offset was lost";
}
