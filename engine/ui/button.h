#pragma once
// Button: raises onClick when pressed and released on it with the primary pointer while
// interactable (a press that turns into a drag of a scroll view does not click).
#include "engine/core/event.h"
#include "engine/ui/selectable.h"

namespace engine {

class Button : public Selectable, public IPointerClickHandler {
 public:
  Event<> onClick;

  void OnPointerClick(PointerEventData& data) override;
};

}  // namespace engine
