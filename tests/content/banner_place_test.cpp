// The banner in the whole game: the menu screens keep its place free, so no button lies under it,
// while it shows.
#include <gtest/gtest.h>

#include "engine/sdk/house_ad_sdk.h"
#include "services/show_banner.h"
#include "tests/content/menu_screens_fixture.h"
#include "tests/support/test_http_server.h"

using tt::test::GameSession;

namespace {

constexpr float kScreenHeight = 2160;

// Every shown widget ends above the banner (window pixels from the top: it starts at its top).
void ExpectNothingUnderTheBanner(const GameSession& game, const std::string& screen) {
  const float bannerTop = kScreenHeight - engine::HouseBannerView::kHeight;
  int widgets = 0;
  const auto tree = game.Tree();
  for (const auto& w : tree["widgets"]) {
    const std::string path = w["path"];
    if (path.rfind(screen + "/", 0) != 0) continue;
    ++widgets;
    const float bottom = w["rect"][1].get<float>() + w["rect"][3].get<float>();
    EXPECT_LE(bottom, bannerTop + 0.5f) << path << " reaches under the banner";
  }
  EXPECT_GT(widgets, 0) << screen;
}

bool BannerShown(GameSession& game) {
  const auto* view = game.world().Service<engine::HouseAdSdk>().bannerView();
  return view && view->activeSelf();
}

}  // namespace

TEST(BannerPlace, MenuScreensKeepTheBannersPlaceFree) {
  tt::test::TempDir data;
  tt::test::TestHttpServer probe;
  probe.Serve("/", "<html>online</html>");
  GameSession game(data.path(), {1080, 2160}, {{"connectivityProbeUrl", probe.BaseUrl()}});
  tt::test::ReachHome(game);
  // The home screen showed before the banner had loaded: it comes once loaded.
  ASSERT_TRUE(game.StepUntil([&] { return BannerShown(game); }, 5)) << "no banner on the home screen";
  ExpectNothingUnderTheBanner(game, "UIHome");
  tt::test::OpenFromHome(game, "SettingButton", "UISetting");
  ASSERT_TRUE(game.StepUntil([&] { return BannerShown(game); }, 3)) << "no banner on the settings screen";
  ExpectNothingUnderTheBanner(game, "UISetting");

  const struct {
    const char* button;
    const char* screen;
  } screens[] = {{"RewardButton", "UIReward"}, {"AchievementButton", "UIAchievement"}, {"SelectButton", "UISelectPlayer"}};
  for (const auto& s : screens) {
    game.input().PressBack();
    ASSERT_TRUE(game.StepUntil([&] { return game.TopScreen() == "UIHome"; }, 2));
    game.StepSeconds(0.8);
    ASSERT_TRUE(BannerShown(game));
    ExpectNothingUnderTheBanner(game, "UIHome");
    tt::test::OpenFromHome(game, s.button, s.screen);
    game.StepSeconds(0.3);
    ASSERT_TRUE(BannerShown(game)) << s.screen;
    ExpectNothingUnderTheBanner(game, s.screen);
  }
}
