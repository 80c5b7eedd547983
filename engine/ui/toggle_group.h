#pragma once
// ToggleGroup: keeps its toggles exclusive. Unless allowSwitchOff, the one that is on cannot be
// turned off by the player; only turning another on moves the selection.
#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace engine {

class Toggle;

class ToggleGroup : public Behaviour {
 public:
  bool allowSwitchOff = false;

  bool AnyTogglesOn() const;
  // The first toggle that is on, or nullptr.
  Toggle* ActiveToggle() const;
  void SetAllTogglesOff(bool notify = true);
  // Members still alive, in order of joining.
  std::vector<Toggle*> toggles() const;

 private:
  friend class Toggle;
  void Register(Toggle* toggle);
  void Unregister(Toggle* toggle);
  // Turns every other member off.
  void NotifyToggleOn(Toggle* toggle, bool notify);

  // Refs: a member destroyed without ever having been active leaves no dangling entry.
  std::vector<Ref<Toggle>> _toggles;
};

}  // namespace engine
