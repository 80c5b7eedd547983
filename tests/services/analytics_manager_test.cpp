// AnalyticsManager and PellarBridge: start-up, remote settings into their owners (in order, with
// the reading ended by a non-integer), an unavailable service, and the bridge's own operations.
#include "services/analytics_manager.h"

#include <thread>

#include "engine/core/application.h"
#include "engine/core/log.h"
#include "engine/sdk/url_opener.h"
#include "services/main_thread_dispatcher.h"
#include "tests/services/ads_fixture.h"
#include "tests/support/realtime_steps.h"
#include "tests/support/test_http_server.h"

namespace {

using tt::test::AdsTest;

// Reuses the ad tests' settings, in-memory preferences and temporary data folder, but builds only
// the publisher bridge. No ads object exists here, so the AdsBridge interval is read through its
// static call alone.
class AnalyticsTest : public AdsTest {
 protected:
  // The publisher bridge with its analytics and badge, run until the fetch is answered.
  void BuildPellar() {
    // Settings and stored preferences that matter at start-up must be in place before this call,
    // because the five steps (0.25 s) already cover the fetch and the handing out of its values.
    engine::GameObject* go = engine::GameObject::Create("Pellar");
    go->AddComponent<game::AnalyticsManager>();
    go->AddComponent<game::PromotionManager>();
    pellar = go->AddComponent<game::PellarBridge>();
    world.Steps(5, kDt);
  }
  // Call this before BuildPellar: the file stands in for the server's answer, and a later write
  // would miss the fetch made during start-up.
  void WriteRemote(const std::string& json) { engine::FileSystem::WriteAllBytes(dir.path() / "remote_config.json", json); }

  game::PellarBridge* pellar = nullptr;
};

// Follows each remote key to the place that uses it. The numbers arrive as JSON strings, "2" and
// "30", and are turned into numbers on the way.
TEST_F(AnalyticsTest, RemoteSettingsReachTheirOwners) {
  tt::test::TestHttpServer server;
  // The body is not a real image. The badge test only needs the bytes to arrive unchanged, since
  // TextureLoaded is compared with the raw text.
  server.Serve("/badge.png", "PNGDATA");
  WriteRemote(R"({"game_rate_dialog": "2", "game_time_show_ad": "30", "crosspromotion_url_game": "https://other.example/",
                  "image_url_game": ")" + server.Url("/badge.png") + R"("})");
  engine::LogCapture log;
  BuildPellar();
  EXPECT_TRUE(log.Contains(engine::LogLevel::Info, "Fetching data..."));
  EXPECT_TRUE(log.Contains(engine::LogLevel::Info, "Fetch completed successfully!"));
  EXPECT_EQ(game::AnalyticsManager::RateType(), 2);
  // One remote key feeds two intervals that are stored separately, one for each bridge, so both
  // have to be checked.
  EXPECT_EQ(game::PellarBridge::TimeShowAds(), 30);
  EXPECT_EQ(game::AdsBridge::TimeShowAds(), 30);
  // The JSON names neither a frame rate nor, further down, a badge corner, so 60 and BottomLeft do
  // not come from the remote values.
  EXPECT_EQ(engine::Application::targetFrameRate, 60);
  game::PromotionManager* promo = pellar->Crosspromotion();
  EXPECT_EQ(promo->CrossPromotionUrl, "https://other.example/");
  EXPECT_EQ(promo->position, game::CrossPromotionPosition::BottomLeft);
  // The image comes over a real connection, which takes real time rather than simulated steps, so
  // a fixed number of steps could end too early.
  ASSERT_TRUE(tt::test::StepRealtimeUntil(world, [&] { return promo->TextureLoaded != nullptr; }));
  EXPECT_EQ(*promo->TextureLoaded, "PNGDATA");

  // Drawn only when shown; bottom-left, 10 pixels from both edges; a click opens the page.
  promo->size = {100, 100};
  // Image and size are both set by now, so only the missing ShowPromotion call keeps the badge
  // from having a rectangle.
  EXPECT_FALSE(promo->BadgeRect(1080, 1920));
  pellar->ShowPromotion();
  // The y axis runs down from the top: 1920 minus the height of 100 minus the margin of 10 gives
  // 1810.
  EXPECT_EQ(promo->BadgeRect(1080, 1920), (engine::Rect{10, 1810, 100, 100}));
  promo->OnBadgeClick();
  EXPECT_EQ(engine::UrlOpener::lastOpened(), "https://other.example/");
}

