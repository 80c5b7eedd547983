#pragma once
// FontAtlas: the UI font baked by stb_truetype into one RGBA texture (coverage in alpha), with a
// white block for plain images and the coin icon, so text and plain UI draw from one texture.
// The UI font is the "uiFont" setting, else DejaVuSans; it loads on first use.
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/render/texture_registry.h"

namespace engine {

struct Glyph {
  glm::vec2 min, max;      // quad relative to the pen on the baseline, baked pixels, y up
  glm::vec2 uvMin, uvMax;  // v up (GL convention)
  float advance = 0;
};

struct AtlasRegion {
  glm::vec2 uvMin{0}, uvMax{0};
};

class FontAtlas {
 public:
  static constexpr const char* kDefaultFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
  static FontAtlas& Ui();

  // Bakes the font; false with a reason (the atlas then has no glyphs but keeps its white block
  // and coin, so the UI still draws).
  bool Load(const std::filesystem::path& ttf, std::string& error);
  bool loaded() const { return _loaded; }

  float bakedSize() const { return _bakedSize; }
  // Baked pixels: ascent above the baseline, descent below it (negative), gap between lines.
  float ascent() const { return _ascent; }
  float descent() const { return _descent; }
  float lineGap() const { return _lineGap; }
  // Null for a code point the atlas lacks.
  const Glyph* Find(uint32_t codepoint) const;
  const AtlasRegion& white() const { return _white; }
  const AtlasRegion& coin() const { return _coin; }
  const TextureImage& image() const { return _image; }

 private:
  FontAtlas();
  void DrawBlocks();

  struct Range {
    uint32_t first;
    std::vector<Glyph> glyphs;
  };
  bool _loaded = false;
  float _bakedSize = 0, _ascent = 0, _descent = 0, _lineGap = 0;
  std::vector<Range> _ranges;
  AtlasRegion _white, _coin;
  TextureImage _image;
};

}  // namespace engine
