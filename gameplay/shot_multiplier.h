#pragma once
// ShotMultiplier: the height curve of one hop over a normalised time 0 .. 1: an optional
// constant-speed rise, a power-law rise and fall, and an optional constant-speed fall.
namespace game {

class ShotMultiplier {
 public:
  ShotMultiplier(float totalTime, float upFreeDistance, float upDistance, float fallDistance, float fallFreeDistance,
                 float pow);
  float GetYPosition(float amount) const;

 private:
  float _totalTime, _upFreeDistance, _upDistance, _fallDistance, _fallFreeDistance, _pow;
  float _a = 0, _upFreeTime = 0, _upTime = 0, _downTime = 0;
  float _upAmount = 0, _downFreeAmount = 0, _downAmount = 0;
};

}  // namespace game
