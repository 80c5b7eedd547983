/*
 * Moves the enabled bodies of a world in its physics stage. OnEnable and OnDisable add and remove
 * a body in the world's PhysicsSystem, whose Step integrates them in the order they were added,
 * with one shared gravity. Without a current world, gravity reads as the default and setting it
 * does nothing.
 */
#include "engine/physics/rigidbody.h"

#include <algorithm>
#include <vector>

#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"

namespace engine {

namespace {

class PhysicsSystem final : public WorldService {
 public:
  explicit PhysicsSystem(World& world) {
    world.AddStageHook(Stage::Physics, [this] { Step(); });
  }
  void Add(Rigidbody* b) { _bodies.push_back(b); }
  void Remove(Rigidbody* b) { std::erase(_bodies, b); }
  glm::vec3 gravity = Physics::kDefaultGravity;

 private:
  void Step() {
    for (Rigidbody* b : _bodies) b->Integrate(gravity, FrameClock::kFixedDeltaTime);
  }
  std::vector<Rigidbody*> _bodies;
};

PhysicsSystem* System() {
  World* w = World::Current();
  return w ? &w->Service<PhysicsSystem>() : nullptr;
}

}  // namespace

void Rigidbody::Integrate(const glm::vec3& g, float dt) {
  if (isKinematic) return;
  // From rest, with gravity -9.81 and dt 0.1, velocity becomes -0.981 and the body drops 0.0981 in
  // this same step.
  if (useGravity) velocity += g * dt;
  Transform* t = transform();
  t->SetPosition(t->position() + velocity * dt);
}

void Rigidbody::OnEnable() {
  if (PhysicsSystem* s = System()) s->Add(this);
}

void Rigidbody::OnDisable() {
  if (PhysicsSystem* s = System()) s->Remove(this);
}

glm::vec3 Physics::gravity() {
  PhysicsSystem* s = System();
  return s ? s->gravity : kDefaultGravity;
}

void Physics::SetGravity(const glm::vec3& gravity) {
  if (PhysicsSystem* s = System()) s->gravity = gravity;
}

}  // namespace engine
