// Every screen in each of its states, drawn by the OpenGL ES backend in an offscreen window. Only
// the frames kept are drawn (the walk runs headless in between), so the whole tour takes seconds.
// TT_GALLERY_DIR keeps a PNG of each state (scripts/gallery uses it); TT_GALLERY_SIZE picks the
// screen (WIDTHxHEIGHT, 540x1080 by default).
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <set>

#include "engine/platform/window.h"
#include "engine/present/world_renderer.h"
#include "engine/render/gles3_render_backend.h"
#include "engine/render/null_render_backend.h"
#include "tests/content/screen_walk.h"

namespace {

glm::ivec2 GallerySize() {
  glm::ivec2 size(540, 1080);
  if (const char* s = std::getenv("TT_GALLERY_SIZE")) std::sscanf(s, "%dx%d", &size.x, &size.y);
  return size;
}

// Distinct colours in a coarse sample of the frame: a drawn screen has many, a blank one few.
size_t Colours(const std::vector<uint8_t>& rgba) {
  std::set<uint32_t> seen;
  for (size_t i = 0; i + 3 < rgba.size(); i += 4 * 97)
    seen.insert((rgba[i] >> 4) << 8 | (rgba[i + 1] >> 4) << 4 | (rgba[i + 2] >> 4));
  return seen.size();
}

}  // namespace

TEST(ScreenGallery, EveryScreenIsDrawnInEachOfItsStates) {
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  const glm::ivec2 size = GallerySize();
  std::string error;
  auto window = engine::Window::Open({.title = "gallery", .width = size.x, .height = size.y, .hidden = true}, error);
  if (!window) GTEST_SKIP() << "no OpenGL ES 3.0 context on this machine: " << error;
  auto* w = window.get();
  std::unique_ptr<engine::RenderBackend> gl = engine::Gles3RenderBackend::Create([w] { return w->drawableSize(); }, error);
  ASSERT_TRUE(gl) << error;
  const char* dir = std::getenv("TT_GALLERY_DIR");
  const std::string suffix = "-" + std::to_string(size.x) + "x" + std::to_string(size.y);
  std::vector<std::string> shown;
  tt::test::TempDir data;
  tt::test::WalkEveryScreen(data.path(), glm::vec2(size), [&](tt::test::GameSession& game, const std::string& state) {
    auto& renderer = game.world().Service<engine::WorldRenderer>();
    auto* backend = gl.get();
    std::unique_ptr<engine::RenderBackend> blind = renderer.ReleaseBackend();
    renderer.SetBackend(std::move(gl));
    // A few drawn frames, so effects that live in the renderer (particles) are under way.
    for (int i = 0; i < 4; ++i) game.Step();
    int width = 0, height = 0;
    std::vector<uint8_t> rgba;
    EXPECT_TRUE(backend->ReadPixels(width, height, rgba)) << state;
    EXPECT_GT(Colours(rgba), 6u) << state << " looks blank";
    if (dir) {
      const std::string file = std::string(dir) + "/" + state + suffix + ".png";
      EXPECT_TRUE(renderer.SaveScreenshot(file, error)) << error;
      std::printf("gallery: %s\n", file.c_str());
    }
    gl = renderer.ReleaseBackend();
    // Between the pictures a backend that draws nothing keeps the renderer's effects (particles)
    // moving, so a burst played seconds ago is not drawn as if it had just started.
    renderer.SetBackend(blind ? std::move(blind) : std::make_unique<engine::NullRenderBackend>(size));
    shown.push_back(state);
  });
  std::vector<std::string> expected = tt::test::WalkedStates();
  if (std::find(shown.begin(), shown.end(), "character-select") == shown.end())
    std::erase(expected, "character-select");  // not built yet
  if (std::find(shown.begin(), shown.end(), "first-loading") == shown.end()) std::erase(expected, "first-loading");
  EXPECT_EQ(shown, expected);
}
