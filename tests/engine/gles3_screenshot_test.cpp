// The GLES3 backend in an offscreen window: a road with three coloured boxes in front of a camera
// and a UI label. Checks the colours where the boxes, the road, the sky, the text and the coin
// are expected, and that the saved PNG holds the same pixels.
#include <gtest/gtest.h>
#include <stb_image.h>

#include <cstdlib>
#include <memory>

#include "engine/core/transform.h"
#include "engine/platform/window.h"
#include "engine/render/gles3_render_backend.h"
#include "engine/render/render_settings.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/text_label.h"
#include "tests/engine/render_scene.h"
#include "tests/support/test_world.h"

using namespace tt::test;

namespace {

constexpr int kWidth = 270, kHeight = 540;

struct Pixels {
  int width = 0, height = 0;
  std::vector<uint8_t> rgba;
  glm::ivec3 at(int x, int y) const {  // y from the top
    const uint8_t* p = &rgba[(static_cast<size_t>(y) * width + x) * 4];
    return {p[0], p[1], p[2]};
  }
  glm::ivec3 atViewport(glm::vec3 v) const {
    return at(static_cast<int>(v.x * width), static_cast<int>((1 - v.y) * height));
  }
};

class Gles3Screenshot : public ::testing::Test {
 protected:
  void SetUp() override {
    // No X needed; a developer's own choice of driver wins.
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    std::string error;
    _window = engine::Window::Open({.title = "test", .width = kWidth, .height = kHeight, .hidden = true}, error);
    if (!_window) GTEST_SKIP() << "no OpenGL ES 3.0 context on this machine: " << error;
    auto* w = _window.get();
    auto backend = engine::Gles3RenderBackend::Create([w] { return w->drawableSize(); }, error);
    ASSERT_TRUE(backend) << error;
    _backend = backend.get();
    _world = std::make_unique<TestWorld>();
    _renderer = &_world->world().Service<engine::WorldRenderer>();
    _renderer->SetBackend(std::move(backend));
  }
  void TearDown() override {
    _world.reset();  // the backend's GL objects go before the context
  }
  Pixels Render() {
    _world->Step();
    Pixels p;
    EXPECT_TRUE(_backend->ReadPixels(p.width, p.height, p.rgba));
    return p;
  }

  std::unique_ptr<engine::Window> _window;
  std::unique_ptr<TestWorld> _world;
  engine::Gles3RenderBackend* _backend = nullptr;
  engine::WorldRenderer* _renderer = nullptr;
};

bool Reddish(glm::ivec3 c) { return c.r > 120 && c.r > 2 * c.g && c.r > 2 * c.b; }
bool Greenish(glm::ivec3 c) { return c.g > 120 && c.g > 2 * c.r && c.g > 2 * c.b; }
bool Bluish(glm::ivec3 c) { return c.b > 120 && c.b > 2 * c.r && c.b > 2 * c.g; }

}  // namespace

TEST_F(Gles3Screenshot, BoxesOnARoadShowTheirColoursWhereTheCameraSeesThem) {
  auto* camera = AddCamera("cam", {0, 3, -6});
  camera->transform()->SetLocalEulerAngles({20, 0, 0});
  camera->backgroundColor = {0.5f, 0.7f, 0.9f, 1};
  auto* road = AddShape("road", "box", {0, -0.05f, 20}, {0.35f, 0.35f, 0.35f, 1});
  road->transform()->localScale = {4, 0.1f, 50};
  road->material()->SetVector("_ScrollSpeed", {0, 0.5f, 0, 0});
  const glm::vec3 spots[] = {{-1.3f, 0.4f, 3}, {0, 0.4f, 3}, {1.3f, 0.4f, 3}};
  AddShape("red", "box", spots[0], {0.9f, 0.1f, 0.1f, 1});
  AddShape("green", "box", spots[1], {0.1f, 0.9f, 0.1f, 1});
  AddShape("blue", "rounded_box", spots[2], {0.1f, 0.1f, 0.9f, 1});
  auto* canvas = engine::GameObject::CreateUI("Canvas");
  canvas->AddComponent<engine::Canvas>();
  auto* label = engine::GameObject::CreateUI("label", canvas);
  auto* rt = label->rectTransform();
  rt->anchorMin = rt->anchorMax = {0.5f, 1};
  rt->pivot = {0.5f, 1};
  rt->sizeDelta = {1000, 300};
  auto* text = label->AddComponent<engine::TextLabel>();
  text->text = "<size=250><sprite=0></size>";
  text->fontSize = 200;

  const Pixels shot = Render();
  ASSERT_EQ(shot.width, kWidth);
  ASSERT_EQ(shot.height, kHeight);
  const float aspect = static_cast<float>(kWidth) / kHeight;
  const auto view = [&](glm::vec3 p) { return camera->WorldToViewportPoint(p, aspect); };
  EXPECT_TRUE(Reddish(shot.atViewport(view(spots[0]))));
  EXPECT_TRUE(Greenish(shot.atViewport(view(spots[1]))));
  EXPECT_TRUE(Bluish(shot.atViewport(view(spots[2]))));
  // The road in front of the boxes: grey, lit, no sky.
  const glm::ivec3 road1 = shot.atViewport(view({0, 0, 1.2f}));
  EXPECT_NEAR(road1.r, road1.b, 12);
  EXPECT_GT(road1.r, 40);
  EXPECT_LT(road1.r, 200);
  // The sky above the horizon shows the camera's background (to within 1/255 of rounding).
  const glm::ivec3 sky = shot.at(kWidth - 5, kHeight / 2 - 120);
  EXPECT_NEAR(sky.r, 128, 1);
  EXPECT_NEAR(sky.g, 179, 1);
  EXPECT_NEAR(sky.b, 230, 1);
  // The coin, drawn by the UI pass in the middle of the top strip: gold.
  const glm::ivec3 coin = shot.at(kWidth / 2, 30);
  EXPECT_GT(coin.r, 180);
  EXPECT_GT(coin.g, 100);
  EXPECT_LT(coin.b, 90);
  // Batched: road (stripes), the two plain boxes, the rounded box, the UI.
  EXPECT_EQ(_renderer->lastCounts().drawCalls, 4);

  TempDir dir;
  const auto file = dir.path() / "shot.png";
  std::string error;
  ASSERT_TRUE(_renderer->SaveScreenshot(file, error)) << error;
  int w = 0, h = 0, n = 0;
  stbi_set_flip_vertically_on_load(0);
  stbi_uc* png = stbi_load(file.string().c_str(), &w, &h, &n, 4);
  ASSERT_TRUE(png) << "the file is a PNG";
  ASSERT_EQ(w, kWidth);
  ASSERT_EQ(h, kHeight);
  bool same = true;
  for (size_t i = 0; i < static_cast<size_t>(w) * h * 4 && same; ++i)
    same = (i % 4 == 3) ? png[i] == 255 : png[i] == shot.rgba[i];
  stbi_image_free(png);
  EXPECT_TRUE(same) << "the PNG holds the frame, top row first";
}

