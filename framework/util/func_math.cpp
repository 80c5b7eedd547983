/*
 * Compares floats with a tolerance of one millionth of the larger magnitude, but at least eight
 * float epsilons.
 */
#include "framework/util/func_math.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace game {

bool KivFuncMath::IsEqual(float a, float b) {
  float tolerance = std::max(0.000001f * std::max(std::fabs(a), std::fabs(b)),
                             std::numeric_limits<float>::epsilon() * 8.0f);
  return std::fabs(b - a) < tolerance;
}

}  // namespace game
