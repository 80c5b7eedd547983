#include "framework/util/random.h"

#include <string>

#include "engine/core/log.h"

namespace game {

namespace {
// Mixed so that KivRandom and the engine's generator, given the same seed, draw different streams.
uint64_t Mix(uint64_t seed) {
  uint64_t z = seed + 0x9e3779b97f4a7c15ULL;
  z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
  z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
  return z ^ (z >> 31);
}

// Redraws allowed before giving up; with two or more values the chance of reaching it is nil.
constexpr int kMaxRedraws = 1000;
}  // namespace

engine::Pcg32& KivRandom::Generator() {
  static engine::Pcg32 generator(Mix(engine::DefaultSeed()));
  return generator;
}

void KivRandom::SetSeed(uint64_t seed) { Generator().Seed(Mix(seed)); }

int KivRandom::Range(int a, int b) {
  if (b <= a) return a;
  return a + static_cast<int>(Generator().Below(static_cast<uint32_t>(static_cast<int64_t>(b) - a)));
}

float KivRandom::Range(float a, float b) { return a + (b - a) * Generator().NextFloat(); }

float KivRandom::Value() { return static_cast<float>(Generator().Next()) * (1.0f / 4294967295.0f); }

int KivRandom::RandomWithoutValue(int min, int max, int value) {
  bool onlyValue = max <= min ? min == value : (static_cast<int64_t>(max) - min == 1 && min == value);
  if (onlyValue) {
    engine::Log::Warning("KivRandom.RandomWithoutValue: no value other than " + std::to_string(value) + " in [" +
                         std::to_string(min) + ", " + std::to_string(max) + ")");
    return value;
  }
  int r = Range(min, max);
  for (int i = 0; i < kMaxRedraws && r == value; ++i) r = Range(min, max);
  if (r == value) {
    // Only a broken generator gets here; give the caller a value it can use all the same.
    engine::Log::Warning("KivRandom.RandomWithoutValue: no other value after " + std::to_string(kMaxRedraws) + " draws");
    r = value == min ? min + 1 : min;
  }
  return r;
}

}  // namespace game
