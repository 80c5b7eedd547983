// ShowBanner and HiddenBanner: the banner and its backdrop follow the screens, the network probe
// and the banner's load state.
#include "services/show_banner.h"

#include "engine/core/log.h"
#include "services/hidden_banner.h"
#include "tests/services/ads_fixture.h"
#include "tests/support/realtime_steps.h"
#include "tests/support/test_http_server.h"

namespace {

using tt::test::AdsTest;

// Adds a local web server for the connectivity probe to the ads world, so a test can choose
// between an online and an offline answer.
class BannerTest : public AdsTest {
 protected:
  void SetUp() override {
    AdsTest::SetUp();
    // This is the only path served, so any other address on this server answers 404.
    server.Serve("/ping", "<html>up</html>");
  }
  // The SDK has no banner until the manager creates one, so a missing banner counts as not
  // visible.
  bool BannerVisible() {
    auto* banner = sdk().FindBanner("banner-unit");
    return banner && banner->visible;
  }
  // A screen with a ShowBanner and its backdrop; inactive until the test activates it.
  engine::GameObject* MakeScreen(engine::GameObject** backdrop) {
    engine::GameObject* screen = engine::GameObject::Create("Screen");
    // The screen is switched off before ShowBanner is added, so that panelBlack is assigned before
    // the component first becomes active.
    screen->SetActive(false);
    *backdrop = engine::GameObject::Create("PanelBlack", screen);
    screen->AddComponent<game::ShowBanner>()->panelBlack = *backdrop;
    return screen;
  }

  tt::test::TestHttpServer server;
};

// Being online and having a loaded banner are both required; each failing row takes away just one
// of them.
TEST_F(BannerTest, ShownWithItsBackdropOnlyWhenOnlineAndLoaded) {
  struct Case {
    std::string probe;
    const char* failureRate;
    bool shown;
  } cases[] = {
      {server.Url("/ping"), "0", true},
      {server.Url("/missing"), "0", false},         // 404: offline
      {"http://127.0.0.1:1/", "0", false},          // refused
      {server.Url("/ping"), "1", false},            // online, but no banner loaded
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.probe + " failure " + c.failureRate);
    engine::Settings::Set("connectivityProbeUrl", c.probe);
    // A rate of 1 makes every load fail. The retry 2 s after the first failure cannot help, as it
    // fails too.
    engine::Settings::Set("adsFailureRate", c.failureRate);
    Build();
    Run(3);  // the banner is created 0.5 s after start-up and loads in 1 s
    engine::GameObject* backdrop = nullptr;
    engine::GameObject* screen = MakeScreen(&backdrop);
    // The backdrop starts out on, because in the three failing rows its switching off is the only
    // sign that the probe has answered.
    backdrop->SetActive(true);
    screen->SetActive(true);
    // The probe's answer flips one of the two: the banner comes up, or the backdrop goes.
    EXPECT_TRUE(tt::test::StepRealtimeUntil(world, [&] { return BannerVisible() || !backdrop->activeSelf(); }));
    EXPECT_EQ(BannerVisible(), c.shown);
    EXPECT_EQ(backdrop->activeSelf(), c.shown);
    // Destroying the screen hides the banner.
    engine::Destroy(screen);
    // Two frames are enough for the destruction to take effect and the banner to be hidden.
    Run(0.1);
    EXPECT_FALSE(BannerVisible());
    // Both bridges outlive the screen, so they are removed by hand to let the next row build its
    // own with the new settings.
    engine::Destroy(bridge->gameObject());
    engine::Destroy(game::PellarBridge::instance->gameObject());
    Run(1);
  }
}

TEST_F(BannerTest, AHiddenBannerScreenHidesTheBannerAndItsBackground) {
  engine::Settings::Set("connectivityProbeUrl", server.Url("/ping"));
  Build();
  Run(3);
  engine::GameObject* backdrop = nullptr;
  engine::GameObject* screen = MakeScreen(&backdrop);
  screen->SetActive(true);
  // The banner has to be up first, otherwise the checks below would pass without anything having
  // been hidden.
  ASSERT_TRUE(tt::test::StepRealtimeUntil(world, [&] { return BannerVisible(); }));
  engine::GameObject* other = engine::GameObject::Create("Other");
  // Kept off until bg is assigned, for the same reason as in MakeScreen.
  other->SetActive(false);
  engine::GameObject* bg = engine::GameObject::Create("Bg", other);
  other->AddComponent<game::HiddenBanner>()->bg = bg;
  other->SetActive(true);
  // There is no step between activating the screen and this check: the hiding has to happen within
  // SetActive itself.
  EXPECT_FALSE(BannerVisible());
  EXPECT_FALSE(bg->activeSelf());
}

TEST_F(BannerTest, BannerLoadFailuresRetryWithBackOff) {
  engine::Settings::Set("adsFailureRate", "1");
  engine::LogCapture log;
  Build();
  // Creation takes 0.5 s, then each load fails after 1 s, with waits of 2 s and 4 s in between.
  // The third failure falls at 9.5 s, and the 0.3 s on top stays well inside the next wait of 8 s.
  Run(0.5 + 1 + 2 + 1 + 4 + 1 + 0.3);
  EXPECT_EQ(manager->retryAttemptBanner, 3);
  EXPECT_FALSE(manager->isBannerLoaded);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Info, "Banner failed to load with error code: No network connection"));
  EXPECT_TRUE(log.Contains(engine::LogLevel::Info, "Load Banner Fail:banner-unit"));
  // Changed during that wait, so the fourth request is the first to succeed: 8 s of waiting, 1 s
  // of loading and a little slack.
  engine::Settings::Set("adsFailureRate", "0");
  Run(8 + 1 + 0.3);
  EXPECT_TRUE(manager->isBannerLoaded);
  EXPECT_EQ(manager->retryAttemptBanner, 0);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Info, "Banner Loaded:banner-unit"));
  const auto* banner = sdk().FindBanner("banner-unit");
  ASSERT_NE(banner, nullptr);
  // These properties are given to the banner by the game's code, since no setting in the fixture
  // mentions them.
  EXPECT_EQ(banner->width, 720);
  EXPECT_EQ(banner->extraParameters.at("adaptive_banner"), "false");
  EXPECT_EQ(banner->backgroundColor, engine::Color(0, 0, 0, 0));
  EXPECT_EQ(banner->position, engine::BannerPosition::BottomCenter);
}

}  // namespace
