#include "engine/ui/text_layout.h"

#include <algorithm>
#include <charconv>

#include "engine/ui/font_atlas.h"

namespace engine {

namespace {

// The coin icon, relative to the font size: a little under the ascent, resting on the baseline.
constexpr float kSpriteSize = 0.9f, kSpriteAdvance = 1.0f, kSpriteDrop = 0.12f;
constexpr int kMaxSizeDepth = 8;

uint32_t DecodeUtf8(std::string_view s, size_t& i) {
  const auto c = static_cast<unsigned char>(s[i++]);
  if (c < 0x80) return c;
  int extra = c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : c >= 0xC0 ? 1 : -1;
  if (extra < 0) return 0xFFFD;
  uint32_t cp = c & (0x3F >> extra);
  for (; extra > 0; --extra) {
    if (i >= s.size() || (static_cast<unsigned char>(s[i]) & 0xC0) != 0x80) return 0xFFFD;
    cp = (cp << 6) | (static_cast<unsigned char>(s[i++]) & 0x3F);
  }
  return cp;
}

enum class Tag { None, Size, EndSize, Sprite };

// Recognises a markup tag at s[i] ('<'); sets its end and value. Anything else is plain text.
Tag ParseTag(std::string_view s, size_t i, size_t& end, float& value) {
  const size_t close = s.find('>', i);
  if (close == std::string_view::npos) return Tag::None;
  const std::string_view body = s.substr(i + 1, close - i - 1);
  end = close + 1;
  if (body == "/size") return Tag::EndSize;
  const auto number = [&](std::string_view digits) {
    auto [p, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    return ec == std::errc() && p == digits.data() + digits.size();
  };
  if (body.starts_with("size=") && number(body.substr(5))) return Tag::Size;
  if (body.starts_with("sprite=") && number(body.substr(7))) return Tag::Sprite;
  return Tag::None;
}

// Walks one line from i (to '\n' or the end), calling fn(glyph or null for the coin, pen x, size);
// returns the pen's end. Sizes opened inside the line stay open for the next ones, as in markup.
template <class Fn>
float WalkLine(const FontFace& font, std::string_view text, size_t& i, float* sizes, int& depth, Fn fn) {
  float pen = 0;
  while (i < text.size() && text[i] != '\n') {
    const float size = sizes[depth];
    const float scale = font.bakedSize > 0 ? size / font.bakedSize : 0;
    if (text[i] == '<') {
      size_t end = 0;
      float value = 0;
      switch (ParseTag(text, i, end, value)) {
        case Tag::Size:
          if (depth + 1 < kMaxSizeDepth) sizes[++depth] = value;
          i = end;
          continue;
        case Tag::EndSize:
          if (depth > 0) --depth;
          i = end;
          continue;
        case Tag::Sprite:
          fn(nullptr, pen, size);
          pen += size * kSpriteAdvance;
          i = end;
          continue;
        case Tag::None:
          break;
      }
    }
    const uint32_t cp = DecodeUtf8(text, i);
    const Glyph* g = font.Find(cp);
    if (!g) g = font.Find('?');
    if (!g) continue;
    fn(g, pen, scale);
    pen += g->advance * scale;
  }
  return pen;
}

}  // namespace

float TextLayout::LineHeight(float fontSize, std::string_view face) {
  const FontFace& font = FontAtlas::Ui().Face(face);
  if (font.bakedSize <= 0) return fontSize;
  return (font.ascent - font.descent + font.lineGap) * fontSize / font.bakedSize;
}

glm::vec2 TextLayout::Measure(std::string_view text, float fontSize, std::string_view face) {
  const FontFace& font = FontAtlas::Ui().Face(face);
  float sizes[kMaxSizeDepth] = {fontSize};
  int depth = 0;
  float width = 0;
  int lines = 0;
  for (size_t i = 0; i <= text.size(); ++i, ++lines) {
    width = std::max(width, WalkLine(font, text, i, sizes, depth, [](const Glyph*, float, float) {}));
  }
  return {width, static_cast<float>(lines) * LineHeight(fontSize, face)};
}

void TextLayout::Place(std::string_view text, float fontSize, TextAlignment alignment, glm::vec2 rectMin,
                       glm::vec2 rectMax, GlyphSink& sink, std::string_view face) {
  const FontFace& font = FontAtlas::Ui().Face(face);
  if (font.bakedSize <= 0) return;
  const int a = static_cast<int>(alignment);
  const int column = a % 3, row = a / 3;  // 0 left/top, 1 centre/middle, 2 right/bottom
  const float lineHeight = LineHeight(fontSize, face);
  const float ascent = font.ascent * fontSize / font.bakedSize;
  const glm::vec2 total = Measure(text, fontSize, face);
  const float top = row == 0 ? rectMax.y : row == 1 ? (rectMin.y + rectMax.y + total.y) / 2 : rectMin.y + total.y;

  float sizes[kMaxSizeDepth] = {fontSize};
  int depth = 0;
  int line = 0;
  for (size_t i = 0; i <= text.size(); ++i, ++line) {
    // Measure the line first (with a copy of the size state), then place it.
    float measureSizes[kMaxSizeDepth];
    std::copy(sizes, sizes + kMaxSizeDepth, measureSizes);
    int measureDepth = depth;
    size_t j = i;
    const float width = WalkLine(font, text, j, measureSizes, measureDepth, [](const Glyph*, float, float) {});
    const float left = column == 0 ? rectMin.x : column == 1 ? (rectMin.x + rectMax.x - width) / 2 : rectMax.x - width;
    const float baseline = top - ascent - static_cast<float>(line) * lineHeight;
    const AtlasRegion& coin = FontAtlas::Ui().coin();
    WalkLine(font, text, i, sizes, depth, [&](const Glyph* g, float pen, float scaleOrSize) {
      PlacedGlyph p;
      if (g) {
        p.min = {left + pen + g->min.x * scaleOrSize, baseline + g->min.y * scaleOrSize};
        p.max = {left + pen + g->max.x * scaleOrSize, baseline + g->max.y * scaleOrSize};
        p.uvMin = g->uvMin;
        p.uvMax = g->uvMax;
        p.sprite = false;
      } else {
        const float s = scaleOrSize;
        const float inset = s * (kSpriteAdvance - kSpriteSize) / 2;
        p.min = {left + pen + inset, baseline - s * kSpriteDrop};
        p.max = {p.min.x + s * kSpriteSize, p.min.y + s * kSpriteSize};
        p.uvMin = coin.uvMin;
        p.uvMax = coin.uvMax;
        p.sprite = true;
      }
      if (p.max.x > p.min.x && p.max.y > p.min.y) sink.Emit(p);
    });
  }
}

}  // namespace engine
