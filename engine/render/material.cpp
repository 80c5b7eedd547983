/*
 * Looks up and stores a material's vector properties by linear search over name and value pairs;
 * SetVector overwrites a match in place, so a name occurs at most once.
 */
#include "engine/render/material.h"

#include <algorithm>

namespace engine {

bool Material::HasVector(std::string_view property) const {
  return std::any_of(_vectors.begin(), _vectors.end(), [&](const auto& p) { return p.first == property; });
}

glm::vec4 Material::GetVector(std::string_view property) const {
  for (const auto& [name, value] : _vectors)
    if (name == property) return value;
  return glm::vec4(0);
}

void Material::SetVector(std::string_view property, const glm::vec4& value) {
  for (auto& [name, stored] : _vectors)
    if (name == property) {
      stored = value;
      return;
    }
  _vectors.emplace_back(std::string(property), value);
}

}  // namespace engine
