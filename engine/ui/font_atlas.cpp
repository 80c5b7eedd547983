/*
 * Builds one texture holding the UI's glyphs, built-in shapes and painted icons, and the tables
 * that locate them. The constructor draws the shapes into the bottom rows. Ui() then paints the
 * recipe's icons beside them and bakes the fonts into the area above, once, on first use. Any
 * recipe must therefore be set before that. Texture coordinates are stored as fractions of the
 * full image with v growing upwards, and lookups go by name or code point.
 */
#include "engine/ui/font_atlas.h"

#include <stb_truetype.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>

#include "engine/core/log.h"
#include "engine/core/settings.h"

namespace engine {

namespace {

// With the constants below, the image is 2048 by 1280: rows 0 to 255 hold two rows of 16 cells,
// and glyphs start at row 256. Four cells are taken by the built-in shapes, which leaves 28 for
// icons.
constexpr int kGlyphWidth = 2048, kGlyphHeight = 1024;  // glyph area: room for two faces at 64 px
constexpr int kSlot = 128;                               // sprite cells in the rows below it
constexpr int kSlotRows = 2;
constexpr int kBlockRows = kSlot * kSlotRows;
constexpr int kSlotsPerRow = kGlyphWidth / kSlot;
constexpr int kCoinSize = 120;
constexpr int kFirstIconSlot = 4;  // 0 white, 1 coin, 2 round, 3 soft

// Latin (with Latin-1 and Extended-A), Cyrillic and the common typographic punctuation.
constexpr std::pair<uint32_t, int> kRanges[] = {{32, 95}, {160, 224}, {1024, 96}, {8211, 20}, {8364, 1}};

FontAtlasRecipe& PendingRecipe() {
  static FontAtlasRecipe recipe;
  return recipe;
}
bool g_built = false;

std::vector<unsigned char> ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return {};
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The empty check comes first because the font calls read the data straight away. Index 0 picks
// the first font when the file is a collection.
bool IsFont(const std::vector<unsigned char>& data) {
  stbtt_fontinfo info;
  return !data.empty() && stbtt_InitFont(&info, data.data(), stbtt_GetFontOffsetForIndex(data.data(), 0));
}

}  // namespace

const Glyph* FontFace::Find(uint32_t codepoint) const {
  // The lower bound is tested first: the subtraction is unsigned and would wrap for a code point
  // below the range.
  for (const Range& r : _ranges)
    if (codepoint >= r.first && codepoint - r.first < r.glyphs.size()) return &r.glyphs[codepoint - r.first];
  return nullptr;
}

// Returns false once Ui() has begun building, since the recipe would no longer be read.
bool FontAtlas::SetRecipe(FontAtlasRecipe recipe) {
  if (g_built) return false;
  PendingRecipe() = std::move(recipe);
  return true;
}

FontAtlas& FontAtlas::Ui() {
  static FontAtlas atlas = [] {
    g_built = true;
    FontAtlas a;
    FontAtlasRecipe& recipe = PendingRecipe();
    for (size_t i = 0; i < recipe.icons.size(); ++i)
      a.Paint(kFirstIconSlot + static_cast<int>(i), recipe.icons[i].second, recipe.icons[i].first);
    if (recipe.faces.empty())
      recipe.faces.push_back({"", {Settings::String("uiFont").value_or(kDefaultFont)}});
    std::vector<std::pair<std::string, std::vector<unsigned char>>> fonts;
    for (const auto& face : recipe.faces) {
      std::vector<unsigned char> data;
      // The first file that parses wins. If none does, data holds the last one tried, which is why
      // it is tested again after the loop.
      for (const auto& file : face.files)
        if (data = ReadFile(file); IsFont(data)) break;
      if (!IsFont(data)) {
        Log::Warning("UI font: none of the files of face '" + face.name + "' loads; using DejaVuSans");
        // The fallback font keeps the face's own name, so lookups by that name still find a face.
        data = ReadFile(kDefaultFont);
      }
      if (IsFont(data)) fonts.emplace_back(face.name, std::move(data));
    }
    std::string error = "no UI font could be read";
    // A failure here is only logged: the atlas still has its shapes and icons, and Face() returns
    // the empty face.
    if (fonts.empty() || !a.Bake(fonts, error)) Log::Error("UI font: " + error);
    return a;
  }();
  return atlas;
}

FontAtlas::FontAtlas() {
  _image.width = kGlyphWidth;
  _image.height = kGlyphHeight + kBlockRows;
  _image.rgba.assign(static_cast<size_t>(_image.width) * _image.height * 4, 0);
  DrawBlocks();
}

// Rows of the image are stored bottom-up (row 0 = v 0), matching GL's texture origin.
void FontAtlas::DrawBlocks() {
  const float w = static_cast<float>(_image.width), h = static_cast<float>(_image.height);
  const auto set = [&](int x, int y, float r, float g, float b, float a) {
    uint8_t* p = &_image.rgba[(static_cast<size_t>(y) * _image.width + x) * 4];
    p[0] = static_cast<uint8_t>(std::lround(std::clamp(r, 0.0f, 1.0f) * 255));
    p[1] = static_cast<uint8_t>(std::lround(std::clamp(g, 0.0f, 1.0f) * 255));
    p[2] = static_cast<uint8_t>(std::lround(std::clamp(b, 0.0f, 1.0f) * 255));
    p[3] = static_cast<uint8_t>(std::lround(std::clamp(a, 0.0f, 1.0f) * 255));
  };
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x) set(x, y, 1, 1, 1, 1);
  // The coordinates stay two pixels inside the 8 by 8 block, so filtered sampling reads only
  // white.
  _white = {{2.0f / w, 2.0f / h}, {6.0f / w, 6.0f / h}};

