// AdsManager and AdsBridge: retries, the interstitial gate and interval, the rewarded flow, the
// on/off switches, the app-open ad, revenue events and a failing SDK.
#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/platform/app_lifecycle.h"
#include "tests/services/ads_fixture.h"

namespace {

using engine::AdFormat;
using tt::test::AdsTest;

TEST_F(AdsTest, LoadFailuresRetryWithADoublingDelayThatASuccessResets) {
  engine::Settings::Set("adsFailureRate", "1");
  Build();
  Run(1 + 2 + 1 + 4 + 1 + 8 + 0.5);  // three failures, three retries
  auto times = RequestTimes(AdFormat::Interstitial);
  ASSERT_GE(times.size(), 4u);
  // Each gap is the load delay (1 s) plus the back-off, within a frame or two.
  for (int i = 0; i < 3; ++i) EXPECT_NEAR(times[i + 1] - times[i], 1 + game::AdsManager::RetryDelay(i + 1), 0.11) << i;
  EXPECT_EQ(manager->retryAttemptInter, 3);

  engine::Settings::Set("adsFailureRate", "0");
  Run(16 + 1 + 0.5);  // the fourth retry succeeds
  EXPECT_EQ(manager->retryAttemptInter, 0);
  EXPECT_TRUE(manager->isAvailableInter());

  // The next failure (after showing and closing) waits 2 seconds again.
  engine::Settings::Set("adsFailureRate", "1");
  ASSERT_TRUE(manager->ShowInterstitial({}));
  CloseWhenAllowed();
  size_t before = RequestTimes(AdFormat::Interstitial).size();
  Run(1 + 2 + 0.5);
  times = RequestTimes(AdFormat::Interstitial);
  ASSERT_EQ(times.size(), before + 1);
  EXPECT_NEAR(times[before] - times[before - 1], 3, 0.11);
  EXPECT_EQ(manager->retryAttemptInter, 1);
}

TEST(AdsRetryDelayTest, CappedAt64Seconds) {
  const float expected[] = {1, 2, 4, 8, 16, 32, 64, 64, 64};
  for (int attempt = 0; attempt < 9; ++attempt) EXPECT_EQ(game::AdsManager::RetryDelay(attempt), expected[attempt]);
}

TEST_F(AdsTest, InterstitialsKeepTheirIntervalFromLaunchAndCloseOnce) {
  Build();
  CloseWhenAllowed();  // the cold-start app-open ad
  int closed = 0;
  auto at = [&](double t) { Run(t - engine::Time::time()); };
  at(30);
  EXPECT_FALSE(bridge->ShowInterAds([&] { ++closed; }));  // 30 s < 45 s default interval
  EXPECT_FALSE(sdk().showing());
  at(50);
  ASSERT_TRUE(bridge->ShowInterAds([&] { ++closed; }));
  EXPECT_FLOAT_EQ(bridge->lastTimeShowAd, engine::Time::time());
  CloseWhenAllowed();
  Run(1);
  EXPECT_EQ(closed, 1);  // the direct follow-up and the per-frame poll run it once between them
  at(94);
  EXPECT_FALSE(bridge->ShowInterAds([&] { ++closed; }));
  at(96);
  EXPECT_TRUE(bridge->ShowInterAds([&] { ++closed; }));
  CloseWhenAllowed();
  Run(1);
  EXPECT_EQ(closed, 2);
}

TEST_F(AdsTest, AnInterstitialThatIsNotReadyIsRefusedAndDoesNotStartTheInterval) {
  engine::Settings::Set("adsFill", "0");
  Build();
  engine::LogCapture log;
  Run(50);
  EXPECT_FALSE(bridge->ShowInterAds());
  EXPECT_TRUE(log.Contains(engine::LogLevel::Info, "Ad not ready"));
  EXPECT_EQ(bridge->lastTimeShowAd, 0);
}

TEST_F(AdsTest, SwitchesStopInterstitialsAndBannersButNotRewardedOrAppOpen) {
  struct Case {
    const char* key;
  } cases[] = {{"Applovin_CanShowAd"}, {"CanShowAd"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.key);
    engine::PreferenceStore::DeleteAll();
    engine::PreferenceStore::SetInt(c.key, 0);
    Build();
    Run(50);
    EXPECT_FALSE(bridge->ShowInterAds());
    bridge->ShowBannerAds();
    manager->ShowBanner();
    ASSERT_NE(sdk().FindBanner("banner-unit"), nullptr);
    EXPECT_TRUE(manager->isBannerLoaded);
    EXPECT_FALSE(sdk().FindBanner("banner-unit")->visible);
    CloseWhenAllowed();  // the cold-start app-open ad was shown regardless
    bool rewarded = false;
    EXPECT_TRUE(bridge->ShowRewardAds([&] { rewarded = true; }));
    Run(3);
    CloseWhenAllowed();
    EXPECT_TRUE(rewarded);
    engine::Destroy(bridge->gameObject());
    engine::Destroy(game::PellarBridge::instance->gameObject());
    world.Step(kDt);
  }
}

TEST_F(AdsTest, RewardIsGrantedOnlyWhenTheSdkReportedItBeforeTheVideoClosed) {
  Build();
  Run(3);
  CloseWhenAllowed();  // the app-open ad
  for (bool watch : {false, true}) {
    SCOPED_TRACE(watch ? "watched" : "closed early");
    Run(1.5);
    int completed = 0, failed = 0;
    ASSERT_TRUE(manager->ShowReward([&] { ++completed; }, [&] { ++failed; }));
    Run(watch ? 2.5 : 0.5);
    ASSERT_TRUE(sdk().Close());
    Run(1);
    EXPECT_EQ(completed, watch ? 1 : 0);
    EXPECT_EQ(failed, watch ? 0 : 1);
    EXPECT_FALSE(manager->rewardCompletedFlag);
  }
  // A video is requested again after each close.
  EXPECT_EQ(RequestTimes(AdFormat::Rewarded).size(), 3u);
}

TEST_F(AdsTest, RewardedWithoutAVideoReadyShowsNothing) {
  engine::Settings::Set("adsFailureRate", "1");
  Build();
  Run(3);
  bool completed = false;
  EXPECT_FALSE(manager->ShowReward([&] { completed = true; }));
  Run(3);
  EXPECT_FALSE(completed);
  EXPECT_FALSE(sdk().showing());
}

TEST_F(AdsTest, AppOpenShowsAtColdStartOnlyWhenItLoadsWithin15Seconds) {
  for (const char* delay : {"1", "20"}) {
    SCOPED_TRACE(delay);
    engine::Settings::Set("adsLoadDelaySeconds", delay);
    engine::LogCapture log;
    Build();
    Run(21);
    bool quick = std::string(delay) == "1";
    EXPECT_TRUE(log.Contains(engine::LogLevel::Info, quick ? "Show ads open OK" : "Show ads open FAIL"));
    EXPECT_EQ(sdk().showing().has_value(), quick);
    if (quick) CloseWhenAllowed();
    engine::Destroy(bridge->gameObject());
    engine::Destroy(game::PellarBridge::instance->gameObject());
    Run(2);  // the reload after the close is answered before the next launch
  }
}

std::chrono::system_clock::time_point g_fakeNow;
std::chrono::system_clock::time_point FakeNow() { return g_fakeNow; }

TEST_F(AdsTest, ReturningFromTheBackgroundAfterTheThresholdShowsTheAppOpenAd) {
  using E = engine::AppEvent;
  struct Case {
    const char* name;
    std::vector<E> leave, back;
  };
  // A window minimised reports the lost focus first and gets it back last; a phone goes to the
  // background; a desktop player may only click another window.
  const Case cases[] = {
      {"minimise", {E::FocusLost, E::Minimised}, {E::Restored, E::FocusGained}},
      {"background", {E::Background}, {E::Foreground}},
      {"focus", {E::FocusLost}, {E::FocusGained}},
  };
  engine::Settings::Set("adsLoadDelaySeconds", "20");  // too slow for the cold start
  Build();
  manager->wallClock = &FakeNow;
  auto& lifecycle = world.world().Service<engine::AppLifecycle>();
  auto post = [&](const std::vector<E>& events) {
    for (E e : events) lifecycle.Post(e);
  };
  Run(45);  // the second request has loaded by now
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_FALSE(sdk().showing());
    ASSERT_TRUE(sdk().IsAdReady(AdFormat::AppOpen, "open-unit"));
    post(c.leave);
    g_fakeNow += std::chrono::seconds(8);
    post(c.back);  // 8 s < 10 s
    EXPECT_FALSE(sdk().showing());
    post(c.leave);
    g_fakeNow += std::chrono::seconds(6);
    post({c.leave.back()});  // a repeated event does not restart the time away
    g_fakeNow += std::chrono::seconds(6);
    post(c.back);
    ASSERT_TRUE(sdk().showing());
    EXPECT_EQ(sdk().showing()->format, AdFormat::AppOpen);
    CloseWhenAllowed();
    Run(25);  // the next app-open ad loads
  }
}

