#pragma once
// TextLabel: a line or block of UI text in the UI font; the renderer lays it out and draws it.
#include <string>

#include "engine/ui/graphic.h"

namespace engine {

enum class TextAlignment { TopLeft, Top, TopRight, Left, Center, Right, BottomLeft, Bottom, BottomRight };

class TextLabel : public Graphic {
 public:
  std::string text;
  float fontSize = 36;
  TextAlignment alignment = TextAlignment::Center;
  // Breaks lines at spaces to fit the label's width (a longer word keeps a line of its own).
  bool wordWrap = false;
  std::string font;  // the UI atlas's face by name; "" is its default face

  // The laid-out text's width (widest line) and height, in the label's units (markup applied),
  // without wrapping.
  float preferredWidth() const;
  float preferredHeight() const;
};

}  // namespace engine
