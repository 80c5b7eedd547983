/*
 * Passes each toggle change to SetSelected, which plays both looks and, on selection only, moves
 * the underline and emits the background event with Index.
 */
#include "screens/home_toggle_type.h"

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/ui/toggle.h"
#include "framework/core/event_id.h"
#include "framework/core/event_manager.h"
#include "framework/tween/tween_ui_alpha.h"
#include "framework/tween/tween_ui_position.h"

namespace game {

void HomeToggleType::Initialize() {
  _rect = gameObject()->rectTransform();
  if (!Toggle) return;
  Toggle->onValueChanged.AddListener([this](bool on) { SetSelected(on); });
  Toggle->SetIsOn(FirstActive);
  // Called directly too, so the first look doesn't depend on SetIsOn reporting a change.
  SetSelected(FirstActive);
}

void HomeToggleType::SetSelected(bool selected) {
  if (NoneSelected) NoneSelected->Play(!selected);
  if (Selected) Selected->Play(selected);
  if (!selected) return;
  if (LineTweenUI && _rect) {
    // A slide still running is stopped first, so the new one starts from where the line now
    // stands.
    if (LineTweenUI->Animating) LineTweenUI->Stop(false);
    LineTweenUI->SetCurrentValueToStart();
    LineTweenUI->ToValue = glm::vec2(_rect->anchoredPosition.x, 0);
    LineTweenUI->PlayForward();
  }
  KivEventManager::EmitEvent(KivEventID::UI_BackgroundChange, Payload(Index));
}

}  // namespace game
