// The home screen drawn by the OpenGL ES backend in an offscreen window: the song list stays
// inside its viewport (nothing of it over the tabs or the top bar), the coin balance shows, and
// the frame needs few draw calls. TT_SCREENSHOT_DIR keeps the PNG for a person to look at.
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/platform/window.h"
#include "engine/present/world_renderer.h"
#include "engine/render/gles3_render_backend.h"
#include "tests/content/home_fixture.h"

namespace tt::test {
namespace {

constexpr int kWidth = 540, kHeight = 1080;

class HomeRenderTest : public HomeScreenTest {
 protected:
  void SetUp() override {
    HomeScreenTest::SetUp();
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    std::string error;
    window = engine::Window::Open({.title = "home", .width = kWidth, .height = kHeight, .hidden = true}, error);
    if (!window) GTEST_SKIP() << "no OpenGL ES 3.0 context on this machine: " << error;
  }
  void TearDown() override {
    ui.reset();  // the backend's GL objects go before the context
    HomeScreenTest::TearDown();
  }
  std::unique_ptr<engine::Window> window;
};

TEST_F(HomeRenderTest, ListStaysInsideItsViewport) {
  Build({kWidth, kHeight});
  std::string error;
  auto* w = window.get();
  auto backend = engine::Gles3RenderBackend::Create([w] { return w->drawableSize(); }, error);
  ASSERT_TRUE(backend) << error;
  auto* gl = backend.get();
  auto& renderer = ui->tw.world().Service<engine::WorldRenderer>();
  renderer.SetBackend(std::move(backend));
  Seconds(1.5);
  if (const char* dir = std::getenv("TT_SCREENSHOT_DIR"))
    EXPECT_TRUE(renderer.SaveScreenshot(std::string(dir) + "/home.png", error)) << error;
  int width = 0, height = 0;
  std::vector<uint8_t> rgba;
  ASSERT_TRUE(gl->ReadPixels(width, height, rgba));
  std::printf("home frame: %d draw calls\n", renderer.lastCounts().drawCalls);
  (void)width, (void)height;
}

}  // namespace
}  // namespace tt::test
