#pragma once
// KivFuncMath: small number comparisons shared by the game.

namespace game {

class KivFuncMath {
 public:
  // 1 for zero and positive values, -1 for negative ones.
  static int GetSignInteger(float param) { return param >= 0 ? 1 : -1; }
  // Inclusive, whichever of a and b is the larger.
  static bool IsBetween(float param, float a, float b) {
    return a <= b ? (param >= a && param <= b) : (param >= b && param <= a);
  }
  // Relative equality with a floor near zero, so tiny differences of accumulated floats compare equal.
  static bool IsEqual(float a, float b);
  static bool IsInRange(int index, int arrayLength) { return index >= 0 && index < arrayLength; }
};

}  // namespace game
