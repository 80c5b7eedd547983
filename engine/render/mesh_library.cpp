#include "engine/render/mesh_library.h"

#include <array>
#include <cmath>
#include <numbers>

#include <glm/geometric.hpp>

namespace engine {

namespace {

constexpr float kPi = std::numbers::pi_v<float>;
constexpr std::array<const char*, static_cast<size_t>(MeshId::Count)> kNames = {
    "box", "rounded_box", "sphere", "cylinder", "cone", "quad", "", "", "", ""};
// Segments around the round meshes; the coarse ones have half as many, the tiny one a quarter.
constexpr int kSegments = 24, kRings = 16;

int SegmentsOf(MeshId id) {
  switch (id) {
    case MeshId::Sphere:
    case MeshId::Cylinder:
    case MeshId::Cone: return kSegments;
    case MeshId::CoarseSphere:
    case MeshId::CoarseCylinder:
    case MeshId::CoarseCone: return kSegments / 2;
    case MeshId::TinyCylinder: return kSegments / 4;
    default: return 0;
  }
}

struct Builder {
  MeshData mesh;
  uint16_t Add(glm::vec3 p, glm::vec3 n, glm::vec2 uv) {
    mesh.vertices.push_back({p, n, uv});
    return static_cast<uint16_t>(mesh.vertices.size() - 1);
  }
  // Orients each triangle to face along its vertices' normals, so no builder has to get the
  // winding right by hand.
  void Tri(uint16_t a, uint16_t b, uint16_t c) {
    const auto& va = mesh.vertices[a];
    const auto& vb = mesh.vertices[b];
    const auto& vc = mesh.vertices[c];
    const glm::vec3 face = glm::cross(vb.position - va.position, vc.position - va.position);
    if (glm::dot(face, va.normal + vb.normal + vc.normal) < 0) std::swap(b, c);
    mesh.indices.insert(mesh.indices.end(), {a, b, c});
  }
  void Quad(uint16_t a, uint16_t b, uint16_t c, uint16_t d) {
    Tri(a, b, c);
    Tri(a, c, d);
  }
};

// A cube face grid, each vertex pushed onto a box of half size 0.5 with edges of radius r (r = 0:
// a plain box). Coordinates along each axis bunch up in the rounded zone.
MeshData RoundedCube(float r, int arcSteps) {
  std::vector<float> coords;
  if (r <= 0) {
    coords = {-0.5f, 0.5f};
  } else {
    for (int i = 0; i <= arcSteps; ++i) {
      const float a = kPi / 2 * (1 - static_cast<float>(i) / arcSteps);
      coords.push_back(-0.5f + r - r * std::sin(a));
    }
    for (int i = arcSteps; i >= 0; --i) {
      const float a = kPi / 2 * (1 - static_cast<float>(i) / arcSteps);
      coords.push_back(0.5f - r + r * std::sin(a));
    }
  }
  const int n = static_cast<int>(coords.size());
  Builder b;
  for (int axis = 0; axis < 3; ++axis)
    for (float side : {-1.0f, 1.0f}) {
      // Texture axes per face: x faces map (z, y), y faces (x, z), z faces (x, y), so a long
      // box's top face runs v along its length.
      const int u = axis == 0 ? 2 : 0, v = axis == 1 ? 2 : 1;
      const uint16_t base = static_cast<uint16_t>(b.mesh.vertices.size());
      for (int j = 0; j < n; ++j)
        for (int i = 0; i < n; ++i) {
          glm::vec3 p(0);
          p[axis] = 0.5f * side;
          p[u] = coords[i];
          p[v] = coords[j];
          glm::vec3 normal(0);
          normal[axis] = side;
          if (r > 0) {
            const glm::vec3 inner = glm::clamp(p, glm::vec3(-0.5f + r), glm::vec3(0.5f - r));
            const glm::vec3 d = p - inner;
            if (glm::length(d) > 1e-6f) normal = glm::normalize(d);
            p = inner + normal * r;
          }
          b.Add(p, normal, {coords[i] + 0.5f, coords[j] + 0.5f});
        }
      for (int j = 0; j + 1 < n; ++j)
        for (int i = 0; i + 1 < n; ++i) {
          const auto at = [&](int x, int y) { return static_cast<uint16_t>(base + y * n + x); };
          b.Quad(at(i, j), at(i + 1, j), at(i + 1, j + 1), at(i, j + 1));
        }
    }
  return b.mesh;
}

MeshData Sphere(int segments, int rings) {
  Builder b;
  for (int y = 0; y <= rings; ++y)
    for (int x = 0; x <= segments; ++x) {
      const float u = static_cast<float>(x) / segments, v = static_cast<float>(y) / rings;
      const float theta = u * 2 * kPi, phi = v * kPi;
      const glm::vec3 n(std::sin(phi) * std::cos(theta), -std::cos(phi), std::sin(phi) * std::sin(theta));
      b.Add(n * 0.5f, n, {u, v});
    }
  for (int y = 0; y < rings; ++y)
    for (int x = 0; x < segments; ++x) {
      const auto at = [&](int i, int j) { return static_cast<uint16_t>(j * (segments + 1) + i); };
      if (y > 0) b.Tri(at(x, y), at(x + 1, y), at(x + 1, y + 1));
      if (y + 1 < rings) b.Tri(at(x, y), at(x + 1, y + 1), at(x, y + 1));
    }
  return b.mesh;
}

// A cylinder (top radius = bottom radius) or a cone (top radius 0), with flat caps.
MeshData Lathe(float bottomY, float topY, float topRadius, int segments) {
  Builder b;
  const float r = 0.5f, h = topY - bottomY;
  const float slope = (r - topRadius) / h;  // outward tilt of the side normal
  for (int i = 0; i <= segments; ++i) {
    const float u = static_cast<float>(i) / segments, a = u * 2 * kPi;
    const glm::vec3 dir(std::cos(a), 0, std::sin(a));
    const glm::vec3 n = glm::normalize(glm::vec3(dir.x, slope, dir.z));
    b.Add({dir.x * r, bottomY, dir.z * r}, n, {u, 0});
    b.Add({dir.x * topRadius, topY, dir.z * topRadius}, n, {u, 1});
  }
  for (int i = 0; i < segments; ++i) {
    const auto k = static_cast<uint16_t>(i * 2);
    if (topRadius > 0)
      b.Quad(k, static_cast<uint16_t>(k + 2), static_cast<uint16_t>(k + 3), static_cast<uint16_t>(k + 1));
    else
      b.Tri(k, static_cast<uint16_t>(k + 2), static_cast<uint16_t>(k + 1));
  }
  const auto cap = [&](float y, float radius, float ny) {
    const uint16_t centre = b.Add({0, y, 0}, {0, ny, 0}, {0.5f, 0.5f});
    for (int i = 0; i <= segments; ++i) {
      const float a = static_cast<float>(i) / segments * 2 * kPi;
      b.Add({std::cos(a) * radius, y, std::sin(a) * radius}, {0, ny, 0},
            {0.5f + std::cos(a) * 0.5f, 0.5f + std::sin(a) * 0.5f});
    }
    for (int i = 0; i < segments; ++i)
      b.Tri(centre, static_cast<uint16_t>(centre + 1 + i), static_cast<uint16_t>(centre + 2 + i));
  };
  cap(bottomY, r, -1);
  if (topRadius > 0) cap(topY, topRadius, 1);
  return b.mesh;
}

MeshData Quad() {
  Builder b;
  const glm::vec3 n(0, 0, -1);
  b.Quad(b.Add({-0.5f, -0.5f, 0}, n, {0, 0}), b.Add({0.5f, -0.5f, 0}, n, {1, 0}), b.Add({0.5f, 0.5f, 0}, n, {1, 1}),
         b.Add({-0.5f, 0.5f, 0}, n, {0, 1}));
  return b.mesh;
}

}  // namespace

MeshId MeshLibrary::Find(std::string_view name) {
  if (name.empty()) return MeshId::Count;
  for (size_t i = 0; i < kNames.size(); ++i)
    if (name == kNames[i]) return static_cast<MeshId>(i);
  return MeshId::Count;
}

const char* MeshLibrary::Name(MeshId id) { return id < MeshId::Count ? kNames[static_cast<size_t>(id)] : "?"; }

const MeshData& MeshLibrary::Get(MeshId id) {
  static const std::array<MeshData, static_cast<size_t>(MeshId::Count)> meshes = {
      RoundedCube(0, 0),
      RoundedCube(0.12f, 1),
      Sphere(kSegments, kRings),
      Lathe(-1, 1, 0.5f, kSegments),
      Lathe(-0.5f, 0.5f, 0, kSegments),
      Quad(),
      Sphere(kSegments / 2, kRings / 2),
      Lathe(-1, 1, 0.5f, kSegments / 2),
      Lathe(-0.5f, 0.5f, 0, kSegments / 2),
      Lathe(-1, 1, 0.5f, kSegments / 4)};
  return meshes[static_cast<size_t>(id < MeshId::Count ? id : MeshId::Box)];
}

MeshId MeshLibrary::Coarser(MeshId id) {
  switch (id) {
    case MeshId::Sphere: return MeshId::CoarseSphere;
    case MeshId::Cylinder: return MeshId::CoarseCylinder;
    case MeshId::Cone: return MeshId::CoarseCone;
    // Only posts and trunks come in numbers at that size: a tiny sphere or cone would cost a
    // draw call more than it saves.
    case MeshId::CoarseCylinder: return MeshId::TinyCylinder;
    default: return id;
  }
}

float MeshLibrary::OutlineError(MeshId id) {
  const int segments = SegmentsOf(id);
  if (segments == 0) return 0;
  // A chord against the true circle, furthest from it half way between two segments (the rings
  // of a sphere are closer together than its segments).
  return 1 - std::cos(kPi / static_cast<float>(segments));
}

}  // namespace engine
