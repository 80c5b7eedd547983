#pragma once
// SpriteRenderer: a flat sprite in the world, tinted by its colour.
#include <string>

#include "engine/core/color.h"
#include "engine/render/renderer.h"

namespace engine {

class SpriteRenderer : public Renderer {
 public:
  std::string sprite;  // the sprite's name; the renderer resolves it
  Color color = Color::White();
};

}  // namespace engine
