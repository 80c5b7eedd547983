#pragma once
// EventSystem: turns this frame's touches and mouse buttons into pointer events on UI objects.
// Runs once per frame right after input is polled. A pointer hits the topmost raycast target
// under it (the UI layout walk's draw order reversed, so what is drawn on top is hit); each event
// goes to the nearest object, from the target up, that has an enabled handler for it. A press
// that turns into a drag is handed from the pressed object to the drag handler and no longer
// clicks.
#include <vector>

#include <glm/vec2.hpp>

#include "engine/core/world.h"
#include "engine/ui/event_handlers.h"
#include "engine/ui/ui_layout.h"

namespace engine {

class Canvas;

class EventSystem final : public WorldService {
 public:
  static constexpr int kMaxPointers = 16;

  explicit EventSystem(World& world);
  // The current world's event system, created on first use.
  static EventSystem* Current();

  // Screen pixels a pointer must travel from its press before it starts dragging.
  float pixelDragThreshold = 10;

  // The topmost raycast target at a screen position, or nullptr.
  GameObject* Raycast(glm::vec2 screenPosition);
  // Sends a scroll (wheel) of delta at a screen position to the nearest scroll handler.
  void Scroll(glm::vec2 screenPosition, glm::vec2 delta);
  // The pointer with this id while it is down, else nullptr.
  const PointerEventData* FindPointer(int pointerId) const;

  // The object, from go up, with an enabled handler for kind; nullptr when none.
  static GameObject* GetEventHandler(GameObject* go, EventTriggerType kind);
  // Calls every enabled handler for kind on go; false when it has none.
  static bool Execute(GameObject* go, EventTriggerType kind, PointerEventData& data);
  static GameObject* ExecuteHierarchy(GameObject* go, EventTriggerType kind, PointerEventData& data);
  // Whether pointers can hit the object: it has an enabled graphic that is a raycast target.
  static bool IsRaycastTarget(const GameObject* go);

  // The frame's work (the input step calls it).
  void Process();

 private:
  PointerEventData* Pointer(int id, bool create);
  void Remove(int id);
  void Press(PointerEventData& p);
  void Move(PointerEventData& p);
  void Release(PointerEventData& p, bool canClick);
  glm::ivec2 screen() const;

  World& _world;
  std::vector<PointerEventData> _pointers;
  std::vector<const Canvas*> _canvases;
  UiLayout _layout;
};

}  // namespace engine
