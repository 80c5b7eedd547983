/*
 * Moves animators through the states of a shared controller. OnEnable and OnDisable enter and
 * remove an animator in a list kept per world, and a hook on the Tweens stage calls Advance on
 * each listed one with the frame's deltaTime. Advance turns that time into normalized time from
 * the current clip's length and the speed factors. The controller is read-only here. Parameter
 * values live in each animator, in the controller's parameter order, so an index found by name
 * there also fits _values.
 */
#include "engine/anim/animator.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/log.h"
#include "engine/core/world.h"

namespace engine {

namespace {

// Advances the enabled animators of a world once per frame, after Update (the tween step).
class AnimatorSystem final : public WorldService {
 public:
  explicit AnimatorSystem(World& world) : _world(world) {
    world.AddStageHook(Stage::Tweens, [this] { Step(); });
  }
  void Add(Animator* a) { _animators.push_back(a); }
  // The list holds bare pointers, so an animator has to leave it before it is destroyed. Removing
  // one that is not listed does nothing.
  void Remove(Animator* a) { std::erase(_animators, a); }

 private:
  void Step() {
    const float dt = _world.clock().deltaTime;
    for (Animator* a : _animators) a->Advance(dt);  // no game code runs here: the list cannot change
  }
  World& _world;
  std::vector<Animator*> _animators;
};

}  // namespace

void Animator::SetController(std::shared_ptr<const AnimatorController> controller) {
  _controller = std::move(controller);
  _values.clear();
  // Reset before the null check below: the other methods test only _state before they read
  // _controller, so -1 must hold whenever there is no controller.
  _state = -1;
  _normalizedTime = 0;
  if (!_controller) return;
  for (const auto& p : _controller->parameters) _values.push_back(p.defaultValue);
  if (!_controller->states.empty()) {
    _state = 0;
    _entered = true;
  }
}

std::span<const AnimationClip> Animator::animationClips() const {
  if (!_controller) return {};
  return _controller->animationClips;
}

void Animator::Play(std::string_view stateName) {
  const int index = _controller ? _controller->FindState(stateName) : -1;
  if (index < 0) {
    Log::Warning("Animator.Play: state '" + std::string(stateName) + "' could not be found");
    return;
  }
  _state = index;
  _normalizedTime = 0;
  _entered = true;
}

void Animator::SetFloat(std::string_view name, float value) {
  const int index = _controller ? _controller->FindParameter(name) : -1;
  if (index < 0) {
    Log::Warning("Animator.SetFloat: parameter '" + std::string(name) + "' does not exist");
    return;
  }
  _values[index] = value;
}

float Animator::GetFloat(std::string_view name) const {
  const int index = _controller ? _controller->FindParameter(name) : -1;
  return index < 0 ? 0.0f : _values[index];
}

std::string_view Animator::currentStateName() const {
  if (_state < 0) return {};
  return _controller->states[_state].name;
}

const AnimationClip* Animator::GetCurrentAnimatorClipInfo() const {
  if (_state < 0) return nullptr;
  const int clip = _controller->states[_state].clip;
  // A state may name no clip (its index defaults to -1). Advance then takes the length as 0.
  return clip >= 0 && clip < static_cast<int>(_controller->animationClips.size()) ? &_controller->animationClips[clip]
                                                                                  : nullptr;
}

float Animator::currentSpeed() const {
  if (_state < 0) return 0;
  const AnimatorState& s = _controller->states[_state];
  float factor = 1;
  // GetFloat gives 0 for a parameter the controller lacks, so a wrong name here stops the state
  // instead of leaving its own speed.
  if (!s.speedParameter.empty()) factor = GetFloat(s.speedParameter);
  return s.speed * factor * speed;
}

void Animator::Advance(float deltaTime) {
  if (_state < 0) return;
  // With a 2 s clip at speed 1 and dt 0.5, the first call after Play leaves the time at 0 and the
  // second makes it 0.25.
  if (_entered) {
    _entered = false;
    return;
  }
  const AnimationClip* clip = GetCurrentAnimatorClipInfo();
  const float length = clip ? clip->length : 0.0f;
  const float rate = currentSpeed();
  // NaN arises from 0 times infinity, for example. Once added to _normalizedTime it would stay
  // there through every later sum.
  if (std::isnan(rate)) return;
  // A zero-length clip, or an infinite speed (a jump of no duration), is over at once.
  if (length <= 0 || std::isinf(rate)) {
    // max keeps a time already past 1. A zero or negative rate leaves the time as it is.
    if (rate > 0) _normalizedTime = std::max(_normalizedTime, 1.0f);
    return;
  }
  _normalizedTime += deltaTime * rate / length;
}

void Animator::OnEnable() {
  if (World* w = World::Current()) w->Service<AnimatorSystem>().Add(this);
}

void Animator::OnDisable() {
  if (World* w = World::Current()) w->Service<AnimatorSystem>().Remove(this);
}

}  // namespace engine
