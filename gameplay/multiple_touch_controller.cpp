/*
 * Keeps a list of fingers that are down and routes each event to the callbacks stored on that
 * finger's touch. A touch enters the list in RegisterNewTouch and leaves it in TouchEnd, or at
 * once if no start callback was installed. Events for an unknown finger are ignored.
 */
#include "gameplay/multiple_touch_controller.h"

#include <algorithm>

namespace game {

std::shared_ptr<MultipleTouchController::Touch> MultipleTouchController::Find(int id) const {
  for (const auto& touch : touches)
    if (touch->fingerID == id) return touch;
  return nullptr;
}

void MultipleTouchController::RegisterNewTouch(int id, glm::vec2 screenPosition) {
  // A finger id seen again without its end (a lost event) closes the old touch first.
  if (Find(id)) TouchEnd(id, screenPosition);
  auto touch = std::make_shared<Touch>();
  touch->fingerID = id;
  touch->lastPosition = screenPosition;
  touches.push_back(touch);
  // The handler gets the stored touch by reference, so the callbacks it sets are the ones tested
  // and called below.
  if (registerNewTouch) registerNewTouch(*touch);
  if (touch->onTouchStart)
    touch->onTouchStart(screenPosition);
  else
    std::erase(touches, touch);
}

void MultipleTouchController::Dragging(int id, glm::vec2 screenPosition) {
  auto touch = Find(id);
  if (!touch) return;
  if (touch->onDragging) touch->onDragging(screenPosition);
  touch->lastPosition = screenPosition;
}

void MultipleTouchController::TouchEnd(int id, glm::vec2 screenPosition) {
  auto touch = Find(id);
  if (!touch) return;
  // Removed before the callback runs, so a nested TouchEnd for the same finger finds nothing and
  // cannot end it twice. The local shared pointer keeps the touch alive meanwhile.
  std::erase(touches, touch);
  if (touch->onTouchEnd) touch->onTouchEnd(screenPosition);
  touch->lastPosition = screenPosition;
}

void MultipleTouchController::TouchUpdate(engine::TouchPhase phase, int fingerID, glm::vec2 screenPosition) {
  switch (phase) {
    case engine::TouchPhase::Began:
      RegisterNewTouch(fingerID, screenPosition);
      break;
    case engine::TouchPhase::Moved:
      Dragging(fingerID, screenPosition);
      break;
    case engine::TouchPhase::Stationary:
      break;
    default:
      TouchEnd(fingerID, screenPosition);
      break;
  }
}

void MultipleTouchController::ReleaseAllTouch() {
  // Takes the front afresh each time because TouchEnd shrinks the list and its callbacks may alter
  // it.
  while (!touches.empty()) {
    auto first = touches.front();
    TouchEnd(first->fingerID, first->lastPosition);
  }
}

}  // namespace game