// No remote file is written here, so whatever is applied comes from the defaults.
TEST_F(AnalyticsTest, WithoutRemoteValuesTheShippedDefaultsApply) {
  // The stored 60 must give way to the default 45: a default is written over an older stored value
  // just as a fetched one would be.
  engine::PreferenceStore::SetFloat("TimeShowAds", 60);  // from an earlier launch
  BuildPellar();
  EXPECT_EQ(game::PellarBridge::TimeShowAds(), 45);
  EXPECT_EQ(game::AnalyticsManager::RateType(), 0);
  // GetConfig hands back the setting as text, so a caller that wants a number has to convert it.
  EXPECT_EQ(pellar->GetConfig("game_time_show_ad"), "45");
  EXPECT_FALSE(pellar->Crosspromotion()->BadgeRect(1080, 1920));  // no image, never drawn
}

TEST_F(AnalyticsTest, ANonIntegerValueEndsTheReading) {
  // The rate dialog is read before the interval. In the first row "often" stops the reading at
  // once, so even the valid 30 is not applied; in the second the 1 is already stored when "soon"
  // stops it. "12.5" counts as a non-integer and is not cut down to 12.
  struct Case {
    const char* json;
    int rateType;
    float interval;
  } cases[] = {
      {R"({"game_rate_dialog": "often", "game_time_show_ad": "30"})", 7, 60},
      {R"({"game_rate_dialog": "1", "game_time_show_ad": "soon"})", 1, 60},
      {R"({"game_rate_dialog": "1", "game_time_show_ad": "12.5"})", 1, 60},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.json);
    // These starting values differ from the defaults (0 and 45) and from the values in the JSON,
    // so an untouched setting can be told from a rewritten one. They are set again in each round
    // because an earlier row may have stored a new rate type.
    engine::PreferenceStore::SetInt("RateType", 7);
    engine::PreferenceStore::SetFloat("TimeShowAds", 60);
    engine::PreferenceStore::SetFloat("Applovin_TimeShowAds", 60);
    WriteRemote(c.json);
    BuildPellar();
    EXPECT_EQ(game::AnalyticsManager::RateType(), c.rateType);
    EXPECT_EQ(game::PellarBridge::TimeShowAds(), c.interval);
    EXPECT_EQ(game::AdsBridge::TimeShowAds(), c.interval);
    // The bridge is a single instance that outlives scenes. Without removing it and stepping once,
    // the next round's bridge would be the duplicate and destroy itself.
    engine::Destroy(pellar->gameObject());
    world.Step(kDt);
  }
}

// With the service unavailable not even the defaults are applied: the interval stays at the stored
// 60 instead of becoming 45.
TEST_F(AnalyticsTest, UnavailableAnalyticsLogsAnErrorAndFetchesNothing) {
  engine::Settings::Set("analyticsEnabled", "false");
  engine::PreferenceStore::SetFloat("TimeShowAds", 60);
  engine::LogCapture log;
  BuildPellar();
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "Could not resolve all analytics dependencies: UnavailableDisabled"));
  EXPECT_FALSE(log.Contains(engine::LogLevel::Info, "Fetching data..."));
  EXPECT_EQ(game::PellarBridge::TimeShowAds(), 60);
  pellar->LogEvent("reward_rewarddisplay");
  // The file must not exist at all, which covers the explicit event above as well as the app_open
  // event that a working start-up logs.
  EXPECT_FALSE(engine::FileSystem::Exists(dir.path() / "analytics.jsonl"));
}

// Unlike an answer without values, a failed fetch must not bring in the defaults, or one launch
// without a network would reset the stored interval to 45.
TEST_F(AnalyticsTest, AFailedFetchKeepsStoredValues) {
  // A local port where no server is expected to listen makes the connection fail without depending
  // on an outside network.
  engine::Settings::Set("remoteConfigUrl", "http://127.0.0.1:1/config.json");
  engine::PreferenceStore::SetFloat("Applovin_TimeShowAds", 60);
  engine::LogCapture log;
  BuildPellar();
  // A fetch from a URL is answered in real time, so the five steps of BuildPellar may not be
  // enough and the test waits for the log line.
  ASSERT_TRUE(tt::test::StepRealtimeUntil(world, [&] { return log.Contains(engine::LogLevel::Info, "Fetch encountered an error."); }));
  EXPECT_TRUE(log.Contains(engine::LogLevel::Info, "Fetch failed for unknown reason"));
  EXPECT_EQ(game::AdsBridge::TimeShowAds(), 60);
}

