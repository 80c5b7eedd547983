#pragma once
// Animator: plays one state of its controller at a time and keeps its normalized time (0 at the
// start, 1 at the end of one pass of the clip; it keeps counting past 1, the integer part being
// the passes made). Advanced once per frame by scaled time, after Update and before LateUpdate.
//
// A state entered by Play starts at normalized time 0 and first advances in the next frame, so
// after Play and n frames of dt it is at n x dt x speed / length.
#include <memory>
#include <span>
#include <string_view>
#include <vector>

#include "engine/anim/animator_controller.h"
#include "engine/core/component.h"

namespace engine {

class Animator : public Behaviour {
 public:
  // Overall speed factor on top of the states' own.
  float speed = 1;

  // Resets the parameters to their defaults and enters the default state.
  void SetController(std::shared_ptr<const AnimatorController> controller);
  const AnimatorController* runtimeAnimatorController() const { return _controller.get(); }
  // Every clip of the controller.
  std::span<const AnimationClip> animationClips() const;

  // Enters the state from its start, also when it is the current one. An unknown name is logged
  // and changes nothing.
  void Play(std::string_view stateName);
  void SetFloat(std::string_view name, float value);
  float GetFloat(std::string_view name) const;

  // The current state's name ("" without a controller) and normalized time.
  std::string_view currentStateName() const;
  float normalizedTime() const { return _normalizedTime; }
  bool IsInState(std::string_view stateName) const { return currentStateName() == stateName; }
  // The clip the current state plays, or nullptr.
  const AnimationClip* GetCurrentAnimatorClipInfo() const;
  // Seconds per second of the current state: its speed x its parameter x the overall speed.
  float currentSpeed() const;

  // The frame loop's animation step.
  void Advance(float deltaTime);

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  std::shared_ptr<const AnimatorController> _controller;
  std::vector<float> _values;
  int _state = -1;
  float _normalizedTime = 0;
  bool _entered = false;  // entered this frame: the first advance is skipped
};

}  // namespace engine