  // The coin: a gold disc with a darker rim and a lighter inner face, anti-aliased.
  const int ox = kSlot + 4, oy = 4;
  const float c = kCoinSize / 2.0f;
  for (int y = 0; y < kCoinSize; ++y)
    for (int x = 0; x < kCoinSize; ++x) {
      const float dx = x + 0.5f - c, dy = y + 0.5f - c;
      // Distance from the centre, where 1 is the rim. Multiplying a difference by c turns it back
      // into pixels, so alpha and inner each ramp over a single pixel.
      const float d = std::sqrt(dx * dx + dy * dy) / c;
      const float alpha = std::clamp((1.0f - d) * c, 0.0f, 1.0f);
      const float inner = std::clamp((0.72f - d) * c, 0.0f, 1.0f);
      // The highlight is centred up and to the left, at 0.3 of the radius on each axis. Sums may
      // pass 1, as red can at 0.85 + 0.15 + 0.15; set() clamps them.
      const float shine = 0.15f * std::clamp(1.0f - std::hypot(dx + c * 0.3f, dy - c * 0.3f) / c, 0.0f, 1.0f);
      const float r = 0.85f + 0.15f * inner + shine, g = 0.55f + 0.22f * inner + shine, b = 0.05f + 0.1f * inner;
      set(ox + x, oy + y, r, g, b, alpha);
    }
  _coin = {{ox / w, oy / h}, {(ox + kCoinSize) / w, (oy + kCoinSize) / h}};
  _regions.emplace_back("coin", _coin);

  // The discs fill their whole cell, so a quarter of one is exactly a corner of radius kSlot / 2.
  const float half = kSlot / 2.0f;
  for (int slot : {2, 3}) {
    for (int y = 0; y < kSlot; ++y)
      for (int x = 0; x < kSlot; ++x) {
        const float r = std::hypot(x + 0.5f - half, y + 0.5f - half);
        // The soft disc stays solid to half its radius, then falls off smoothly: a shadow's edge.
        const float t = std::clamp((half - r) / (half / 2), 0.0f, 1.0f);
        // With a radius of 64, the soft disc is 1 up to 32 pixels from the centre, 0.5 at 48 and 0
        // at 64; the round one drops within its last pixel.
        const float a = slot == 2 ? std::clamp(half - r, 0.0f, 1.0f) : t * t * (3 - 2 * t);
        set(slot * kSlot + x, y, 1, 1, 1, a);
      }
    _regions.emplace_back(slot == 2 ? kRound : kSoft,
                          AtlasRegion{{slot * kSlot / w, 0}, {(slot + 1) * kSlot / w, kSlot / h}});
  }
}

