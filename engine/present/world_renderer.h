#pragma once
// WorldRenderer: the world's render step. Each frame it simulates particles, gathers cameras,
// the light, mesh renderers, sprites, particle systems and canvases, sorts and batches them into a
// RenderFrame and hands it to the backend (GLES3 for the window, null for headless runs).
//
// What a scene provides: one or more Cameras (depth order, clear flags, culling mask against
// GameObject::layer), optionally a Light (else RenderSettings' default light), and renderers.
// Without a backend it does nothing.
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/world.h"
#include "engine/render/render_backend.h"
#include "engine/render/render_frame.h"
#include "engine/render/texture_registry.h"
#include "engine/ui/canvas_renderer.h"

namespace engine {

class Camera;
class Canvas;
class Light;
class MeshRenderer;
class ParticleSystem;
class SpriteRenderer;

class WorldRenderer final : public WorldService {
 public:
  explicit WorldRenderer(World& world);

  void SetBackend(std::unique_ptr<RenderBackend> backend) { _backend = std::move(backend); }
  RenderBackend* backend() const { return _backend.get(); }
  // Hands the backend back (frames are then not drawn), e.g. to draw only the frames one keeps.
  std::unique_ptr<RenderBackend> ReleaseBackend() { return std::move(_backend); }
  // Gathers and draws one frame; the Render stage of every tick calls it.
  void Render();

  const RenderFrame& frame() const { return _frame; }
  const DrawCounts& lastCounts() const { return _counts; }
  TextureRegistry& textures() { return _textures; }
  // Draws, once and out of sight, every combination of program, blending, culling and texture
  // that a frame can use, so a driver that builds its shader variants on first use (the software
  // rasteriser does, for 100 ms and more) builds them now, while loading, rather than mid-run.
  void WarmUp();
  // Saves the last drawn frame as a PNG; false with a reason (the null backend has no pixels).
  bool SaveScreenshot(const std::filesystem::path& path, std::string& error);

 private:
  struct DrawItem {
    uint64_t key;
    int sortingOrder;
    float distance;
    uint32_t first, count;  // in the staged instances
  };
  void Gather(const GameObject* go);
  void GatherCanvasParticles(const GameObject* go);
  void AddSky(const Camera& camera, CameraPass& pass);
  void CollectCamera(const Camera& camera, float aspect);
  void Stage(uint64_t key, int sortingOrder, float distance, const InstanceData& data, const Component* source);

  World& _world;
  std::unique_ptr<RenderBackend> _backend;
  RenderFrame _frame;
  DrawCounts _counts;
  TextureRegistry _textures;
  CanvasRenderer _canvas;

  std::vector<const Camera*> _cameras;
  std::vector<const MeshRenderer*> _meshes;
  std::vector<const SpriteRenderer*> _sprites;
  std::vector<ParticleSystem*> _particles;
  std::vector<ParticleSystem*> _canvasParticles;  // drawn by the canvas pass
  std::vector<const Canvas*> _canvases;
  const Light* _light = nullptr;
  std::vector<DrawItem> _opaque, _blended;
  std::vector<InstanceData> _staged;
  std::vector<const Component*> _stagedSources;
};

}  // namespace engine
