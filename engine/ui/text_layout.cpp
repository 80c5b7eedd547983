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

// Walks one line from i (to end, '\n' or the text's end), calling fn(glyph or null for the coin,
// pen x, size); returns the pen's end. Sizes opened inside the line stay open for the next ones,
// as in markup.
template <class Fn>
float WalkLine(const FontFace& font, std::string_view text, size_t& i, size_t end, float* sizes, int& depth, Fn fn) {
  float pen = 0;
  end = std::min(end, text.size());
  while (i < end && text[i] != '\n') {
    const float size = sizes[depth];
    const float scale = font.bakedSize > 0 ? size / font.bakedSize : 0;
    if (text[i] == '<') {
      size_t tagEnd = 0;
      float value = 0;
      switch (ParseTag(text, i, tagEnd, value)) {
        case Tag::Size:
          if (depth + 1 < kMaxSizeDepth) sizes[++depth] = value;
          i = tagEnd;
          continue;
        case Tag::EndSize:
          if (depth > 0) --depth;
          i = tagEnd;
          continue;
        case Tag::Sprite:
          fn(nullptr, pen, size);
          pen += size * kSpriteAdvance;
          i = tagEnd;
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

constexpr auto kNoGlyphs = [](const Glyph*, float, float) {};

// The width of text[i, end) with the size state as it stands (the state is not changed).
float SegmentWidth(const FontFace& font, std::string_view text, size_t i, size_t end, const float* sizes, int depth) {
  float copy[kMaxSizeDepth];
  std::copy(sizes, sizes + kMaxSizeDepth, copy);
  return WalkLine(font, text, i, end, copy, depth, kNoGlyphs);
}

// Where the visual line starting at i ends, and where the next one starts: at '\n' or the text's
// end, or, with a wrap width, at the last space that keeps the line within it (a word wider than
// the width keeps a line of its own rather than being cut).
size_t BreakLine(const FontFace& font, std::string_view text, size_t i, const float* sizes, int depth, float wrapWidth,
                 size_t& next) {
  size_t hard = text.find('\n', i);
  if (hard == std::string_view::npos) hard = text.size();
  next = hard + 1;
  if (wrapWidth <= 0 || SegmentWidth(font, text, i, hard, sizes, depth) <= wrapWidth) return hard;
  size_t fits = std::string_view::npos;
  for (size_t space = text.find(' ', i); space < hard; space = text.find(' ', space + 1)) {
    if (space > i && SegmentWidth(font, text, i, space, sizes, depth) > wrapWidth) break;
    fits = space;
  }
  if (fits == std::string_view::npos || fits == i) {  // the first word alone is too wide
    fits = text.find(' ', i + 1);
    if (fits >= hard) return hard;
  }
  next = fits + 1;
  return fits;
}

}  // namespace

float TextLayout::LineHeight(float fontSize, std::string_view face) {
  const FontFace& font = FontAtlas::Ui().Face(face);
  if (font.bakedSize <= 0) return fontSize;
  return (font.ascent - font.descent + font.lineGap) * fontSize / font.bakedSize;
}

glm::vec2 TextLayout::Measure(std::string_view text, float fontSize, float wrapWidth, std::string_view face) {
  const FontFace& font = FontAtlas::Ui().Face(face);
  float sizes[kMaxSizeDepth] = {fontSize};
  int depth = 0;
  float width = 0;
  int lines = 0;
  for (size_t i = 0, next = 0; i <= text.size(); i = next, ++lines) {
    const size_t end = BreakLine(font, text, i, sizes, depth, wrapWidth, next);
    width = std::max(width, WalkLine(font, text, i, end, sizes, depth, kNoGlyphs));
  }
  return {width, static_cast<float>(lines) * LineHeight(fontSize, face)};
}

void TextLayout::Place(std::string_view text, float fontSize, TextAlignment alignment, glm::vec2 rectMin,
                       glm::vec2 rectMax, GlyphSink& sink, bool wordWrap, std::string_view face) {
  const FontFace& font = FontAtlas::Ui().Face(face);
  if (font.bakedSize <= 0) return;
  const int a = static_cast<int>(alignment);
  const int column = a % 3, row = a / 3;  // 0 left/top, 1 centre/middle, 2 right/bottom
  const float lineHeight = LineHeight(fontSize, face);
  const float ascent = font.ascent * fontSize / font.bakedSize;
  const float wrapWidth = wordWrap ? std::max(rectMax.x - rectMin.x, 1e-3f) : 0.0f;
  const glm::vec2 total = Measure(text, fontSize, wrapWidth, face);
  const float top = row == 0 ? rectMax.y : row == 1 ? (rectMin.y + rectMax.y + total.y) / 2 : rectMin.y + total.y;

  float sizes[kMaxSizeDepth] = {fontSize};
  int depth = 0;
  int line = 0;
  for (size_t i = 0, next = 0; i <= text.size(); i = next, ++line) {
    // Measure the line first (the size state untouched), then place it.
    const size_t end = BreakLine(font, text, i, sizes, depth, wrapWidth, next);
    const float width = SegmentWidth(font, text, i, end, sizes, depth);
    const float left = column == 0 ? rectMin.x : column == 1 ? (rectMin.x + rectMax.x - width) / 2 : rectMax.x - width;
    const float baseline = top - ascent - static_cast<float>(line) * lineHeight;
    const AtlasRegion& coin = FontAtlas::Ui().coin();
    WalkLine(font, text, i, end, sizes, depth, [&](const Glyph* g, float pen, float scaleOrSize) {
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