TEST_F(Gles3Screenshot, CamerasLayerAndFogAsConfigured) {
  // A far box fades into the background; a second camera that clears only depth draws its layer
  // over the first camera's picture.
  engine::RenderSettings::fogStartDistance = 5;
  engine::RenderSettings::fogEndDistance = 20;
  auto* main = AddCamera("main", {0, 0, -5});
  main->backgroundColor = {0, 0, 0, 1};
  main->cullingMask = 1u;
  auto* top = AddCamera("top", {0, 0, -5}, 1);
  top->clearFlags = engine::CameraClearFlags::Depth;
  top->cullingMask = 1u << 3;
  AddShape("near", "box", {-1, 0, 0}, {1, 1, 1, 1});
  auto* far = AddShape("far", "box", {1, 0, 40}, {1, 1, 1, 1});
  far->transform()->localScale = {8, 8, 1};
  AddShape("overlay", "sphere", {0, -1.5f, 0}, {1, 0, 0, 1}, 3);
  AddShape("hidden", "sphere", {0, 1.5f, 0}, {0, 1, 0, 1}, 4);
  const Pixels shot = Render();
  engine::RenderSettings::fogStartDistance = 30;
  engine::RenderSettings::fogEndDistance = 90;
  const float aspect = static_cast<float>(kWidth) / kHeight;
  const auto at = [&](glm::vec3 p) { return shot.atViewport(main->WorldToViewportPoint(p, aspect)); };
  EXPECT_GT(at({-1, 0, -0.5f}).r, 100) << "the near box is lit";
  EXPECT_EQ(at({3, 0, 39.5f}), glm::ivec3(0)) << "the far box is lost in the fog";
  EXPECT_TRUE(Reddish(at({0, -1.5f, -0.5f}))) << "the overlay camera draws its layer";
  EXPECT_EQ(at({0, 1.5f, -0.5f}), glm::ivec3(0)) << "no camera sees layer 4";
}

TEST_F(Gles3Screenshot, ACameraDrawsIntoATextureThatAnImageShowsInPart) {
  // A red and a green box side by side, drawn into a texture (its own size and aspect); the
  // screen's camera sees nothing but blue, and an image on the left half shows the texture's
  // right half only: green, never red, and the blue outside it.
  auto* screen = AddCamera("screen", {0, 0, -5});
  screen->backgroundColor = {0, 0, 1, 1};
  screen->cullingMask = 1u;
  auto* eye = AddCamera("eye", {0, 0, -6}, -1);
  eye->targetTexture = "boxes";
  eye->targetSize = {128, 64};
  eye->backgroundColor = {0, 0, 0, 1};
  eye->cullingMask = 1u << 2;
  AddShape("red", "box", {-1.2f, 0, 0}, {1, 0, 0, 1}, 2)->material()->shader = "Unlit";
  AddShape("green", "box", {1.2f, 0, 0}, {0, 1, 0, 1}, 2)->material()->shader = "Unlit";
  auto* canvas = engine::GameObject::CreateUI("Canvas");
  canvas->AddComponent<engine::Canvas>();
  auto* picture = engine::GameObject::CreateUI("picture", canvas);
  auto* rt = picture->rectTransform();
  rt->anchorMin = {0, 0};
  rt->anchorMax = {0.5f, 1};
  rt->sizeDelta = {0, 0};
  auto* image = picture->AddComponent<engine::Image>();
  image->sprite = "boxes";
  image->uvRect = {0.5f, 0, 0.5f, 1};

  const Pixels shot = Render();
  int green = 0, red = 0;
  for (int y = 0; y < kHeight; y += 4)
    for (int x = 0; x < kWidth / 2; x += 4) {
      green += Greenish(shot.at(x, y));
      red += Reddish(shot.at(x, y));
    }
  EXPECT_GT(green, 50) << "the texture's right half shows its box";
  EXPECT_EQ(red, 0) << "the left half of the texture is not shown";
  EXPECT_TRUE(Bluish(shot.at(kWidth * 3 / 4, kHeight / 2))) << "the screen camera drew around the image";
  const auto& passes = _renderer->frame().cameras;
  ASSERT_EQ(passes.size(), 2u);
  EXPECT_EQ(passes[0].targetWidth, 128);
  EXPECT_EQ(passes[1].target, engine::CameraPass::kScreen);
}
