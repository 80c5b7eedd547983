#pragma once
// Shadow and Outline: effects on the image or text label of the same object, drawn beneath it.
// An image's shadow is a soft copy of its shape (rounded when the image is), offset; its outline a
// larger copy around it. A label's shadow is an offset copy of its glyphs; its outline eight copies
// around them, so text stays readable over a busy 3-D scene.
#include <glm/vec2.hpp>

#include "engine/core/color.h"
#include "engine/core/component.h"

namespace engine {

class Shadow : public Behaviour {
 public:
  Color effectColor{0, 0, 0, 0.5f};
  glm::vec2 effectDistance{0, -6};  // canvas units, y up
  float softness = 0;               // images only: how far the shadow's edge blurs, canvas units
};

class Outline : public Behaviour {
 public:
  Color effectColor{0, 0, 0, 1};
  float effectWidth = 3;  // canvas units
};

}  // namespace engine
