/*
 * Builds what a renderer test needs: objects with a camera or a coloured mesh, and a world's
 * renderer set to draw into a null backend. Once a frame exists, DrawnBy follows it from camera
 * pass to batches to instances and counts those that came from one component. Tests can thus check
 * what was drawn without a window.
 */
#pragma once
// Small scene builders for the renderer tests: cameras, coloured shapes, a headless renderer.
#include <memory>
#include <string>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/present/world_renderer.h"
#include "engine/render/camera.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/null_render_backend.h"

namespace tt::test {

inline engine::Camera* AddCamera(const char* name, glm::vec3 position, float depth = 0) {
  auto* go = engine::GameObject::Create(name);
  go->transform()->localPosition = position;
  auto* cam = go->AddComponent<engine::Camera>();
  cam->depth = depth;
  return cam;
}

inline engine::MeshRenderer* AddShape(const char* name, const char* mesh, glm::vec3 position,
                                      engine::Color color = engine::Color::White(), int layer = 0) {
  auto* go = engine::GameObject::Create(name);
  go->layer = layer;
  go->transform()->localPosition = position;
  auto* r = go->AddComponent<engine::MeshRenderer>();
  r->mesh = mesh;
  // Each shape gets a material of its own, so changing the colour of one leaves the others as they
  // were.
  auto material = std::make_shared<engine::Material>(name);
  material->color = color;
  r->SetSharedMaterial(material);
  return r;
}

inline engine::WorldRenderer& HeadlessRenderer(engine::World& world, glm::ivec2 size = {540, 1080}) {
  auto& r = world.Service<engine::WorldRenderer>();
  r.SetBackend(std::make_unique<engine::NullRenderBackend>(size));
  return r;
}

// How many instances of a pass came from the given component.
inline int DrawnBy(const engine::RenderFrame& frame, size_t pass, const engine::Component* c) {
  const auto& p = frame.cameras.at(pass);
  int n = 0;
  // Batches form a half-open range: firstBatch 2 with batchCount 3 visits 2, 3 and 4.
  for (uint32_t b = p.firstBatch; b < p.firstBatch + p.batchCount; ++b) {
    const auto& batch = frame.batches[b];
    // Instance numbers run across the whole frame, not from zero in each batch, so they index
    // instanceSources directly.
    for (uint32_t i = batch.firstInstance; i < batch.firstInstance + batch.instanceCount; ++i)
      n += frame.instanceSources[i] == c;
  }
  return n;
}

}  // namespace tt::test
