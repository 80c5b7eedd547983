#include "engine/render/camera.h"

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/transform.h"

namespace engine {

glm::mat4 Camera::projectionMatrix(float aspect) const {
  if (orthographic) {
    const float h = orthographicSize, w = h * aspect;
    return glm::ortho(-w, w, -h, h, nearClipPlane, farClipPlane);
  }
  return glm::perspective(glm::radians(fieldOfView), aspect, nearClipPlane, farClipPlane);
}

glm::mat4 Camera::worldToCameraMatrix() const {
  // The camera looks down its +z (forward), with +y up: a right-handed view looks down -z, so
  // mirror z after inverting the transform without its scale.
  const Transform* t = transform();
  glm::mat4 camToWorld = glm::translate(glm::mat4(1), t->position()) * glm::mat4_cast(t->rotation());
  glm::mat4 view = glm::inverse(camToWorld);
  view = glm::scale(glm::mat4(1), glm::vec3(1, 1, -1)) * view;
  return view;
}

glm::vec3 Camera::WorldToViewportPoint(const glm::vec3& world, float aspect) const {
  const glm::vec4 viewPos = worldToCameraMatrix() * glm::vec4(world, 1);
  const glm::vec4 clip = projectionMatrix(aspect) * viewPos;
  const glm::vec3 ndc = glm::vec3(clip) / clip.w;
  return {ndc.x * 0.5f + 0.5f, ndc.y * 0.5f + 0.5f, -viewPos.z};
}

}  // namespace engine