TEST_F(AdsTest, EveryPaidImpressionIsLoggedAsAdImpression) {
  engine::Settings::Set("adsImpressionRevenue", "0.125");
  Build();
  Run(3);
  CloseWhenAllowed();  // the app-open ad reports no revenue to analytics
  Run(50);
  ASSERT_TRUE(bridge->ShowInterAds());
  CloseWhenAllowed();
  std::ifstream in(dir.path() / "analytics.jsonl");
  std::vector<nlohmann::ordered_json> impressions;
  for (std::string line; std::getline(in, line);) {
    auto j = nlohmann::ordered_json::parse(line);
    if (j["event"] == "ad_impression") impressions.push_back(j["params"]);
  }
  ASSERT_EQ(impressions.size(), 1u);
  nlohmann::ordered_json expected = {{"ad_platform", "HouseAds"}, {"ad_source", "House"}, {"ad_unit_name", "inter-unit"},
                                     {"ad_format", "INTER"},      {"value", 0.125},         {"currency", "USD"}};
  EXPECT_EQ(impressions[0], expected);
}

TEST_F(AdsTest, AnSdkThatNeverStartsLeavesTheGameRunningWithoutAds) {
  engine::Settings::Set("adsSdkKey", "");
  engine::LogCapture log;
  Build();
  Run(60);
  bool called = false;
  EXPECT_FALSE(bridge->ShowInterAds([&] { called = true; }));
  EXPECT_FALSE(bridge->ShowRewardAds([&] { called = true; }));
  bridge->ShowBannerAds();
  EXPECT_FALSE(bridge->availableBanner());
  Run(1);
  EXPECT_FALSE(called);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "House ads: no SDK key is set; ads stay off"));
}

TEST_F(AdsTest, ASecondBridgeDestroysItsOwnObject) {
  Build();
  engine::Ref<engine::GameObject> other = engine::GameObject::Create("Other");
  other->AddComponent<game::AdsBridge>();
  world.Step(kDt);
  EXPECT_FALSE(other);
  EXPECT_EQ(game::AdsBridge::instance.Get(), bridge);
  EXPECT_EQ(bridge->gameObject()->scene(), world.world().persistentScene());
}

}  // namespace