// Icons are painted at 3×3 samples a pixel; colour is averaged by coverage so edges keep their hue.
void FontAtlas::Paint(int slot, IconPainter painter, const std::string& name) {
  // An icon that is refused gets no region, so Region() returns null for its name.
  if (slot >= kSlotsPerRow * kSlotRows || !painter) {
    Log::Warning("UI atlas: no room for the icon '" + name + "'");
    return;
  }
  // Slot 17 is column 1 of row 1, so its painting starts at (132, 132). The four-pixel margin
  // keeps neighbouring cells from bleeding in when filtered.
  const int ox = slot % kSlotsPerRow * kSlot + 4, oy = slot / kSlotsPerRow * kSlot + 4;
  constexpr int kSize = kSlot - 8, kSamples = 3;
  for (int y = 0; y < kSize; ++y)
    for (int x = 0; x < kSize; ++x) {
      glm::vec4 sum(0);
      for (int sy = 0; sy < kSamples; ++sy)
        for (int sx = 0; sx < kSamples; ++sx) {
          // The painter sees the cell as a square from -1 to 1 on both axes, with y pointing up.
          const glm::vec2 p((x + (sx + 0.5f) / kSamples) / kSize * 2 - 1, (y + (sy + 0.5f) / kSamples) / kSize * 2 - 1);
          const glm::vec4 c = glm::clamp(painter(p), glm::vec4(0), glm::vec4(1));
          sum += glm::vec4(glm::vec3(c) * c.a, c.a);
        }
      // If 3 of 9 samples are opaque red, alpha becomes a third, stored as 85, while the colour
      // stays full red. A pixel with no coverage takes white, which avoids dividing by zero.
      const float a = sum.a / (kSamples * kSamples);
      const glm::vec3 rgb = sum.a > 0 ? glm::vec3(sum) / sum.a : glm::vec3(1);
      uint8_t* px = &_image.rgba[(static_cast<size_t>(oy + y) * _image.width + ox + x) * 4];
      for (int k = 0; k < 3; ++k) px[k] = static_cast<uint8_t>(std::lround(rgb[k] * 255));
      px[3] = static_cast<uint8_t>(std::lround(a * 255));
    }
  const float w = static_cast<float>(_image.width), h = static_cast<float>(_image.height);
  _regions.emplace_back(name, AtlasRegion{{ox / w, oy / h}, {(ox + kSize) / w, (oy + kSize) / h}});
}

// The first match wins. The built-in shapes are registered before the icons, so an icon sharing
// one of their names is not reachable.
const AtlasRegion* FontAtlas::Region(std::string_view name) const {
  for (const auto& [n, r] : _regions)
    if (n == name) return &r;
  return nullptr;
}

// An unknown name falls back to the first face, so text is still drawn.
const FontFace& FontAtlas::Face(std::string_view name) const {
  if (_faces.empty()) return _none;
  for (const FontFace& f : _faces)
    if (f.name == name) return f;
  return _faces.front();
}

// Replaces all faces with this single one. The image and the faces are written only after packing
// succeeds, so a failed load leaves the earlier ones in place.
bool FontAtlas::Load(const std::filesystem::path& ttf, std::string& error) {
  std::vector<unsigned char> data = ReadFile(ttf);
  if (data.empty()) {
    error = "cannot read " + ttf.string();
    return false;
  }
  if (!IsFont(data)) {
    error = ttf.string() + " is not a TrueType font";
    return false;
  }
  if (!Bake({{"", std::move(data)}}, error)) {
    error = "the glyphs of " + ttf.string() + " do not fit the atlas";
    return false;
  }
  return true;
}

