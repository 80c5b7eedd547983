#pragma once
// Image: a UI sprite, optionally drawn only in part (filled images show fillAmount of the sprite,
// revealed by fillMethod from fillOrigin). A corner radius draws it as a rounded rectangle (a
// horizontal or vertical fill then shortens the rectangle, keeping its rounded ends); a Sliced
// image with a corner radius stretches its painted sprite in nine parts, the radius its corners.
#include <string>

#include <glm/vec4.hpp>

#include "engine/ui/graphic.h"

namespace engine {

enum class ImageType { Simple, Sliced, Filled };
enum class FillMethod { Horizontal, Vertical, Radial90, Radial180, Radial360 };

class Image : public Graphic {
 public:
  std::string sprite;  // the sprite's name; the renderer resolves it
  ImageType type = ImageType::Simple;
  FillMethod fillMethod = FillMethod::Horizontal;
  int fillOrigin = 0;
  bool fillClockwise = true;
  float fillAmount = 1;  // 0..1
  // The part of a texture sprite shown (x, y from the bottom left, width, height; 0..1).
  glm::vec4 uvRect{0, 0, 1, 1};
  float cornerRadius = 0;  // in the canvas's units; clamped to half the shorter side

  void SetFillAmount(float value);
};

}  // namespace engine
