#pragma once
// FontAtlas: the UI's one texture. stb_truetype bakes the UI's font faces into it (coverage in
// alpha) beside a white block and named sprites painted in code (the coin, rounded-corner discs
// for panels, and any icons the game registers), so text, panels and icons draw from one texture
// and a whole screen batches into few draw calls.
// Faces and icons come from the recipe set before first use; without one the face is the "uiFont"
// setting, else DejaVuSans. The atlas loads on first use.
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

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

// One baked typeface: its metrics in baked pixels and its glyphs.
class FontFace {
 public:
  std::string name;
  float bakedSize = 0;
  float ascent = 0, descent = 0, lineGap = 0;  // above the baseline, below it (negative), between lines
  // Null for a code point the face lacks.
  const Glyph* Find(uint32_t codepoint) const;

 private:
  friend class FontAtlas;
  struct Range {
    uint32_t first;
    std::vector<Glyph> glyphs;
  };
  std::vector<Range> _ranges;
};

// Paints one icon: p runs over [-1, 1]² (y up); returns straight (not premultiplied) RGBA.
using IconPainter = glm::vec4 (*)(glm::vec2 p);

struct FontAtlasRecipe {
  struct Face {
    std::string name;
    std::vector<std::filesystem::path> files;  // the first that loads wins; DejaVuSans after them
  };
  std::vector<Face> faces;  // the first is the default face
  std::vector<std::pair<std::string, IconPainter>> icons;
};

class FontAtlas {
 public:
  static constexpr const char* kDefaultFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
  // Region names of the built-in shapes: an anti-aliased disc and a soft (blurred) one, both
  // sliced into nine parts for rounded rectangles and their shadows.
  static constexpr const char* kRound = "ui_round";
  static constexpr const char* kSoft = "ui_soft";

  static FontAtlas& Ui();
  // Takes effect when Ui() first builds the atlas; false (and no change) once it has.
  static bool SetRecipe(FontAtlasRecipe recipe);

  // Bakes a single face from one file; false with a reason (the atlas then has no glyphs but keeps
  // its white block and sprites, so the UI still draws).
  bool Load(const std::filesystem::path& ttf, std::string& error);
  bool loaded() const { return !_faces.empty(); }

  // The face with this name; the default face for "" or an unknown name.
  const FontFace& Face(std::string_view name = {}) const;
  // The default face's metrics and glyphs.
  float bakedSize() const { return Face().bakedSize; }
  float ascent() const { return Face().ascent; }
  float descent() const { return Face().descent; }
  float lineGap() const { return Face().lineGap; }
  const Glyph* Find(uint32_t codepoint) const { return Face().Find(codepoint); }

  const AtlasRegion& white() const { return _white; }
  const AtlasRegion& coin() const { return _coin; }
  // A painted sprite ("coin", kRound, kSoft, registered icons); null for other names.
  const AtlasRegion* Region(std::string_view name) const;
  const TextureImage& image() const { return _image; }

 private:
  FontAtlas();
  bool Bake(const std::vector<std::pair<std::string, std::vector<unsigned char>>>& fonts, std::string& error);
  void DrawBlocks();
  void Paint(int slot, IconPainter painter, const std::string& name);

  std::vector<FontFace> _faces;
  FontFace _none;
  AtlasRegion _white, _coin;
  std::vector<std::pair<std::string, AtlasRegion>> _regions;
  TextureImage _image;
};

}  // namespace engine
