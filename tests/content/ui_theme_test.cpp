// The interface theme: its icons are painted into the UI atlas, and no text style is too small
// to read.
#include <gtest/gtest.h>

#include <filesystem>

#include "content/ui/icons.h"
#include "content/ui/theme.h"
#include "engine/ui/font_atlas.h"

namespace ui = game::content::ui;

namespace {

// The atlas is built once per process, on first use: install the theme before any test draws, as
// the game does at start-up.
const bool kThemeInstalled = (ui::InstallTheme(), true);

// Alpha of the atlas at a point of a region (u, v in 0..1 across it).
int AlphaAt(const engine::AtlasRegion& r, float u, float v) {
  const engine::TextureImage& image = engine::FontAtlas::Ui().image();
  const int x = static_cast<int>((r.uvMin.x + u * (r.uvMax.x - r.uvMin.x)) * image.width);
  const int y = static_cast<int>((r.uvMin.y + v * (r.uvMax.y - r.uvMin.y)) * image.height);
  return image.rgba[(static_cast<size_t>(y) * image.width + x) * 4 + 3];
}

TEST(UiTheme, EveryIconIsPaintedWithAClearBorder) {
  ASSERT_TRUE(kThemeInstalled);
  for (int i = 0; i <= static_cast<int>(ui::Icon::Close); ++i) {
    const char* sprite = ui::IconSprite(static_cast<ui::Icon>(i));
    const engine::AtlasRegion* region = engine::FontAtlas::Ui().Region(sprite);
    ASSERT_NE(region, nullptr) << sprite;
    int covered = 0;
    for (float u = 0.05f; u < 1; u += 0.1f)
      for (float v = 0.05f; v < 1; v += 0.1f) covered += AlphaAt(*region, u, v) > 128;
    EXPECT_GT(covered, 10) << sprite << " draws something";
    EXPECT_LT(covered, 95) << sprite << " is a shape, not a block";
    EXPECT_EQ(AlphaAt(*region, 0.01f, 0.01f), 0) << sprite << ": corners stay clear, so icons never touch";
  }
  // Both faces baked (from the font packages, or DejaVu in their place).
  EXPECT_GT(engine::FontAtlas::Ui().Face(ui::kDisplayFace).bakedSize, 0);
  EXPECT_EQ(engine::FontAtlas::Ui().Face(ui::kDisplayFace).name, ui::kDisplayFace);
}

// A code point the face lacks shows the face's missing-glyph box, in whichever range it falls.
TEST(UiTheme, MissingGlyphsShowTheSameBoxInEveryRange) {
  // Quicksand (the text face) lacks U+017F, the last of Latin Extended-A, and all of Cyrillic.
  if (!std::filesystem::exists("/usr/share/fonts/truetype/quicksand/Quicksand-Bold.ttf"))
    GTEST_SKIP() << "fonts-quicksand is not installed";
  const engine::FontFace& text = engine::FontAtlas::Ui().Face(ui::kTextFace);
  const engine::Glyph* box = text.Find(0x017F);
  ASSERT_NE(box, nullptr);
  EXPECT_GT(box->advance, 0);
  for (uint32_t cyrillic : {0x0400u, 0x0416u, 0x045Fu}) {
    const engine::Glyph* g = text.Find(cyrillic);
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(g->advance, box->advance) << cyrillic;
    EXPECT_EQ(g->min, box->min) << cyrillic;
    EXPECT_EQ(g->max, box->max) << cyrillic;
    EXPECT_TRUE(g->uvMin.x >= 0 && g->uvMax.x <= 1 && g->uvMin.y >= 0 && g->uvMax.y <= 1) << cyrillic;
  }
}

TEST(UiTheme, NoTextStyleIsBelowTheSmallestReadableSize) {
  for (int i = 0; i <= static_cast<int>(ui::TextStyle::Hud); ++i)
    EXPECT_GE(ui::Look(static_cast<ui::TextStyle>(i)).size, ui::kMinTextSize) << "style " << i;
}

}  // namespace
