/*
 * Finds a component's controller and its run frame, with one shared default frame when there is
 * none.
 */
#include "run/gameplay_child.h"

#include "engine/core/game_object.h"
#include "gameplay/gameplay_controller.h"

namespace game {

GameplayController* detail::FindController(const engine::Component& self, engine::Ref<GameplayController>& cache) {
  // A failed search leaves the cache empty, so the next call searches again.
  if (!cache && self.gameObject()) cache = self.gameObject()->GetComponentInParent<GameplayController>();
  return cache.Get();
}

const RunFrame& detail::FrameOf(const GameplayController* controller) {
  static const RunFrame still;
  return controller ? controller->Frame() : still;
}

}  // namespace game
