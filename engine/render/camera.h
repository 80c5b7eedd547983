#pragma once
// Camera: renders the objects whose layer is in its culling mask, from its transform (looking
// down its forward axis), after the cameras of lower depth; clears first as its flags say.
#include <string>

#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/core/color.h"
#include "engine/core/component.h"

namespace engine {

enum class CameraClearFlags { SolidColor, Depth, Nothing };

class Camera : public Behaviour {
 public:
  bool orthographic = false;
  float fieldOfView = 60;       // vertical, degrees (perspective)
  float orthographicSize = 5;   // half the view height in world units (orthographic)
  float nearClipPlane = 0.3f;
  float farClipPlane = 1000;
  float depth = 0;              // lower depths render first
  CameraClearFlags clearFlags = CameraClearFlags::SolidColor;
  Color backgroundColor{0.19f, 0.30f, 0.47f, 1};  // also the colour distance fog fades into
  // A sky over the solid background: this colour at the top of the view, blending down to the
  // background colour at skyHorizon (a fraction of the view's height from its bottom). Alpha 0:
  // no sky, the plain background.
  Color skyColor{0, 0, 0, 0};
  float skyHorizon = 0.5f;
  unsigned cullingMask = ~0u;   // bit n: objects on layer n
  // Draws into the render texture of this name (a UI Image whose sprite is the name shows it),
  // sized targetSize pixels, instead of onto the screen. Empty: the screen.
  std::string targetTexture;
  glm::ivec2 targetSize{256, 256};

  bool Sees(int layer) const { return layer >= 0 && layer < 32 && (cullingMask >> layer) & 1u; }
  glm::mat4 projectionMatrix(float aspect) const;
  glm::mat4 worldToCameraMatrix() const;
  // (0, 0) bottom-left to (1, 1) top-right, z the distance in front of the camera.
  glm::vec3 WorldToViewportPoint(const glm::vec3& world, float aspect) const;
};

}  // namespace engine
