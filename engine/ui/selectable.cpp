/*
 * Tracks one left-button press and tints the target graphic while it lasts. Pointer release and
 * disabling both end in Release, which puts the saved colour back once.
 */
#include "engine/ui/selectable.h"

#include "engine/core/game_object.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/graphic.h"

namespace engine {

bool Selectable::IsInteractable() const {
  if (!interactable) return false;
  for (const GameObject* go = gameObject(); go; go = go->parent())
    if (const auto* group = go->GetComponent<CanvasGroup>(); group && !group->interactable) return false;
  return true;
}

void Selectable::OnPointerDown(PointerEventData& data) {
  // A second press is ignored while one is held; otherwise the tinted colour would be saved as the
  // rest colour.
  if (data.button != PointerButton::Left || !IsInteractable() || _pressed) return;
  _pressed = true;
  if (transition == Transition::ColorTint && targetGraphic) {
    _restColor = targetGraphic->color;
    const Color& k = pressedColor;
    targetGraphic->color = {_restColor.r * k.r, _restColor.g * k.g, _restColor.b * k.b, _restColor.a * k.a};
  }
}

void Selectable::OnPointerUp(PointerEventData& data) {
  // Interactability is not checked here, so a widget switched off during the press still gets its
  // colour back.
  if (data.button == PointerButton::Left) Release();
}

void Selectable::OnDisable() { Release(); }

void Selectable::Release() {
  if (!_pressed) return;
  _pressed = false;
  if (transition == Transition::ColorTint && targetGraphic) targetGraphic->color = _restColor;
}

}  // namespace engine