TEST_F(AnalyticsTest, GameEventsAreLoggedAndTheStoreLinkOpens) {
  BuildPellar();
  pellar->LogEvent("reward_buy_song_home");
  pellar->analytics->LogGameEvent("Song_Full_abc");
  // A missing file becomes an empty string, so the searches below fail as ordinary expectations.
  // The app_open event is not logged by the test, so it has to come from start-up.
  auto text = engine::FileSystem::ReadAllBytes(dir.path() / "analytics.jsonl").value_or("");
  EXPECT_NE(text.find(R"("event":"app_open")"), std::string::npos);
  EXPECT_NE(text.find(R"("event":"reward_buy_song_home")"), std::string::npos);
  EXPECT_NE(text.find(R"("event":"Song_Full_abc")"), std::string::npos);
  engine::Settings::Set("storeUrl", "https://store.example/tempotrail");
  // The bridge is built afresh after the setting changes, so the test does not rely on a running
  // bridge noticing a new store address.
  engine::Destroy(pellar->gameObject());
  world.Step(kDt);
  BuildPellar();
  pellar->RateGame();
  EXPECT_EQ(engine::UrlOpener::lastOpened(), "https://store.example/tempotrail");
}

TEST_F(AnalyticsTest, ADuplicateBridgeDestroysItselfAndTheFirstSurvivesSceneLoads) {
  BuildPellar();
  // The Ref turns false once its object is destroyed, which a raw pointer could not show.
  engine::Ref<engine::GameObject> other = engine::GameObject::Create("Other");
  other->AddComponent<game::PellarBridge>();
  world.Step(kDt);
  EXPECT_FALSE(other);
  EXPECT_EQ(game::PellarBridge::instance.Get(), pellar);
  EXPECT_EQ(pellar->gameObject()->scene(), world.world().persistentScene());
}

// The accepted address is opened first on purpose: the last check then shows that the two refused
// ones neither returned true nor replaced it.
TEST(UrlOpenerTest, OnlyWebAddressesArePassedOn) {
  engine::LogCapture log;
  EXPECT_TRUE(engine::UrlOpener::Open("https://a.example/"));
  EXPECT_FALSE(engine::UrlOpener::Open("file:///etc/passwd"));
  EXPECT_FALSE(engine::UrlOpener::Open("javascript:alert(1)"));
  EXPECT_EQ(engine::UrlOpener::lastOpened(), "https://a.example/");
}

TEST(MainThreadDispatcherTest, ActionsFromOtherThreadsRunInOrderOnTheMainThread) {
  tt::test::TestWorld world;
  // Nothing in the test creates the dispatcher's object, so Instance() has to build it. Calling it
  // here makes that happen on the main thread, before the worker starts to enqueue.
  game::MainThreadDispatcher* dispatcher = game::MainThreadDispatcher::Instance();
  EXPECT_EQ(dispatcher->gameObject()->name, "MainThreadExecuter");
  EXPECT_EQ(dispatcher->gameObject()->scene(), world.world().persistentScene());
  // Neither vector needs a lock: the worker only queues the actions, and they fill the vectors
  // during Step, after the worker has been joined.
  std::vector<int> ran;
  std::vector<std::thread::id> threads;
  std::thread worker([&] {
    for (int i = 0; i < 50; ++i)
      game::MainThreadDispatcher::Enqueue([&, i] {
        ran.push_back(i);
        threads.push_back(std::this_thread::get_id());
      });
    game::MainThreadDispatcher::EnqueueLate([&] { ran.push_back(100); });
  });
  worker.join();
  EXPECT_TRUE(ran.empty());  // nothing runs on the calling thread
  world.Step();
  // One step drains everything that was queued: 50 ordinary actions and the late one.
  ASSERT_EQ(ran.size(), 51u);
  for (int i = 0; i < 50; ++i) EXPECT_EQ(ran[i], i);
  EXPECT_EQ(ran.back(), 100);
  for (auto id : threads) EXPECT_EQ(id, std::this_thread::get_id());
  world.Step();
  EXPECT_EQ(ran.size(), 51u);  // each runs once
}

}  // namespace
