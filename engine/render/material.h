#pragma once
// Material: how a mesh is drawn: a shader name, a main colour and named vector properties that
// shaders read (for example "_ScrollSpeed"). Shared between renderers through shared_ptr.
#include <string>
#include <string_view>
#include <utility>
#include <vector>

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
