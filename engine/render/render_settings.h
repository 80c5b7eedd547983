#pragma once
// RenderSettings: the world's lighting environment: hemisphere ambient, the light used when the
// scene has no Light, and distance fog (towards each camera's background colour).
#include <glm/vec3.hpp>

#include "engine/core/color.h"

namespace engine {

struct RenderSettings {
  // Ambient from above and below, blended by the surface normal: flat colours keep their shape.
  static inline Color ambientSky{0.55f, 0.58f, 0.65f, 1};
  static inline Color ambientGround{0.30f, 0.28f, 0.30f, 1};
  // Direction the default light shines towards (down, forward and slightly from the left).
  static inline glm::vec3 defaultLightDirection{0.35f, -0.8f, 0.5f};
  static inline Color defaultLightColor{1, 0.97f, 0.92f, 1};
  static inline float defaultLightIntensity = 0.75f;
  static inline bool fog = true;
  static inline float fogStartDistance = 30;
  static inline float fogEndDistance = 90;
  // The colour a frame shows where no camera draws.
  static inline Color emptyColor{0, 0, 0, 1};
};

}  // namespace engine
