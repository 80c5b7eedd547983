#pragma once
// RenderBackend: turns a collected RenderFrame into pixels (GLES3) or into counts (null).
#include <cstdint>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/render/render_frame.h"

namespace engine {

class TextureRegistry;

struct DrawCounts {
  int drawCalls = 0;
  int triangles = 0;
  int instances = 0;
};

class RenderBackend {
 public:
  virtual ~RenderBackend() = default;
  // The size of the surface drawn to, in pixels.
  virtual glm::ivec2 surfaceSize() const = 0;
  virtual DrawCounts Draw(const RenderFrame& frame, const TextureRegistry& textures) = 0;
  // The last drawn frame as RGBA rows, top row first; false when the backend has no pixels.
  virtual bool ReadPixels(int& width, int& height, std::vector<uint8_t>& rgba) {
    (void)width, (void)height, (void)rgba;
    return false;
  }
};

// The draw calls and triangles a frame costs, as the GLES3 backend would issue them.
DrawCounts CountDraws(const RenderFrame& frame);

}  // namespace engine
