#pragma once
// Material: how a mesh is drawn: a shader name, a main colour and named vector properties that
// shaders read (for example "_ScrollSpeed"). Shared between renderers through shared_ptr.
// The renderer reads: "_ScrollSpeed" (xy: texture scroll in repeats per second; a material that
// scrolls without a texture gets the road stripes), "_Tiling" (xy repeats across the mesh). A
// shader name containing "Unlit" skips lighting, "Additive" adds its colour, "Transparent" (or a
// colour alpha under 1) blends.
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "engine/core/color.h"

namespace engine {

class Material {
 public:
  Material() = default;
  explicit Material(std::string name) : name(std::move(name)) {}

  std::string name;
  std::string shader;
  Color color = Color::White();
  std::string texture;  // a TextureRegistry name; "" is plain white

  // The accumulated "_ScrollSpeed" offset; advanced once per rendered frame by the renderer.
  // Mutable: drawing state, not part of what the material looks like.
  mutable glm::vec2 scrollOffset{0};
  mutable int scrolledFrame = -1;

  bool HasVector(std::string_view property) const;
  // (0, 0, 0, 0) for a property never set.
  glm::vec4 GetVector(std::string_view property) const;
  // Setting an existing property allocates nothing.
  void SetVector(std::string_view property, const glm::vec4& value);
  const std::vector<std::pair<std::string, glm::vec4>>& vectors() const { return _vectors; }

 private:
  // Few properties per material: a flat list looks up without hashing or allocating.
  std::vector<std::pair<std::string, glm::vec4>> _vectors;
};

}  // namespace engine
