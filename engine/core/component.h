#pragma once
// Component: a piece of behaviour or data attached to a GameObject, with the engine's lifecycle
// hooks. Behaviour adds the enabled switch. World calls the hooks; see world.h for the rules.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/object.h"

namespace engine {

class GameObject;
class Transform;
class Routine;

// Which per-frame calls a component class takes. The engine keeps one list per phase and calls
// only the components whose class states the phase here.
enum FramePhase : unsigned {
  kPhaseNone = 0,
  kPhaseUpdate = 1u << 0,
  kPhaseFixedUpdate = 1u << 1,
  kPhaseLateUpdate = 1u << 2,
};

using RoutineId = uint64_t;

class Component : public Object {
 public:
  GameObject* gameObject() const { return _gameObject; }
  Transform* transform() const;
  const std::string& name() const;
  virtual bool enabled() const { return true; }
  // Enabled, and its object active in the hierarchy.
  bool isActiveAndEnabled() const;

  // Runs routine on this component until its first wait; it then resumes from the frame loop.
  // Returns 0 (and logs a warning) when the object is inactive, as a routine cannot run there.
  RoutineId StartRoutine(Routine routine);
  void StopRoutine(RoutineId id);
  void StopAllRoutines();

  template <class T>
  T* GetComponent() const;

 protected:
  friend class World;
  friend class GameObject;
  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}
  virtual void Update() {}
  virtual void FixedUpdate() {}
  virtual void LateUpdate() {}
  // The per-frame phases this class takes (FramePhase bits).
  virtual unsigned Phases() const { return kPhaseNone; }

 private:
  GameObject* _gameObject = nullptr;
  bool _awoken = false;
  bool _started = false;
  bool _enabledState = false;  // OnEnable has run without a matching OnDisable
  bool _awakePending = false;
};

class Behaviour : public Component {
 public:
  bool enabled() const override { return _enabled; }
  // Calls OnEnable / OnDisable when the change matters (object active in the hierarchy).
  void SetEnabled(bool value);

 private:
  bool _enabled = true;
};

}  // namespace engine
