/*
 * Generates 32-bit draws from a 64-bit state and shapes them into ranges and fractions. The shared
 * generator is seeded on first use, and every draw advances it, so a seed repeats its results only
 * for the same order of calls.
 */
#include "engine/core/random.h"

#include <chrono>

#include "engine/core/settings.h"

namespace engine {

void Pcg32::Seed(uint64_t seed) {
  _state = 0;
  // The increment must be odd for the state to run through its full period.
  _inc = (seed << 1u) | 1u;
  Next();
  _state += seed;
  Next();
}

uint32_t Pcg32::Next() {
  uint64_t old = _state;
  _state = old * 6364136223846793005ULL + _inc;
  uint32_t xorshifted = static_cast<uint32_t>(((old >> 18u) ^ old) >> 27u);
  uint32_t rot = static_cast<uint32_t>(old >> 59u);
  return (xorshifted >> rot) | (xorshifted << ((-rot) & 31));
}

uint32_t Pcg32::Below(uint32_t bound) {
  if (bound == 0) return 0;
  // Lemire's multiply-and-reject: no modulo bias.
  uint64_t m = static_cast<uint64_t>(Next()) * bound;
  uint32_t low = static_cast<uint32_t>(m);
  if (low < bound) {
    // This is 2^32 mod bound, the number of low values to reject. For bound 6 it is 4, so a low
    // half of 0 to 3 is drawn again.
    uint32_t threshold = -bound % bound;
    while (low < threshold) {
      m = static_cast<uint64_t>(Next()) * bound;
      low = static_cast<uint32_t>(m);
    }
  }
  return static_cast<uint32_t>(m >> 32);
}

double Pcg32::NextDouble() {
  // Joins 32 high bits and 21 low bits into the 53 a double holds exactly.
  uint64_t bits = (static_cast<uint64_t>(Next()) << 21) ^ (Next() >> 11);
  return static_cast<double>(bits & ((1ULL << 53) - 1)) * (1.0 / 9007199254740992.0);
}

uint64_t DefaultSeed() {
  if (auto seed = Settings::Integer("randomSeed")) return static_cast<uint64_t>(*seed);
  return static_cast<uint64_t>(std::chrono::high_resolution_clock::now().time_since_epoch().count());
}

Pcg32& Random::Generator() {
  static Pcg32 generator(DefaultSeed());
  return generator;
}

void Random::InitState(uint64_t seed) { Generator().Seed(seed); }

int Random::Range(int min, int max) {
  if (max <= min) return min;
  return min + static_cast<int>(Generator().Below(static_cast<uint32_t>(static_cast<int64_t>(max) - min)));
}

float Random::Range(float min, float max) {
  // The largest draw gives u = 1, so the upper end can be reached.
  float u = static_cast<float>(Generator().Next()) * (1.0f / 4294967295.0f);
  return min + (max - min) * u;
}

float Random::value() { return Range(0.0f, 1.0f); }

}  // namespace engine
