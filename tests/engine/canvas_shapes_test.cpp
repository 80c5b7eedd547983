// Rounded panels, their shadows and outlines, and outlined text: what the UI pass emits.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "engine/render/render_frame.h"
#include "engine/render/texture_registry.h"
#include "engine/ui/canvas_renderer.h"
#include "engine/ui/font_atlas.h"
#include "engine/ui/text_label.h"
#include "engine/ui/ui_effects.h"
#include "tests/support/ui_scene.h"

namespace {

// Starts inside out, so the first vertex met replaces both corners. Over an empty range it stays
// inverted and matches no real rectangle.
struct Bounds {
  glm::vec2 min{1e9f}, max{-1e9f};
};
// The range picks out one shape's vertices from the shared list. It isn't checked against the size
// of v, so tests assert the vertex count before slicing.
Bounds BoundsOf(const std::vector<engine::UiVertex>& v, size_t first, size_t count) {
  Bounds b;
  for (size_t i = first; i < first + count; ++i) b.min = glm::min(b.min, v[i].position), b.max = glm::max(b.max, v[i].position);
  return b;
}

class CanvasShapesTest : public ::testing::Test {
 protected:
  // The reference canvas drawn at its own size, so canvas units are pixels.
  tt::test::UiScene ui{{1080, 2160}};
  engine::TextureRegistry textures;
  engine::RenderFrame frame;
  engine::CanvasRenderer renderer;

  // Clearing first matters where a test draws twice: the second count then holds only the second
  // picture.
  void Draw() {
    frame.Clear();
    std::vector<const engine::Canvas*> canvases{ui.canvas->GetComponent<engine::Canvas>()};
    renderer.Collect(canvases, {1080, 2160}, textures, frame);
  }
};

TEST_F(CanvasShapesTest, RoundedPanelIsNineSlicesOfTheDiscFillingItsRectangle) {
  auto* image = ui.Box("panel", nullptr, {540, 1080}, {400, 200})->GetComponent<engine::Image>();
  image->cornerRadius = 40;
  Draw();
  // Nine slices, each a quad of two triangles with six vertices: 54 for a panel.
  ASSERT_EQ(frame.uiVertices.size(), 9u * 6);
  const Bounds b = BoundsOf(frame.uiVertices, 0, frame.uiVertices.size());
  // The centre (540, 1080) less half the size (200, 100) gives this corner; adding it gives the
  // other.
  EXPECT_EQ(b.min, glm::vec2(340, 980));
  EXPECT_EQ(b.max, glm::vec2(740, 1180));
  // The corner quads take the disc's corners, so the panel's corners are transparent.
  const engine::AtlasRegion* disc = engine::FontAtlas::Ui().Region(engine::FontAtlas::kRound);
  ASSERT_NE(disc, nullptr);
  EXPECT_EQ(frame.uiVertices[0].position, glm::vec2(340, 980));
  EXPECT_EQ(frame.uiVertices[0].uv, disc->uvMin);
  EXPECT_EQ(frame.uiBatches.size(), 1u) << "panels draw from the UI atlas, in one batch";
}

TEST_F(CanvasShapesTest, RadiusIsClampedAndAFillShortensThePanel) {
  auto* image = ui.Box("bar", nullptr, {540, 1080}, {400, 40})->GetComponent<engine::Image>();
  // Far more than fits: the radius is cut to half the shorter side, 20 for a bar 40 high.
  image->cornerRadius = 999;
  image->type = engine::ImageType::Filled;
  image->fillAmount = 0.5f;
  Draw();
  const Bounds b = BoundsOf(frame.uiVertices, 0, frame.uiVertices.size());
  // Half of the 400 width is filled from the low x edge, so x runs from 340 to 540 while the
  // height stays whole.
  EXPECT_EQ(b.min, glm::vec2(340, 1060));
  EXPECT_EQ(b.max, glm::vec2(540, 1100));
  // Half the height as radius: the middle row of slices is empty, leaving two rows of three.
  EXPECT_EQ(frame.uiVertices.size(), 6u * 6);
}

TEST_F(CanvasShapesTest, ShadowAndOutlineDrawBeneathTheImage) {
  auto* go = ui.Box("button", nullptr, {540, 1080}, {400, 200});
  go->GetComponent<engine::Image>()->cornerRadius = 40;
  auto* shadow = go->AddComponent<engine::Shadow>();
  shadow->effectDistance = {0, -10};
  auto* outline = go->AddComponent<engine::Outline>();
  outline->effectWidth = 6;
  outline->effectColor = {1, 0, 0, 1};
  Draw();
  // Three shapes of 54 vertices each. List order is drawing order, so the slices at 0, 54 and 108
  // are the shadow, the outline and the image.
  ASSERT_EQ(frame.uiVertices.size(), 3u * 54);
  const Bounds s = BoundsOf(frame.uiVertices, 0, 54), o = BoundsOf(frame.uiVertices, 54, 54),
               face = BoundsOf(frame.uiVertices, 108, 54);
  EXPECT_EQ(s.min, glm::vec2(340, 970)) << "the shadow, offset";
  // The outline grows by its width of 6 on every side: 340 - 6 = 334 and 980 - 6 = 974, and
  // likewise outwards at the far corner.
  EXPECT_EQ(o.min, glm::vec2(334, 974)) << "the outline, grown";
  EXPECT_EQ(o.max, glm::vec2(746, 1186));
  EXPECT_EQ(frame.uiVertices[54].color, glm::vec4(1, 0, 0, 1));
  EXPECT_EQ(face.min, glm::vec2(340, 980)) << "the image last, on top";
}

TEST_F(CanvasShapesTest, OutlinedTextDrawsEightCopiesAroundTheGlyphsFirst) {
  if (!engine::FontAtlas::Ui().loaded()) GTEST_SKIP() << "no UI font installed";
  auto* go = ui.Box("label", nullptr, {540, 1080}, {600, 100}, false);
  auto* label = go->AddComponent<engine::TextLabel>();
  label->text = "Hi";
  Draw();
  const size_t plain = frame.uiVertices.size();
  ASSERT_EQ(plain, 2u * 6);
  // Copied by value, because the next Draw clears the vertices it comes from.
  const glm::vec2 glyph = frame.uiVertices[0].position;
  go->AddComponent<engine::Outline>()->effectWidth = 4;
  Draw();
  // Two glyphs make 12 vertices; eight offset copies and the text itself make 108, with the text
  // starting at 96.
  ASSERT_EQ(frame.uiVertices.size(), 9 * plain);
  // The first copy is shifted by the full effect width along x alone.
  EXPECT_EQ(frame.uiVertices[0].position, glyph + glm::vec2(4, 0));
  EXPECT_EQ(frame.uiVertices[8 * plain].position, glyph) << "the text itself on top";
}

}  // namespace
