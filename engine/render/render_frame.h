#pragma once
// RenderFrame: everything one frame draws, collected from the world by WorldRenderer and handed
// to a backend: per camera the instanced draw batches, then the UI's triangles. Reused from frame
// to frame, so once warmed up collecting allocates nothing.
#include <cstdint>
#include <vector>

#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "engine/core/color.h"
#include "engine/render/camera.h"
#include "engine/render/mesh_library.h"

namespace engine {

class Component;

enum class BlendMode : uint8_t { Opaque, Alpha, Additive };

using TextureId = uint16_t;

struct InstanceData {
  glm::mat4 model;
  glm::vec4 color;
  glm::vec4 uvTransform;  // xy offset, zw scale
  // 1 for the light and the ambient, 0 for the colour as it is: per instance, so lit and unlit
  // shapes of one mesh share a draw.
  float lit = 0;
};

// One instanced draw: every instance shares the mesh, texture and blending.
struct DrawBatch {
  MeshId mesh;
  TextureId texture;
  BlendMode blend;
  uint32_t firstInstance;
  uint32_t instanceCount;
};

struct CameraPass {
  const Camera* camera;
  glm::mat4 view;
  glm::mat4 projection;
  glm::vec3 position;
  CameraClearFlags clearFlags;
  Color background;
  uint32_t firstBatch, batchCount;  // opaque batches first, then the blended ones back to front
  uint32_t skyFirstVertex, skyVertexCount;  // the sky's triangles, among the UI vertices (untextured)
  static constexpr TextureId kScreen = 0xffff;
  TextureId target = kScreen;          // a render texture, or the screen
  int targetWidth = 0, targetHeight = 0;  // the pixels drawn to (the screen's when 0)
};

struct UiVertex {
  glm::vec2 position;  // pixels, origin bottom-left
  glm::vec2 uv;
  glm::vec4 color;
};

struct UiBatch {
  TextureId texture;
  uint32_t firstVertex, vertexCount;  // triangles
  BlendMode blend = BlendMode::Alpha;  // Additive for glowing particles
};

struct FrameLight {
  glm::vec3 direction;  // the way the light travels, normalised
  glm::vec3 color;      // times intensity
  glm::vec3 ambientSky, ambientGround;
  bool fog;
  float fogStart, fogEnd;
};

struct RenderFrame {
  int width = 0, height = 0;  // the surface, pixels
  FrameLight light{};
  std::vector<InstanceData> instances;
  std::vector<const Component*> instanceSources;  // parallel to instances: who asked for each
  std::vector<DrawBatch> batches;
  std::vector<CameraPass> cameras;  // in depth order
  std::vector<UiVertex> uiVertices;
  std::vector<UiBatch> uiBatches;

  void Clear() {
    instances.clear();
    instanceSources.clear();
    batches.clear();
    cameras.clear();
    uiVertices.clear();
    uiBatches.clear();
  }
};

}  // namespace engine
