// The screens the home screen's top bar opens, drawn by the OpenGL ES backend in an offscreen
// window as a player reaches them. TT_SCREENSHOT_DIR keeps a PNG of each for a person to look at.
#include <gtest/gtest.h>

#include <cstdlib>
#include <set>

#include "engine/platform/window.h"
#include "engine/render/gles3_render_backend.h"
#include "engine/present/world_renderer.h"
#include "tests/content/menu_screens_fixture.h"

namespace {

constexpr int kWidth = 540, kHeight = 1080;

// Distinct colours in a coarse sample of the frame: a drawn screen has many, a blank one few.
size_t Colours(const std::vector<uint8_t>& rgba) {
  std::set<uint32_t> seen;
  for (size_t i = 0; i + 3 < rgba.size(); i += 4 * 97)
    seen.insert((rgba[i] >> 4) << 8 | (rgba[i + 1] >> 4) << 4 | (rgba[i + 2] >> 4));
  return seen.size();
}

}  // namespace

TEST(MenuScreensRender, EachScreenOfTheTopBarIsDrawn) {
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  std::string error;
  auto window = engine::Window::Open({.title = "screens", .width = kWidth, .height = kHeight, .hidden = true}, error);
  if (!window) GTEST_SKIP() << "no OpenGL ES 3.0 context on this machine: " << error;
  tt::test::TempDir data;
  {
    tt::test::GameSession game(data.path(), {kWidth, kHeight});
    auto* w = window.get();
    auto backend = engine::Gles3RenderBackend::Create([w] { return w->drawableSize(); }, error);
    ASSERT_TRUE(backend) << error;
    auto* gl = backend.get();
    auto& renderer = game.world().Service<engine::WorldRenderer>();
    renderer.SetBackend(std::move(backend));
    tt::test::ReachHome(game);
    const std::pair<const char*, const char*> screens[] = {{"SettingButton", "UISetting"}, {"RewardButton", "UIReward"}, {"AchievementButton", "UIAchievement"}, {"SelectButton", "UISelectPlayer"}};
    for (const auto& [button, screen] : screens) {
      tt::test::OpenFromHome(game, button, screen);
      game.StepSeconds(0.5);
      if (const char* dir = std::getenv("TT_SCREENSHOT_DIR"))
        EXPECT_TRUE(renderer.SaveScreenshot(std::string(dir) + "/" + screen + ".png", error)) << error;
      int width = 0, height = 0;
      std::vector<uint8_t> rgba;
      ASSERT_TRUE(gl->ReadPixels(width, height, rgba));
      EXPECT_GT(Colours(rgba), 4u) << screen << " looks blank";
      ASSERT_TRUE(game.Tap(std::string(screen) + "/" + (std::string(screen) == "UISetting" ? "ButtonBack" : "BackButton")));
      ASSERT_TRUE(game.StepUntil([&] { return game.TopScreen() == "UIHome"; }, 2));
      game.StepSeconds(0.6);
    }
  }
}
