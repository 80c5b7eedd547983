/*
 * Solves in the constructor for the phase times that fit the total time, then evaluates the height
 * from them. Rise and fall share one coefficient _a, and both curves are measured as a drop from
 * the peak at Uf + U.
 */
#include "gameplay/shot_multiplier.h"

#include <cmath>

namespace game {

ShotMultiplier::ShotMultiplier(float totalTime, float upFreeDistance, float upDistance, float fallDistance,
                               float fallFreeDistance, float pow)
    : _totalTime(totalTime),
      _upFreeDistance(upFreeDistance),
      _upDistance(upDistance),
      _fallDistance(fallDistance),
      _fallFreeDistance(fallFreeDistance),
      _pow(pow) {
  const float T = totalTime, Uf = upFreeDistance, U = upDistance, F = fallDistance, Ff = fallFreeDistance, p = pow;
  if (U == 0) {
    _upFreeTime = _upTime = 0;
    _downTime = T / (Ff / (2 * F) + 1);
    _a = F / (2 * std::pow(_downTime / 2, p + 1));
  } else if (F != 0) {
    // With one shared coefficient, the rise and fall times stand in the ratio r. For U 4, F 1,
    // power 1, no free parts and T 3, r is 2, so the fall takes 1 and the rise 2.
    const float r = std::pow(U / F, 1 / (p + 1));
    const float q = Uf / (2 * U);
    const float t = T / (Ff / (2 * F) + r + q * r + 1);
    _a = U / (2 * std::pow(r * t / 2, p + 1));
    _upFreeTime = q * r * t;
    _upTime = r * t;
    _downTime = t;
  } else {
    _upTime = T / (Uf / (2 * U) + 1);
    _upFreeTime = T - _upTime;
    _downTime = 0;
    _a = U / (2 * std::pow(_upTime / 2, p + 1));
  }
  _upAmount = _upFreeTime / T;
  _downAmount = (_upFreeTime + _upTime) / T;
  _downFreeAmount = (_upFreeTime + _upTime + _downTime) / T;
}

float ShotMultiplier::GetYPosition(float x) const {
  const float T = _totalTime, Uf = _upFreeDistance, U = _upDistance, F = _fallDistance, Ff = _fallFreeDistance;
  if (x > _downAmount && F != 0) {
    // The free fall runs at 2F / _downTime, twice the curved fall's mean speed.
    if (Ff != 0 && x > _downFreeAmount)
      return Uf + U - F - 2 * _a * std::pow(_downTime / 2, _pow) * (T * x - _downFreeAmount * T);
    const float s = T * x - _downAmount * T;
    return Uf + U - _a * s * std::pow(s / 2, _pow);
  }
  if (Uf != 0 && x < _upAmount) return Uf - 2 * _a * std::pow(_upTime / 2, _pow) * (_upAmount * T - T * x);
  const float s = _downAmount * T - T * x;
  return Uf + U - _a * s * std::pow(s / 2, _pow);
}

}  // namespace game
