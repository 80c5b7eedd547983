#pragma once
// Rng: a small seeded generator (splitmix64) with its own float mapping, so a recipe's seed gives
// the same song on every machine and standard library.
#include <cstdint>

namespace songsynth {

class Rng {
 public:
  explicit Rng(std::uint64_t seed) : _state(seed) {}
  std::uint64_t Next() {
    std::uint64_t z = (_state += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
  }
  // Uniform in [0, 1).
  double Uniform() { return static_cast<double>(Next() >> 11) * (1.0 / 9007199254740992.0); }
  // Uniform in [-1, 1).
  float Bipolar() { return static_cast<float>(Uniform() * 2.0 - 1.0); }
  int Below(int n) { return static_cast<int>(Uniform() * n); }
  bool Chance(double p) { return Uniform() < p; }

 private:
  std::uint64_t _state;
};

}  // namespace songsynth
