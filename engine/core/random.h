#pragma once
// Pseudo-random numbers. Pcg32 is the generator (small, fast, identical on every platform);
// Random is the engine's shared generator, seeded from the "randomSeed" setting when it is set and
// from the clock otherwise, so layouts differ between runs unless a seed is chosen.
#include <cstdint>

namespace engine {

class Pcg32 {
 public:
  explicit Pcg32(uint64_t seed = 0x853c49e6748fea9bULL) { Seed(seed); }
  void Seed(uint64_t seed);
  uint32_t Next();
  // Uniform in [0, bound), unbiased. bound 0 gives 0.
  uint32_t Below(uint32_t bound);
  // Uniform in [0, 1).
  float NextFloat() { return static_cast<float>(Next() >> 8) * (1.0f / 16777216.0f); }
  double NextDouble();

 private:
  uint64_t _state = 0;
  uint64_t _inc = 0;
};

// A seed from the "randomSeed" setting, else from the clock.
uint64_t DefaultSeed();

class Random {
 public:
  static void InitState(uint64_t seed);
  // Integers: min <= r < max (min when max <= min).
  static int Range(int min, int max);
  // Floats: min <= r <= max.
  static float Range(float min, float max);
  // Uniform in [0, 1].
  static float value();
  static Pcg32& Generator();
};

}  // namespace engine
