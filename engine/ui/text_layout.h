#pragma once
// TextLayout: places the glyphs of a label's text (lines split at '\n' and, when wrapping, at
// spaces; the <size=N>…</size> and <sprite=0> markup, the coin icon) in label units with y up,
// and measures it.
#include <string_view>

#include <glm/vec2.hpp>

#include "engine/ui/text_label.h"

namespace engine {

struct PlacedGlyph {
  glm::vec2 min, max;  // label units, relative to the rect's origin
  glm::vec2 uvMin, uvMax;
  bool sprite;  // the coin icon: drawn untinted
};

// Receives placed glyphs (an interface rather than std::function: placing runs every frame and
// must not allocate).
class GlyphSink {
 public:
  virtual void Emit(const PlacedGlyph& glyph) = 0;

 protected:
  ~GlyphSink() = default;
};

class TextLayout {
 public:
  // The widest line's width and the height of all lines, in the units of fontSize. A positive
  // wrapWidth breaks lines at spaces to stay within it.
  // face names the atlas's font face ("" is the default one).
  static glm::vec2 Measure(std::string_view text, float fontSize, float wrapWidth = 0, std::string_view face = {});
  // Calls emit for each glyph, aligned inside the rectangle [rectMin, rectMax]; with wordWrap the
  // lines break at spaces to fit the rectangle's width.
  static void Place(std::string_view text, float fontSize, TextAlignment alignment, glm::vec2 rectMin,
                    glm::vec2 rectMax, GlyphSink& sink, bool wordWrap = false, std::string_view face = {});
  static float LineHeight(float fontSize, std::string_view face = {});
};

}  // namespace engine
