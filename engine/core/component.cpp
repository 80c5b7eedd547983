/*
 * Connects a component to its object and to the current World, which owns the routines and reacts
 * to enabled changes. An unattached component has an empty name, a null transform and no routines.
 */
#include "engine/core/component.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/routine.h"
#include "engine/core/world.h"

namespace engine {

Transform* Component::transform() const { return _gameObject ? _gameObject->transform() : nullptr; }

const std::string& Component::name() const {
  static const std::string none;
  return _gameObject ? _gameObject->name : none;
}

bool Component::isActiveAndEnabled() const { return _enabledState; }

RoutineId Component::StartRoutine(Routine routine) {
  if (!_gameObject || !_gameObject->activeInHierarchy() || !IsAlive()) {
    Log::Warning("Coroutine couldn't be started because the game object '" + name() + "' is inactive!");
    return 0;
  }
  // The component is passed as the owner, which is how StopAllRoutines finds its routines again.
  return World::Current()->routines().Start(this, std::move(routine));
}

void Component::StopRoutine(RoutineId id) { World::Current()->routines().Stop(id); }

void Component::StopAllRoutines() { World::Current()->routines().StopAll(this); }

void Behaviour::SetEnabled(bool value) {
  if (_enabled == value) return;
  _enabled = value;
  // Before attachment the flag is only stored.
  if (gameObject()) World::Current()->OnEnabledChanged(this);
}

}  // namespace engine
