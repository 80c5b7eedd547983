#include "engine/ui/toggle_group.h"

#include <algorithm>

#include "engine/ui/toggle.h"

namespace engine {

bool ToggleGroup::AnyTogglesOn() const { return ActiveToggle() != nullptr; }

Toggle* ToggleGroup::ActiveToggle() const {
  for (Toggle* t : _toggles)
    if (t->isOn()) return t;
  return nullptr;
}

void ToggleGroup::SetAllTogglesOff(bool notify) {
  for (size_t i = 0; i < _toggles.size(); ++i)
    if (_toggles[i]->isOn()) _toggles[i]->Apply(false, notify);
}

void ToggleGroup::Register(Toggle* toggle) {
  if (std::find(_toggles.begin(), _toggles.end(), toggle) == _toggles.end()) _toggles.push_back(toggle);
}

void ToggleGroup::Unregister(Toggle* toggle) { std::erase(_toggles, toggle); }

void ToggleGroup::NotifyToggleOn(Toggle* toggle, bool notify) {
  // By index: a listener may move toggles between groups.
  for (size_t i = 0; i < _toggles.size(); ++i)
    if (_toggles[i] != toggle && _toggles[i]->isOn()) _toggles[i]->Apply(false, notify);
}

void ToggleGroup::OnDestroy() {
  for (Toggle* t : _toggles) t->_group = nullptr;
  _toggles.clear();
}

}  // namespace engine
