/*
 * Changes go through Set, which applies the group's rule, then through Apply, which stores the
 * state, updates the check mark and notifies. The group calls Apply directly to turn members off.
 */
#include "engine/ui/toggle.h"

#include "engine/ui/graphic.h"
#include "engine/ui/toggle_group.h"

namespace engine {

void Toggle::SetGroup(ToggleGroup* group) {
  // Rejoining the same group returns early, so it neither changes the joining order nor notifies.
  if (_group.Get() == group) return;
  if (_group) _group->Unregister(this);
  _group = group;
  if (!_group) return;
  _group->Register(this);
  if (_isOn) _group->NotifyToggleOn(this, true);
}

void Toggle::OnPointerClick(PointerEventData& data) {
  if (data.button != PointerButton::Left || !isActiveAndEnabled() || !IsInteractable()) return;
  Click([this] { SetIsOn(!_isOn); });
}

void Toggle::Set(bool value, bool notify) {
  if (graphic) graphic->SetEnabled(_isOn);
  if (_isOn == value) return;
  // The selection of an exclusive group never goes empty by turning its member off.
  if (!value && _group && !_group->allowSwitchOff) return;
  Apply(value, notify);
  // The other members go off only after this toggle's own listeners have run.
  if (value && _group) _group->NotifyToggleOn(this, notify);
}

void Toggle::Apply(bool value, bool notify) {
  _isOn = value;
  if (graphic) graphic->SetEnabled(value);
  if (notify) onValueChanged.Invoke(value);
}

void Toggle::Start() {
  if (graphic) graphic->SetEnabled(_isOn);
}

}  // namespace engine
