/*
 * Holds the member list that Toggle fills through SetGroup, and switches off the others when one
 * goes on. Entries of destroyed members stay as null references until the next Register or
 * Unregister, so each reader skips them.
 */
#include "engine/ui/toggle_group.h"

#include <algorithm>

#include "engine/ui/toggle.h"

namespace engine {

bool ToggleGroup::AnyTogglesOn() const { return ActiveToggle() != nullptr; }

Toggle* ToggleGroup::ActiveToggle() const {
  for (const auto& t : _toggles)
    if (t && t->isOn()) return t.Get();
  return nullptr;
}

std::vector<Toggle*> ToggleGroup::toggles() const {
  std::vector<Toggle*> out;
  for (const auto& t : _toggles)
    if (t) out.push_back(t.Get());
  return out;
}

void ToggleGroup::SetAllTogglesOff(bool notify) {
  // Apply bypasses the check in Toggle::Set, which would refuse to turn a member off while
  // allowSwitchOff is false.
  for (size_t i = 0; i < _toggles.size(); ++i)
    if (Toggle* t = _toggles[i].Get(); t && t->isOn()) t->Apply(false, notify);
}

void ToggleGroup::Register(Toggle* toggle) {
  // Dropping dead entries first keeps the list from growing as members come and go.
  std::erase_if(_toggles, [](const Ref<Toggle>& t) { return !t; });
  if (std::find(_toggles.begin(), _toggles.end(), toggle) == _toggles.end()) _toggles.emplace_back(toggle);
}

void ToggleGroup::Unregister(Toggle* toggle) {
  std::erase_if(_toggles, [toggle](const Ref<Toggle>& t) { return !t || t.Get() == toggle; });
}

void ToggleGroup::NotifyToggleOn(Toggle* toggle, bool notify) {
  // By index: a listener may move toggles between groups.
  for (size_t i = 0; i < _toggles.size(); ++i)
    if (Toggle* t = _toggles[i].Get(); t && t != toggle && t->isOn()) t->Apply(false, notify);
}

}  // namespace engine
