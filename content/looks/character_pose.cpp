#include "content/looks/character_pose.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include <glm/gtc/quaternion.hpp>

namespace game::content {

namespace {
constexpr float kTau = 2 * std::numbers::pi_v<float>;

float Ramp(float t, float t0, float t1, float a, float b) {
  const float k = std::clamp((t - t0) / (t1 - t0), 0.0f, 1.0f);
  const float s = k * k * (3 - 2 * k);
  return a + (b - a) * s;
}
}  // namespace

float CharacterPose::Stretch(std::string_view state, float t) {
  if (state == "Idle") return 1 + 0.035f * std::sin(kTau * t);
  if (state == "Jump Short" || state == "Jump Normal") {
    // A hop starts on the landing of the last one: squashed by the landing, springing up
    // stretched, round again at the top and a little long as it falls.
    if (t < 0.1f) return Ramp(t, 0, 0.1f, 0.78f, 0.9f);
    if (t < 0.3f) return Ramp(t, 0.1f, 0.3f, 0.9f, 1.16f);
    if (t < 0.65f) return Ramp(t, 0.3f, 0.65f, 1.16f, 1.0f);
    if (t < 1.0f) return Ramp(t, 0.65f, 1.0f, 1.0f, 1.05f);
    return Ramp(t, 1.0f, 1.25f, 0.82f, 1.0f);  // landed without a next hop: settle
  }
  if (state == "Jump Long Up") return Ramp(t, 0, 0.5f, 0.82f, 1.18f);
  if (state == "Jump Long In Air") return 1.06f;
  if (state == "Jump Long Down") return t < 1 ? Ramp(t, 0.6f, 1.0f, 1.06f, 0.8f) : Ramp(t, 1.0f, 1.3f, 0.8f, 1.0f);
  return 1;
}

void CharacterPose::LateUpdate() {
  if (!Animator || !Pose) return;
  const std::string_view state = Animator->currentStateName();
  const float t = Animator->normalizedTime();
  // Looping states repeat their curve on every pass.
  const float phase = state == "Idle" || state == "Jump Long In Air" ? t - std::floor(t) : t;
  const float sy = Stretch(state, phase);
  const float sxz = 1 / std::sqrt(sy);
  Pose->localScale = {sxz, sy, sxz};
  // Idle: a slow look around.
  const float sway = state == "Idle" ? 7 * std::sin(kTau * phase * 0.5f) : 0;
  Pose->localRotation = glm::angleAxis(glm::radians(sway), glm::vec3(0, 1, 0));
}

}  // namespace game::content
