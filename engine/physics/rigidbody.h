#pragma once
// Rigidbody: moves its object under gravity and its own velocity, integrated in each fixed step
// after FixedUpdate (semi-implicit Euler: velocity first, then position with the new velocity).
// Physics holds the world's gravity, (0, -9.81, 0) unless set.
#include <glm/vec3.hpp>

#include "engine/core/component.h"

namespace engine {

class Rigidbody : public Component {
 public:
  glm::vec3 velocity{0.0f};
  bool useGravity = true;
  // Moved only by code: not integrated, velocity kept as set.
  bool isKinematic = false;

  // One fixed step of dt seconds.
  void Integrate(const glm::vec3& gravity, float dt);

 protected:
  void OnEnable() override;
  void OnDisable() override;
};

class Physics {
 public:
  static constexpr glm::vec3 kDefaultGravity{0.0f, -9.81f, 0.0f};
  static glm::vec3 gravity();
  static void SetGravity(const glm::vec3& gravity);
};

}  // namespace engine
