// Text measuring and placement with the UI font: widths add up and scale, markup sizes and the
// coin icon, lines, alignment inside the label's rectangle.
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/game_object.h"
#include "engine/ui/font_atlas.h"
#include "engine/ui/text_label.h"
#include "engine/ui/text_layout.h"
#include "tests/support/test_world.h"

using engine::TextAlignment;
using engine::TextLayout;

namespace {

struct Collect final : engine::GlyphSink {
  std::vector<engine::PlacedGlyph> glyphs;
  void Emit(const engine::PlacedGlyph& g) override { glyphs.push_back(g); }
};

float Width(std::string_view text, float size = 40) { return TextLayout::Measure(text, size).x; }

}  // namespace

class TextLayoutTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!engine::FontAtlas::Ui().loaded()) GTEST_SKIP() << "the UI font is not installed (fonts-dejavu-core)";
  }
};

TEST_F(TextLayoutTest, WidthsAddUpAndScaleWithTheFontSize) {
  EXPECT_GT(Width("W"), Width("i"));
  EXPECT_NEAR(Width("Wi"), Width("W") + Width("i"), 1e-3f);
  EXPECT_NEAR(Width("Hello", 80), 2 * Width("Hello", 40), 1e-3f);
  EXPECT_EQ(Width(""), 0);
  EXPECT_NEAR(Width("ab\nabcd\nabc"), Width("abcd"), 1e-3f) << "the widest line";
  EXPECT_NEAR(TextLayout::Measure("a\nb\nc", 40).y, 3 * TextLayout::LineHeight(40), 1e-3f);
  EXPECT_GT(Width("é Ж"), Width(" ")) << "Latin-1 and Cyrillic are in the atlas";
}

TEST_F(TextLayoutTest, MarkupSetsSizesAndPlacesTheCoin) {
  // A sized run measures as that size; the coin advances by its size; tags themselves take no room.
  EXPECT_NEAR(Width("12<size=80>34</size>5"), Width("12") + Width("34", 80) + Width("5"), 1e-3f);
  const float coin = Width("<size=60><sprite=0></size>");
  EXPECT_NEAR(coin, 60, 1e-3f);
  EXPECT_NEAR(Width("100 <size=60><sprite=0></size>"), Width("100 ") + coin, 1e-3f);
  // Sizes nest and an unmatched close is ignored.
  EXPECT_NEAR(Width("<size=20>a<size=80>a</size>a</size></size>a"),
              Width("a", 20) + Width("a", 80) + Width("a", 20) + Width("a"), 1e-3f);
  // What is not markup is text.
  EXPECT_NEAR(Width("<b>"), Width("<") + Width("b") + Width(">"), 1e-3f);
  EXPECT_NEAR(Width("<size=big>"), Width("<") + Width("size=big>"), 1e-3f);
  EXPECT_NEAR(Width("a<"), Width("a") + Width("<"), 1e-3f);

  engine::TextLabel label;
  label.text = "99 <size=50><sprite=0></size>";
  label.fontSize = 36;
  EXPECT_NEAR(label.preferredWidth(), Width("99 ", 36) + 50, 1e-3f);
  EXPECT_NEAR(label.preferredHeight(), TextLayout::LineHeight(36), 1e-3f);
}

TEST_F(TextLayoutTest, PlacesGlyphsByAlignmentInsideTheRectangle) {
  const glm::vec2 lo(0, 0), hi(1000, 400);
  const auto place = [&](std::string_view text, TextAlignment a) {
    Collect c;
    TextLayout::Place(text, 40, a, lo, hi, c);
    return c.glyphs;
  };
  const float w = Width("Tempo");
  struct Case {
    TextAlignment alignment;
    float left;  // where the line starts
  } cases[] = {{TextAlignment::TopLeft, 0}, {TextAlignment::Center, (1000 - w) / 2}, {TextAlignment::BottomRight, 1000 - w}};
  for (const auto& c : cases) {
    auto glyphs = place("Tempo", c.alignment);
    ASSERT_EQ(glyphs.size(), 5u);
    // The first glyph's box starts near the pen (its left bearing is small).
    EXPECT_NEAR(glyphs[0].min.x, c.left, 4) << static_cast<int>(c.alignment);
    EXPECT_LE(glyphs[4].max.x, c.left + w + 1);
  }
  const auto top = place("Tempo", TextAlignment::TopLeft);
  const auto bottom = place("Tempo", TextAlignment::BottomLeft);
  EXPECT_LE(top[0].max.y, 400 + 1e-3f);
  EXPECT_GT(top[0].max.y, 400 - TextLayout::LineHeight(40));
  EXPECT_GE(bottom[0].min.y, 0 - 1e-3f);
  EXPECT_LT(bottom[0].min.y, TextLayout::LineHeight(40));

  // Spaces draw nothing; the coin comes out as an untinted sprite after the digits.
  const auto withCoin = place("7 <sprite=0>", TextAlignment::Left);
  ASSERT_EQ(withCoin.size(), 2u);
  EXPECT_FALSE(withCoin[0].sprite);
  EXPECT_TRUE(withCoin[1].sprite);
  EXPECT_GT(withCoin[1].min.x, withCoin[0].max.x);
  EXPECT_EQ(withCoin[1].uvMin, engine::FontAtlas::Ui().coin().uvMin);

  // Each line is aligned on its own.
  const auto lines = place("ab\nabcd", TextAlignment::Right);
  ASSERT_EQ(lines.size(), 6u);
  EXPECT_NEAR(lines[1].max.x, lines[5].max.x, 3) << "both lines end at the right edge";
  EXPECT_GT(lines[0].min.y, lines[2].min.y) << "the second line is lower";
}

TEST_F(TextLayoutTest, WrappingBreaksAtSpacesWithinTheWidth) {
  const float line = TextLayout::LineHeight(40);
  const float twoWords = Width("one two");
  struct Case {
    const char* text;
    float wrap;
    int lines;
    const char* widest;  // the line expected to be the widest
  } cases[] = {
      {"one two three", twoWords + 1, 2, "one two"},
      {"one two three", twoWords - 1, 3, "three"},
      {"one two three", 0, 1, "one two three"},        // no wrapping
      {"supercalifragilistic word", 50, 2, "supercalifragilistic"},  // a long word keeps a line
      {"one\ntwo three", Width("two") + 1, 3, "three"},  // hard breaks still count
  };
  for (const auto& c : cases) {
    const glm::vec2 size = TextLayout::Measure(c.text, 40, c.wrap);
    EXPECT_NEAR(size.y, c.lines * line, 1e-3f) << c.text << " in " << c.wrap;
    EXPECT_NEAR(size.x, Width(c.widest), 1e-3f) << c.text << " in " << c.wrap;
  }
  // Placed with wrapping, every glyph of a text that can fit stays inside the rectangle's width.
  Collect sink;
  TextLayout::Place("one two three four five", 40, TextAlignment::TopLeft, {0, 0}, {twoWords + 1, 400}, sink, true);
  ASSERT_FALSE(sink.glyphs.empty());
  float lowest = 1e9f;
  for (const auto& g : sink.glyphs) {
    EXPECT_LE(g.max.x, twoWords + 1 + 1e-3f);
    lowest = std::min(lowest, g.min.y);
  }
  EXPECT_LT(lowest, 400 - 2 * line) << "on three lines";
}
