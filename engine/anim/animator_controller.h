#pragma once
// AnimatorController: the states an animator can play, each with its clip, and the float
// parameters that scale their speed. Plain data, shared by the animators that use it.
#include <string>
#include <string_view>
#include <vector>

namespace engine {

struct AnimationClip {
  std::string name;
  float length = 0;  // seconds at speed 1
  bool loop = false;
};

struct AnimatorState {
  std::string name;
  int clip = -1;       // index into the controller's clips
  float speed = 1;
  std::string speedParameter;  // a float parameter multiplying speed; empty for none
};

struct AnimatorParameter {
  std::string name;
  float defaultValue = 0;
};

class AnimatorController {
 public:
  std::vector<AnimationClip> animationClips;
  std::vector<AnimatorState> states;  // the first is the default state
  std::vector<AnimatorParameter> parameters;

  // A state playing its own clip.
  AnimatorController& AddState(std::string name, AnimationClip clip, float speed = 1, std::string speedParameter = {});
  AnimatorController& AddFloat(std::string name, float defaultValue);

  int FindState(std::string_view name) const;
  int FindParameter(std::string_view name) const;
};

}  // namespace engine
