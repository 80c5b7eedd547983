/*
 * Feeds a callback numbers running from _from to _to over _duration. AddTweenAction attaches the
 * component and stores its settings, and BatchedUpdate then advances it until it destroys itself.
 */
#include "framework/tween/tween_action.h"

#include <algorithm>

#include "engine/core/time.h"

namespace game {

KivTweenAction* KivTweenAction::AddTweenAction(engine::GameObject* target, std::function<void(float)> action,
                                               float from, float to, float duration,
                                               std::optional<engine::AnimationCurve> curve) {
  // Callers that chain OnStart or OnFinish must check for this null first.
  if (!target) return nullptr;
  auto* tween = target->AddComponent<KivTweenAction>();
  tween->_action = std::move(action);
  tween->_from = from;
  tween->_to = to;
  tween->_duration = duration;
  tween->_curve = std::move(curve);
  return tween;
}

KivTweenAction* KivTweenAction::OnStart(std::function<void()> callback) {
  _onStart = std::move(callback);
  return this;
}

KivTweenAction* KivTweenAction::OnFinish(std::function<void()> callback) {
  _onFinish = std::move(callback);
  return this;
}

float KivTweenAction::Value(float p) const {
  // A curve's result is not clamped, so it may overshoot the range.
  if (_curve) return _from + (_to - _from) * _curve->Evaluate(p);
  return _from + (_to - _from) * std::clamp(p, 0.0f, 1.0f);
}

void KivTweenAction::BatchedUpdate() {
  if (_finished) return;
  // The first call only reports the start value; its frame time is not counted.
  if (!_started) {
    _started = true;
    if (_onStart) _onStart();
    if (_action) _action(_from);
    return;
  }
  const float dt = engine::Time::deltaTime();
  if (dt == 0) return;
  _elapsed += dt;
  // Tested before the division below, so a zero duration never divides.
  if (_duration <= _elapsed) {
    // Set before the callbacks, so a further call does nothing.
    _finished = true;
    if (_action) _action(_curve ? Value(1) : _to);
    if (_onFinish) _onFinish();
    engine::Destroy(this);
    return;
  }
  if (_action) _action(Value(_elapsed / _duration));
}

}  // namespace game
