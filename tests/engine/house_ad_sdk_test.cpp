// The house-ad SDK: load outcomes from the settings, when callbacks arrive, the close countdown
// and the reward of a rewarded video.
#include "engine/sdk/house_ad_sdk.h"

#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/core/settings.h"
#include "engine/ui/image.h"
#include "engine/ui/text_label.h"
#include "tests/support/test_world.h"

namespace {

using engine::AdFormat;
using engine::HouseAdSdk;

// The callbacks each push a short string into one shared list, so a test can compare the outcomes
// and their order in a single check. Settings are static and outlive the test world, so they are
// cleared before and after each test.
class HouseAdSdkTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Settings::Clear();
    engine::Settings::Set("adsLoadDelaySeconds", "1");
    engine::Settings::Set("adsCloseDelaySeconds", "3");
    engine::Settings::Set("adsImpressionRevenue", "0.25");
    // The callback and the key are set before InitializeSdk, since an SDK started without a key
    // reports an error and never calls back.
    sdk().SetSdkInitializedCallback([this] { ++initialized; });
    sdk().SetSdkKey("key");
    sdk().InitializeSdk();
    auto& cb = sdk().Callbacks(AdFormat::Interstitial);
    cb.onLoaded = [this](const std::string&, const engine::AdInfo&) { events.push_back("loaded"); };
    cb.onLoadFailed = [this](const std::string&, const engine::AdError& e) { events.push_back("failed " + e.message); };
    cb.onDisplayed = [this](const std::string&, const engine::AdInfo&) { events.push_back("displayed"); };
    cb.onDisplayFailed = [this](const std::string&, const engine::AdError&, const engine::AdInfo&) {
      events.push_back("display failed");
    };
    cb.onHidden = [this](const std::string&, const engine::AdInfo&) { events.push_back("hidden"); };
    cb.onRevenuePaid = [this](const std::string&, const engine::AdInfo& info) {
      // std::to_string(0.25f) gives "0.250000"; the first four characters leave "0.25" to compare.
      events.push_back("revenue " + info.adFormat + " " + std::to_string(info.revenue).substr(0, 4));
    };
    // The rewarded format takes over the finished interstitial handlers, so this assignment must
    // stay below them. The reward handler is then added for rewarded ads alone.
    sdk().Callbacks(AdFormat::Rewarded) = cb;
    sdk().Callbacks(AdFormat::Rewarded).onRewardReceived = [this](const std::string&, const engine::AdReward&,
                                                                   const engine::AdInfo&) { events.push_back("reward"); };
    // Lets one frame pass so that the initialized callback has arrived before a test body starts;
    // the first test asserts that it came once.
    world.Step(0.1);
  }
  void TearDown() override { engine::Settings::Clear(); }
  HouseAdSdk& sdk() { return world.world().Service<HouseAdSdk>(); }
  // The panel's text at a path below it ("" when there is none).
  std::string Text(const char* path) {
    auto* go = sdk().panel() ? sdk().panel()->Find(path) : nullptr;
    auto* label = go ? go->GetComponent<engine::TextLabel>() : nullptr;
    return label ? label->text : "";
  }
  // Unlike Text, this follows the pointers unchecked, so call it only once ShowAd has produced a
  // panel.
  bool CloseShown() { return sdk().panel()->Find("CloseButton")->activeInHierarchy(); }

  tt::test::TestWorld world;
  std::vector<std::string> events;
  int initialized = 0;
};

TEST_F(HouseAdSdkTest, LoadOutcomeFollowsFailureRateAndFillAfterTheDelay) {
  ASSERT_EQ(initialized, 1);
  struct Case {
    const char* failureRate;
    const char* fill;
    // A failure rate of 1 wins even over a fill of 1 and reports a network error; with no
    // failures, a fill of 0 reports that there is no ad.
    const char* expected;
  } cases[] = {{"0", "1", "loaded"}, {"1", "1", "failed No network connection"}, {"0", "0", "failed No fill"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.expected);
    events.clear();
    engine::Settings::Set("adsFailureRate", c.failureRate);
    engine::Settings::Set("adsFill", c.fill);
    // The expected text makes a separate unit id for each case, so an ad loaded in an earlier case
    // can't answer IsAdReady in a later one.
    sdk().LoadAd(AdFormat::Rewarded, "unit-" + std::string(c.expected));
    world.Steps(9, 0.1);  // 0.9 s: still loading
    EXPECT_TRUE(events.empty());
    // Eleven steps make 1.1 s, a clear step past the 1 s delay, so the check doesn't hang on how
    // ten additions of 0.1 round.
    world.Steps(2, 0.1);
    EXPECT_EQ(events, std::vector<std::string>{c.expected});
    EXPECT_EQ(sdk().IsAdReady(AdFormat::Rewarded, "unit-" + std::string(c.expected)), c.expected == std::string("loaded"));
  }
}

