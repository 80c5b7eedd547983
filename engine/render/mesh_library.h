#pragma once
// The procedural meshes that mesh renderers name: unit-sized, centred on the origin, with normals
// and texture coordinates. Built once, shared by every backend (the null one counts triangles).
#include <cstdint>
#include <string_view>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

namespace engine {

// "box" 1×1×1; "rounded_box" the same with rounded edges; "sphere" diameter 1; "cylinder"
// diameter 1, height 2; "cone" diameter 1, height 1, apex up; "quad" 1×1 in the xy plane, facing -z.
// The coarse ones are the round meshes with half the segments, the tiny cylinder one with a quarter
// (no name: the renderer picks them).
enum class MeshId : uint8_t {
  Box, RoundedBox, Sphere, Cylinder, Cone, Quad,
  CoarseSphere, CoarseCylinder, CoarseCone, TinyCylinder,
  Count
};

struct MeshVertex {
  glm::vec3 position;
  glm::vec3 normal;
  glm::vec2 uv;
};

struct MeshData {
  std::vector<MeshVertex> vertices;
  std::vector<uint16_t> indices;  // triangles, counter-clockwise seen from outside (right-handed)
  int triangleCount() const { return static_cast<int>(indices.size() / 3); }
};

class MeshLibrary {
 public:
  // MeshId::Count for a name that is no mesh.
  static MeshId Find(std::string_view name);
  static const char* Name(MeshId id);
  static const MeshData& Get(MeshId id);
  // A round mesh's next coarser stand-in (itself for the coarsest and for the others), and how far
  // a mesh's outline strays from the true curve: a fraction of the radius of its round section.
  static MeshId Coarser(MeshId id);
  static float OutlineError(MeshId id);
};

}  // namespace engine
