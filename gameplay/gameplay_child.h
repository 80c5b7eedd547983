#pragma once
// The two bases of the gameplay controller's children; Controller finds the GameplayController on
// the component's own object or its nearest ancestor, once.
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "framework/core/batch_service.h"

namespace game {

class GameplayController;

namespace detail {
GameplayController* FindController(const engine::Component& self, engine::Ref<GameplayController>& cache);
}

class GameplayChild : public engine::Behaviour {
 public:
  GameplayController* Controller() const { return detail::FindController(*this, _controller); }

 private:
  mutable engine::Ref<GameplayController> _controller;
};

class GameplayChildBatch : public BatchedBehaviour {
 public:
  GameplayController* Controller() const { return detail::FindController(*this, _controller); }

 private:
  mutable engine::Ref<GameplayController> _controller;
};

}  // namespace game
