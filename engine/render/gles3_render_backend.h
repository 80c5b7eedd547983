#pragma once
// Gles3RenderBackend: draws a RenderFrame with OpenGL ES 3.0: one instanced draw per batch (the
// meshes are uploaded once), then the UI triangles. Needs a current context (see Window).
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/render_backend.h"

namespace engine {

class Gles3RenderBackend final : public RenderBackend {
 public:
  // surfaceSize reports the drawable size in pixels each frame. Null with a reason when the
  // shaders do not build.
  static std::unique_ptr<Gles3RenderBackend> Create(std::function<glm::ivec2()> surfaceSize, std::string& error);
  ~Gles3RenderBackend() override;

  glm::ivec2 surfaceSize() const override { return _surfaceSize(); }
  DrawCounts Draw(const RenderFrame& frame, const TextureRegistry& textures) override;
  bool ReadPixels(int& width, int& height, std::vector<uint8_t>& rgba) override;
  // Waits until the GPU (or the software rasteriser) has finished the frame: for measurements.
  void Finish();
  // The GL renderer string, for logs ("llvmpipe ...").
  std::string rendererName() const;

 private:
  Gles3RenderBackend() = default;
  bool Init(std::string& error);
  unsigned Texture(TextureId id, const TextureRegistry& textures);
  void DrawSky(const CameraPass& pass, const TextureRegistry& textures);
  // Binds the pass's render texture (made with its depth buffer on first use) or the screen.
  void BindTarget(const CameraPass& pass, const RenderFrame& frame, const TextureRegistry& textures);

  struct Program {
    unsigned id = 0;
    int viewProjection = -1, texture = -1, additive = -1, lightDirection = -1, lightColor = -1,
        ambientSky = -1, ambientGround = -1, cameraPosition = -1, fogColor = -1, fog = -1, screen = -1;
  };
  struct Mesh {
    unsigned vao = 0, vbo = 0, ibo = 0;
    int indexCount = 0;
  };
  std::function<glm::ivec2()> _surfaceSize;
  Program _world, _ui;
  std::vector<Mesh> _meshes;
  unsigned _instanceBuffer = 0, _uiVao = 0, _uiBuffer = 0;
  size_t _instanceCapacity = 0, _uiCapacity = 0;
  std::vector<unsigned> _textures;
  struct Target {
    unsigned framebuffer = 0, depth = 0;
  };
  std::vector<Target> _targets;  // by texture id; zero where the texture is not a render target
  int _lastWidth = 0, _lastHeight = 0;
  std::vector<uint8_t> _readBuffer;
};

}  // namespace engine