// Every face at the largest size whose glyphs all fit: sharp text on large windows.
bool FontAtlas::Bake(const std::vector<std::pair<std::string, std::vector<unsigned char>>>& fonts,
                     std::string& error) {
  std::vector<unsigned char> coverage(static_cast<size_t>(kGlyphWidth) * kGlyphHeight);
  for (float size : {64.0f, 56.0f, 48.0f, 40.0f, 32.0f}) {
    // An attempt that failed leaves some glyphs behind, so the buffer is cleared before each size.
    std::fill(coverage.begin(), coverage.end(), 0);
    stbtt_pack_context pc;
    // The arguments after the size are a stride of 0, meaning tightly packed rows, and one pixel
    // of padding between glyphs.
    if (!stbtt_PackBegin(&pc, coverage.data(), kGlyphWidth, kGlyphHeight, 0, 1, nullptr)) continue;
    std::vector<std::vector<std::vector<stbtt_packedchar>>> packed(fonts.size());
    bool ok = true;
    for (size_t f = 0; f < fonts.size() && ok; ++f) {
      std::vector<stbtt_pack_range> ranges;
      // All arrays are sized before their addresses go into the ranges below; growing the list
      // later would leave those pointers dangling.
      for (const auto& [first, count] : kRanges) packed[f].emplace_back(static_cast<size_t>(count));
      for (size_t i = 0; i < packed[f].size(); ++i) {
        stbtt_pack_range r{};
        r.font_size = size;
        r.first_unicode_codepoint_in_range = static_cast<int>(kRanges[i].first);
        r.num_chars = kRanges[i].second;
        r.chardata_for_range = packed[f][i].data();
        ranges.push_back(r);
      }
      // One range per call: stb_truetype fills a missing glyph from the first missing one it met in
      // the same call, indexed into the current range's array — across ranges that reads past a
      // shorter range's end (a face lacking U+017F and all of Cyrillic did).
      for (stbtt_pack_range& range : ranges)
        ok = ok && stbtt_PackFontRanges(&pc, fonts[f].second.data(), 0, &range, 1) != 0;
    }
    stbtt_PackEnd(&pc);
    // One face that doesn't fit rejects the size for all of them, so every face shares the same
    // baked size.
    if (!ok) continue;

    // Glyph rows go above the block rows, flipped so v grows upwards.
    for (int y = 0; y < kGlyphHeight; ++y)
      for (int x = 0; x < kGlyphWidth; ++x) {
        // Coverage row 0, the top, lands in image row 1279, and row 1023 lands in row 256, just
        // above the cells.
        uint8_t* p = &_image.rgba[(static_cast<size_t>(kBlockRows + kGlyphHeight - 1 - y) * _image.width + x) * 4];
        p[0] = p[1] = p[2] = 255;
        p[3] = coverage[static_cast<size_t>(y) * kGlyphWidth + x];
      }
    const float w = static_cast<float>(_image.width), h = static_cast<float>(_image.height);
    _faces.clear();
    for (size_t f = 0; f < fonts.size(); ++f) {
      stbtt_fontinfo info;
      stbtt_InitFont(&info, fonts[f].second.data(), stbtt_GetFontOffsetForIndex(fonts[f].second.data(), 0));
      // Converts the font's own units to pixels at the baked size.
      const float scale = stbtt_ScaleForPixelHeight(&info, size);
      int ascent = 0, descent = 0, gap = 0;
      stbtt_GetFontVMetrics(&info, &ascent, &descent, &gap);
      FontFace face;
      face.name = fonts[f].first;
      face.bakedSize = size;
      face.ascent = ascent * scale;
      face.descent = descent * scale;
      face.lineGap = gap * scale;
      for (size_t i = 0; i < packed[f].size(); ++i) {
        FontFace::Range range{kRanges[i].first, {}};
        for (const stbtt_packedchar& pcd : packed[f][i]) {
          Glyph g;
          // Packed offsets grow downwards from the baseline, so they are negated and swapped: yoff
          // -40 and yoff2 8 give a glyph from -8 to 40. The v coordinates are flipped the same
          // way, so y1 = 100 becomes 1180 / 1280.
          g.min = {pcd.xoff, -pcd.yoff2};
          g.max = {pcd.xoff2, -pcd.yoff};
          g.uvMin = {pcd.x0 / w, (kBlockRows + kGlyphHeight - pcd.y1) / h};
          g.uvMax = {pcd.x1 / w, (kBlockRows + kGlyphHeight - pcd.y0) / h};
          g.advance = pcd.xadvance;
          range.glyphs.push_back(g);
        }
        face._ranges.push_back(std::move(range));
      }
      _faces.push_back(std::move(face));
    }
    return true;
  }
  error = "the glyphs do not fit the atlas";
  return false;
}

}  // namespace engine
