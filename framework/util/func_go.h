#pragma once
// KivFuncGO: scene-object helpers and small routines that run an action later. The routines are
// values: start them on the component whose life should bound them.
#include <functional>

#include "engine/core/game_object.h"
#include "engine/core/routine.h"
#include "engine/ui/event_handlers.h"

namespace game {

class KivFuncGO {
 public:
  template <class T>
  static T* GetOrAddComponent(engine::GameObject* child) {
    if (T* existing = child->GetComponent<T>()) return existing;
    return child->AddComponent<T>();
  }

  // Gets or adds the pointer-event trigger on transform's object and appends an entry for type
  // whose handler calls action (the event data is not passed on).
  static void AddEventTrigger(engine::Transform* transform, engine::EventTriggerType type, std::function<void()> action);

  // Waits delay seconds of game time (scaled), then runs action.
  static engine::Routine DelayRoutine(std::function<void()> action, float delay);
  // Runs actionBefore at once, waits delay seconds of game time, then runs actionAfter (either may be empty).
  static engine::Routine DelayRoutine(std::function<void()> actionBefore, std::function<void()> actionAfter, float delay);
  // Waits until condition holds (checked once per frame from the next frame), then runs action.
  static engine::Routine WaitRoutine(std::function<bool()> condition, std::function<void()> action);
  // Waits Frames frames, then runs action; Frames <= 0 runs it when started.
  static engine::Routine JumpFrame(std::function<void()> action, int Frames);
};

}  // namespace game
