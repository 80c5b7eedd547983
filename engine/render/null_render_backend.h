#pragma once
// NullRenderBackend: draws nothing and counts what would be drawn; headless runs and tests.
#include "engine/render/render_backend.h"

namespace engine {

class NullRenderBackend final : public RenderBackend {
 public:
  explicit NullRenderBackend(glm::ivec2 size = {540, 1080}) : _size(size) {}
  void SetSurfaceSize(glm::ivec2 size) { _size = size; }
  glm::ivec2 surfaceSize() const override { return _size; }
  DrawCounts Draw(const RenderFrame& frame, const TextureRegistry&) override { return CountDraws(frame); }

 private:
  glm::ivec2 _size;
};

}  // namespace engine
