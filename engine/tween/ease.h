#pragma once
// Easing functions: map the linear progress of a cycle (0..1) to the eased progress. The in, out
// and in-out forms follow the usual textbook formulas (back overshoot 1.70158, elastic period 0.3).
#include <string_view>

namespace engine {

enum class Ease {
  Linear,
  InSine, OutSine, InOutSine,
  InQuad, OutQuad, InOutQuad,
  InCubic, OutCubic, InOutCubic,
  InQuart, OutQuart, InOutQuart,
  InQuint, OutQuint, InOutQuint,
  InExpo, OutExpo, InOutExpo,
  InCirc, OutCirc, InOutCirc,
  InElastic, OutElastic, InOutElastic,
  InBack, OutBack, InOutBack,
  InBounce, OutBounce, InOutBounce,
};

inline constexpr int kEaseCount = static_cast<int>(Ease::InOutBounce) + 1;

// The easing used when a tween does not choose one.
inline constexpr Ease kDefaultEase = Ease::OutQuad;

// t outside 0..1 is clamped; the result may leave 0..1 (back, elastic).
float EaseValue(Ease ease, float t);

std::string_view EaseName(Ease ease);

}  // namespace engine
