/*
 * Starts the game through GameLaunch::Start on a temporary data folder and checks both outcomes:
 * an empty string with the preference database open, or an error that names the bad cipher setting
 * and no database file. Settings and the preference store are static, so the fixture loads or
 * resets them before each test and closes and clears them afterwards.
 */
#include "flow/game_launch.h"

#include <gtest/gtest.h>

#include <fstream>

#include "engine/core/settings.h"
#include "engine/prefs/preference_store.h"
#include "framework/prefs/encrypt_string.h"
#include "songs/game_preference_config.h"
#include "tests/support/test_world.h"

namespace {

namespace fs = std::filesystem;
using engine::PreferenceStore;

class Launch : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Settings::Load(tt::test::AssetsDir() / "resources" / "settings.json", "");
    game::GamePreferenceConfig::ResetInstance();
  }
  void TearDown() override {
    // TearDown runs before the members are destroyed, so the store is closed before its folder is
    // removed.
    PreferenceStore::Close();
    engine::Settings::Clear();
  }
  tt::test::TestWorld _tw;
  tt::test::TempDir _data;
};

TEST_F(Launch, OpensThePreferencesInTheDataFolder) {
  ASSERT_EQ(game::GameLaunch::Start(_data.path()), "");
  EXPECT_TRUE(PreferenceStore::persistent());
  EXPECT_TRUE(fs::exists(_data.path() / "prefs.db"));
  EXPECT_EQ(PreferenceStore::GetString("GamePref_FirstPlay"), "True");
}

// Without a usable key nothing may be written: coins stored in the clear or under a made-up key
// could never be read back by a correctly configured build.
TEST_F(Launch, RefusesToStartWithoutAUsableCipherKey) {
  const std::pair<const char*, const char*> cases[] = {
      {game::KivEncryptString::kKeySetting, nullptr},
      {game::KivEncryptString::kKeySetting, "not hex at all!"},
      {game::KivEncryptString::kIvSetting, nullptr},
      {game::KivEncryptString::kIvSetting, "0011"},
  };
  for (auto [setting, value] : cases) {
    SCOPED_TRACE(std::string(setting) + " = " + (value ? value : "(missing)"));
    // Reloaded for each row, so the value spoiled by the previous row is good again and only one
    // setting is wrong at a time.
    engine::Settings::Load(tt::test::AssetsDir() / "resources" / "settings.json", "");
    if (value) {
      engine::Settings::Set(setting, value);
    } else {
      // The missing case is made by a second settings file whose null overrides the value from the
      // first.
      tt::test::TempDir dir;
      std::ofstream(dir.path() / "settings.json") << "{\"" << setting << "\": null}";
      engine::Settings::Load(tt::test::AssetsDir() / "resources" / "settings.json", dir.path() / "settings.json");
    }
    std::string error = game::GameLaunch::Start(_data.path());
    EXPECT_NE(error.find(setting), std::string::npos) << error;
    EXPECT_FALSE(fs::exists(_data.path() / "prefs.db"));
  }
}

}  // namespace
