#pragma once
// Transform: local position, rotation and scale of a GameObject, and its world matrix.
// RectTransform adds the layout rectangle of UI objects.
#include <glm/gtc/quaternion.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/core/component.h"

namespace engine {

class Transform : public Component {
 public:
  glm::vec3 localPosition{0.0f};
  glm::quat localRotation{1.0f, 0.0f, 0.0f, 0.0f};
  glm::vec3 localScale{1.0f};

  Transform* parent() const;
  glm::mat4 localMatrix() const;
  glm::mat4 localToWorldMatrix() const;
  glm::vec3 position() const;
  void SetPosition(const glm::vec3& world);
  glm::quat rotation() const;
  void SetRotation(const glm::quat& world);
  glm::vec3 localEulerAngles() const;  // degrees
  void SetLocalEulerAngles(const glm::vec3& degrees);
  glm::vec3 TransformPoint(const glm::vec3& local) const;
  glm::vec3 forward() const;
  glm::vec3 right() const;
  glm::vec3 up() const;
};

class RectTransform : public Transform {
 public:
  glm::vec2 anchorMin{0.5f};
  glm::vec2 anchorMax{0.5f};
  glm::vec2 pivot{0.5f};
  glm::vec2 anchoredPosition{0.0f};
  glm::vec2 sizeDelta{100.0f};
};

}  // namespace engine
