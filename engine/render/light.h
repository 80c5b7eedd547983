#pragma once
// Light: the scene's directional light, shining along its transform's forward axis. The first
// active one is used; without one the renderer uses RenderSettings' default light.
#include "engine/core/color.h"
#include "engine/core/component.h"

namespace engine {

class Light : public Behaviour {
 public:
  Color color = Color::White();
  float intensity = 1;
};

}  // namespace engine
