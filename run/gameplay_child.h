#pragma once
// The two bases of the gameplay controller's children. Controller finds the GameplayController on
// the component's own object or its nearest ancestor, once; Frame is the narrow read-only view of
// the run that most children need instead.
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "framework/core/batch_service.h"
#include "run/run_frame.h"

namespace game {

class GameplayController;

namespace detail {
GameplayController* FindController(const engine::Component& self, engine::Ref<GameplayController>& cache);
// The controller's view of the run; a still, empty frame without a controller.
const RunFrame& FrameOf(const GameplayController* controller);
}  // namespace detail

class GameplayChild : public engine::Behaviour {
 public:
  GameplayController* Controller() const { return detail::FindController(*this, _controller); }
  const RunFrame& Frame() const { return detail::FrameOf(Controller()); }

 private:
  mutable engine::Ref<GameplayController> _controller;
};

class GameplayChildBatch : public BatchedBehaviour {
 public:
  GameplayController* Controller() const { return detail::FindController(*this, _controller); }
  const RunFrame& Frame() const { return detail::FrameOf(Controller()); }

 private:
  mutable engine::Ref<GameplayController> _controller;
};

}  // namespace game
