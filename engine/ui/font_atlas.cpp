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

constexpr int kAtlasSize = 1024;   // glyph area, square
constexpr int kBlockRows = 128;    // below it: the white block and the coin icon
constexpr int kCoinSize = 120;

// Latin (with Latin-1 and Extended-A), Cyrillic and the common typographic punctuation.
constexpr std::pair<uint32_t, int> kRanges[] = {{32, 95}, {160, 224}, {1024, 96}, {8211, 20}, {8364, 1}};

}  // namespace

FontAtlas& FontAtlas::Ui() {
  static FontAtlas atlas = [] {
    FontAtlas a;
    std::string error;
    const std::string path = Settings::String("uiFont").value_or(kDefaultFont);
    if (!a.Load(path, error)) Log::Error("UI font: " + error);
    return a;
  }();
  return atlas;
}

FontAtlas::FontAtlas() {
  _image.width = kAtlasSize;
  _image.height = kAtlasSize + kBlockRows;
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
  _white = {{2.0f / w, 2.0f / h}, {6.0f / w, 6.0f / h}};

  // The coin: a gold disc with a darker rim and a lighter inner face, anti-aliased.
  const int ox = 16, oy = 4;
  const float c = kCoinSize / 2.0f;
  for (int y = 0; y < kCoinSize; ++y)
    for (int x = 0; x < kCoinSize; ++x) {
      const float dx = x + 0.5f - c, dy = y + 0.5f - c;
      const float d = std::sqrt(dx * dx + dy * dy) / c;
      const float alpha = std::clamp((1.0f - d) * c, 0.0f, 1.0f);
      const float inner = std::clamp((0.72f - d) * c, 0.0f, 1.0f);
      const float shine = 0.15f * std::clamp(1.0f - std::hypot(dx + c * 0.3f, dy - c * 0.3f) / c, 0.0f, 1.0f);
      const float r = 0.85f + 0.15f * inner + shine, g = 0.55f + 0.22f * inner + shine, b = 0.05f + 0.1f * inner;
      set(ox + x, oy + y, r, g, b, alpha);
    }
  _coin = {{ox / w, oy / h}, {(ox + kCoinSize) / w, (oy + kCoinSize) / h}};
}

bool FontAtlas::Load(const std::filesystem::path& ttf, std::string& error) {
  std::ifstream in(ttf, std::ios::binary);
  if (!in) {
    error = "cannot read " + ttf.string();
    return false;
  }
  const std::vector<unsigned char> data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  stbtt_fontinfo info;
  if (data.empty() || !stbtt_InitFont(&info, data.data(), stbtt_GetFontOffsetForIndex(data.data(), 0))) {
    error = ttf.string() + " is not a TrueType font";
    return false;
  }
  // The largest size whose glyphs all fit: sharp text on large windows.
  std::vector<unsigned char> coverage(static_cast<size_t>(kAtlasSize) * kAtlasSize);
  for (float size : {64.0f, 56.0f, 48.0f, 40.0f, 32.0f}) {
    std::fill(coverage.begin(), coverage.end(), 0);
    std::vector<std::vector<stbtt_packedchar>> packed;
    std::vector<stbtt_pack_range> ranges;
    for (const auto& [first, count] : kRanges) packed.emplace_back(static_cast<size_t>(count));
    for (size_t i = 0; i < packed.size(); ++i) {
      stbtt_pack_range r{};
      r.font_size = size;
      r.first_unicode_codepoint_in_range = static_cast<int>(kRanges[i].first);
      r.num_chars = kRanges[i].second;
      r.chardata_for_range = packed[i].data();
      ranges.push_back(r);
    }
    stbtt_pack_context pc;
    if (!stbtt_PackBegin(&pc, coverage.data(), kAtlasSize, kAtlasSize, 0, 1, nullptr)) continue;
    const int ok = stbtt_PackFontRanges(&pc, data.data(), 0, ranges.data(), static_cast<int>(ranges.size()));
    stbtt_PackEnd(&pc);
    if (!ok) continue;

    const float scale = stbtt_ScaleForPixelHeight(&info, size);
    int ascent = 0, descent = 0, gap = 0;
    stbtt_GetFontVMetrics(&info, &ascent, &descent, &gap);
    _ascent = ascent * scale;
    _descent = descent * scale;
    _lineGap = gap * scale;
    _bakedSize = size;
    // Glyph rows go above the block rows, flipped so v grows upwards.
    for (int y = 0; y < kAtlasSize; ++y)
      for (int x = 0; x < kAtlasSize; ++x) {
        uint8_t* p = &_image.rgba[(static_cast<size_t>(kBlockRows + kAtlasSize - 1 - y) * _image.width + x) * 4];
        p[0] = p[1] = p[2] = 255;
        p[3] = coverage[static_cast<size_t>(y) * kAtlasSize + x];
      }
    const float w = static_cast<float>(_image.width), h = static_cast<float>(_image.height);
    _ranges.clear();
    for (size_t i = 0; i < packed.size(); ++i) {
      Range range{kRanges[i].first, {}};
      for (const stbtt_packedchar& pcd : packed[i]) {
        Glyph g;
        g.min = {pcd.xoff, -pcd.yoff2};
        g.max = {pcd.xoff2, -pcd.yoff};
        g.uvMin = {pcd.x0 / w, (kBlockRows + kAtlasSize - pcd.y1) / h};
        g.uvMax = {pcd.x1 / w, (kBlockRows + kAtlasSize - pcd.y0) / h};
        g.advance = pcd.xadvance;
        range.glyphs.push_back(g);
      }
      _ranges.push_back(std::move(range));
    }
    _loaded = true;
    return true;
  }
  error = "the glyphs of " + ttf.string() + " do not fit the atlas";
  return false;
}

const Glyph* FontAtlas::Find(uint32_t codepoint) const {
  for (const Range& r : _ranges)
    if (codepoint >= r.first && codepoint - r.first < r.glyphs.size()) return &r.glyphs[codepoint - r.first];
  return nullptr;
}

}  // namespace engine
