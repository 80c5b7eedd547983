/*
 * Attaches plain callbacks to pointer events and provides coroutines that run an action after a
 * time, a condition or a number of frames. The coroutines take their callables by value, so the
 * coroutine frame owns them across the wait; a reference could dangle by the time it resumes.
 */
#include "framework/util/func_go.h"

#include "engine/core/transform.h"
#include "engine/ui/event_trigger.h"

namespace game {

void KivFuncGO::AddEventTrigger(engine::Transform* transform, engine::EventTriggerType type, std::function<void()> action) {
  // Checked first, so a null transform or empty action adds neither component nor entry.
  if (!transform || !action) return;
  auto* trigger = GetOrAddComponent<engine::EventTrigger>(transform->gameObject());
  // A new entry each time, as the platform's trigger list keeps one per call.
  trigger->triggers.push_back({type, {}});
  trigger->triggers.back().callback.AddListener([action = std::move(action)](engine::PointerEventData&) { action(); });
}

engine::Routine KivFuncGO::DelayRoutine(std::function<void()> action, float delay) {
  co_await engine::Seconds(delay);
  // action must not be empty: calling an empty std::function throws.
  action();
}

engine::Routine KivFuncGO::DelayRoutine(std::function<void()> actionBefore, std::function<void()> actionAfter,
                                        float delay) {
  if (actionBefore) actionBefore();
  co_await engine::Seconds(delay);
  if (actionAfter) actionAfter();
}

engine::Routine KivFuncGO::WaitRoutine(std::function<bool()> condition, std::function<void()> action) {
  auto met = engine::Until(std::move(condition));  // named first: see engine/core/routine.h
  co_await met;
  action();
}

engine::Routine KivFuncGO::JumpFrame(std::function<void()> action, int Frames) {
  co_await engine::Frames(Frames);
  action();
}

}  // namespace game
