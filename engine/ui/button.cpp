/*
 * Hands onClick to Click as a callback, dropping clicks that fail the button, active or
 * interactable check.
 */
#include "engine/ui/button.h"

namespace engine {

void Button::OnPointerClick(PointerEventData& data) {
  if (data.button != PointerButton::Left || !isActiveAndEnabled() || !IsInteractable()) return;
  Click([this] { onClick.Invoke(); });
}

}  // namespace engine
