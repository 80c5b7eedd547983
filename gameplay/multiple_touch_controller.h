#pragma once
// MultipleTouchController: turns raw touches (and the mouse, as finger -1) into per-finger start,
// drag and end callbacks. Whoever registers a new touch installs its callbacks; a touch nobody
// wants is dropped at once.
#include <functional>
#include <memory>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/input/input.h"

namespace game {

class MultipleTouchController {
 public:
  class Touch {
   public:
    int fingerID = 0;
    std::function<void(glm::vec2)> onTouchStart;
    std::function<void(glm::vec2)> onDragging;
    std::function<void(glm::vec2)> onTouchEnd;
    glm::vec2 lastPosition{0.0f};
  };

  std::vector<std::shared_ptr<Touch>> touches;
  std::function<void(Touch&)> registerNewTouch;

  void RegisterNewTouch(int id, glm::vec2 screenPosition);
  void Dragging(int id, glm::vec2 screenPosition);
  void TouchEnd(int id, glm::vec2 screenPosition);
  void TouchUpdate(engine::TouchPhase phase, int fingerID, glm::vec2 screenPosition);
  void TouchUpdate(const engine::Touch& touch) { TouchUpdate(touch.phase, touch.fingerId, touch.position); }
  void ReleaseAllTouch();

 private:
  std::shared_ptr<Touch> Find(int id) const;
};

}  // namespace game
