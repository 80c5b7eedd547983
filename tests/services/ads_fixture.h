#pragma once
// Shared by the ad tests: a headless world with the house SDK set by the settings, a fresh
// preference store and data folder, and the ads object (AdsManager + AdsBridge) with the
// publisher bridge beside it.
#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/core/settings.h"
#include "engine/fs/file_system.h"
#include "engine/prefs/preference_store.h"
#include "engine/sdk/house_ad_sdk.h"
#include "services/ads_bridge.h"
#include "services/ads_manager.h"
#include "services/pellar_bridge.h"
#include "tests/support/test_world.h"

namespace tt::test {

class AdsTest : public ::testing::Test {
 protected:
  static constexpr double kDt = 0.05;

  void SetUp() override {
    engine::Settings::Clear();
    engine::Settings::Set("adsSdkKey", "test-key");
    engine::Settings::Set("adsInterstitialUnitId", "inter-unit");
    engine::Settings::Set("adsRewardedUnitId", "reward-unit");
    engine::Settings::Set("adsBannerUnitId", "banner-unit");
    engine::Settings::Set("adsAppOpenUnitId", "open-unit");
    engine::Settings::Set("adsLoadDelaySeconds", "1");
    engine::Settings::Set("adsCloseDelaySeconds", "2");
    engine::Settings::Set("adsFailureRate", "0");
    engine::Settings::Set("adsFill", "1");
    engine::PreferenceStore::OpenInMemory();
    engine::FileSystem::SetPersistentDataPath(dir.path());
  }
  void TearDown() override {
    engine::Settings::Clear();
    engine::PreferenceStore::Close();
    engine::FileSystem::SetPersistentDataPath({});
  }

  // Builds the ads object and runs until the SDK has initialised.
  void Build() {
    engine::GameObject* go = engine::GameObject::Create("Ads");
    manager = go->AddComponent<game::AdsManager>();
    bridge = go->AddComponent<game::AdsBridge>();
    engine::GameObject* pellar = engine::GameObject::Create("Pellar");
    pellar->AddComponent<game::PellarBridge>();
    world.Step(kDt);
    world.Step(kDt);
  }
  engine::HouseAdSdk& sdk() { return world.world().Service<engine::HouseAdSdk>(); }
  void Run(double seconds) { world.Steps(static_cast<int>(seconds / kDt + 0.5), kDt); }
  // Closes the ad on screen once its close button shows.
  void CloseWhenAllowed() {
    ASSERT_TRUE(world.StepUntil([&] { return sdk().CanClose(); }, 400, kDt));
    ASSERT_TRUE(sdk().Close());
    world.Step(kDt);
  }
  // Load requests of one format, in order.
  std::vector<double> RequestTimes(engine::AdFormat format) {
    std::vector<double> times;
    for (const auto& r : sdk().requests())
      if (r.format == format) times.push_back(r.time);
    return times;
  }

  TempDir dir;
  TestWorld world;
  game::AdsManager* manager = nullptr;
  game::AdsBridge* bridge = nullptr;
};

}  // namespace tt::test