TEST_F(HouseAdSdkTest, InterstitialClosesOnlyAfterTheCountdownAndCanBeShownOnce) {
  sdk().LoadAd(AdFormat::Interstitial, "inter");
  world.Steps(11, 0.1);
  events.clear();
  sdk().ShowAd(AdFormat::Interstitial, "inter");
  // ShowAd takes the ad at once, before a frame has run and before the displayed callback.
  EXPECT_FALSE(sdk().IsAdReady(AdFormat::Interstitial, "inter"));
  ASSERT_NE(sdk().panel(), nullptr);
  EXPECT_TRUE(sdk().panel()->activeSelf());
  world.Step(0.1);
  EXPECT_EQ(events, (std::vector<std::string>{"displayed", "revenue INTER 0.25"}));
  EXPECT_EQ(Text("Card/Badge/Label"), "AD");
  // One 0.1 s frame into the 3 s countdown the label still shows the full 3 s, not a smaller
  // rounded figure.
  EXPECT_EQ(Text("Card/Countdown"), "You can close this ad in 3 s");
  EXPECT_FALSE(CloseShown());
  EXPECT_FALSE(sdk().Close());  // no close button yet
  // With the frame above this makes 30 frames since ShowAd, the edge of the 3 s delay, where the
  // button is still hidden. Two more frames take it clearly past.
  world.Steps(29, 0.1);
  EXPECT_FALSE(CloseShown());
  world.Steps(2, 0.1);
  EXPECT_TRUE(CloseShown());
  EXPECT_EQ(Text("CloseButton/Label"), "Close");
  EXPECT_TRUE(sdk().Close());
  // The panel goes inactive inside Close, while the hidden callback is looked for after the next
  // frame.
  EXPECT_FALSE(sdk().panel()->activeSelf());
  world.Step(0.1);
  EXPECT_EQ(events.back(), "hidden");
  // The shown ad was used up: a second show fails to display.
  sdk().ShowAd(AdFormat::Interstitial, "inter");
  world.Step(0.1);
  EXPECT_EQ(events.back(), "display failed");
}

TEST_F(HouseAdSdkTest, RewardedVideoEarnsItsRewardOnlyWhenWatchedToTheEnd) {
  // Both passes use the same unit id, so the second also shows that a used-up ad can be loaded and
  // shown again.
  for (bool watch : {false, true}) {
    SCOPED_TRACE(watch ? "watched" : "skipped");
    sdk().LoadAd(AdFormat::Rewarded, "rv");
    world.Steps(11, 0.1);
    events.clear();
    sdk().ShowAd(AdFormat::Rewarded, "rv");
    world.Step(0.1);
    EXPECT_TRUE(CloseShown());
    EXPECT_EQ(Text("CloseButton/Label"), "Skip (no reward)");
    EXPECT_EQ(Text("Card/Countdown"), "Watch to the end for your reward: 3 s");
    // With the frame above, the skipped run has watched 10 frames, 1.0 s of 3 s, for a bar of 1/3.
    // The watched run has 31 frames, 3.1 s, and its bar stops at 1.
    world.Steps(watch ? 30 : 9, 0.1);
    const float watched = sdk().panel()->Find("Card/Progress/Fill")->GetComponent<engine::Image>()->fillAmount;
    // The tolerance of 0.04 leaves room for one frame, which moves the bar by 0.1 / 3 = 0.033.
    EXPECT_NEAR(watched, watch ? 1.0f : 1 / 3.0f, 0.04f);
    EXPECT_EQ(Text("CloseButton/Label"), watch ? "Close" : "Skip (no reward)");
    EXPECT_TRUE(sdk().Close());  // a rewarded video can always be skipped
    world.Step(0.1);
    std::vector<std::string> expected{"displayed", "revenue REWARDED 0.25"};
    // Revenue is paid for the display itself, so a skipped video has it too. The reward, when
    // earned, comes before hidden.
    if (watch) expected.push_back("reward");
    expected.push_back("hidden");
    EXPECT_EQ(events, expected);
  }
}

// Stands outside the fixture because SetUp there sets a key and initialises the SDK.
TEST(HouseAdSdkKeyTest, WithoutAKeyTheSdkNeverInitialisesAndLoadsNothing) {
  tt::test::TestWorld world;
  // Must exist before InitializeSdk runs, so that the error is captured.
  engine::LogCapture log;
  auto& sdk = world.world().Service<HouseAdSdk>();
  bool initialized = false;
  sdk.SetSdkInitializedCallback([&] { initialized = true; });
  sdk.InitializeSdk();
  sdk.LoadAd(AdFormat::Interstitial, "inter");
  // Ten seconds of frames give a late initialisation or load ample time to show itself.
  world.Steps(100, 0.1);
  EXPECT_FALSE(initialized);
  EXPECT_FALSE(sdk.IsAdReady(AdFormat::Interstitial, "inter"));
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "House ads: no SDK key is set; ads stay off"));
}

}  // namespace
