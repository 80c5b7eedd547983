#pragma once
// Renderer: the base of components that draw something in the world (sprites, meshes, particles).
#include "engine/core/component.h"

namespace engine {

class Renderer : public Behaviour {
 public:
  int sortingOrder = 0;
};

}  // namespace engine
