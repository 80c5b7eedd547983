#pragma once
// PointerEventData: one pointer (a finger or a mouse button) as the event system tracks it from
// press to release, handed to every pointer handler.
#include <glm/vec2.hpp>

#include "engine/core/game_object.h"
#include "engine/core/ref.h"

namespace engine {

enum class PointerButton { Left, Right, Middle };

struct PointerEventData {
  int pointerId = 0;  // the finger id; mouse buttons are -1, -2, -3
  PointerButton button = PointerButton::Left;
  glm::vec2 position{0.0f};       // screen pixels, origin bottom-left
  glm::vec2 delta{0.0f};          // moved since the previous frame
  glm::vec2 pressPosition{0.0f};  // where it went down
  glm::vec2 scrollDelta{0.0f};
  Ref<GameObject> pointerCurrentRaycast;  // the topmost target under it when last tested
  Ref<GameObject> rawPointerPress;        // the target it went down on
  Ref<GameObject> pointerPress;           // the object that took the press (down or click handler)
  Ref<GameObject> pointerDrag;            // the object that takes its drags
  bool eligibleForClick = false;
  bool dragging = false;
};

}  // namespace engine
