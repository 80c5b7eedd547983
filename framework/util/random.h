#pragma once
// KivRandom: the framework's shared random generator. Seeded at first use from the "randomSeed"
// setting (or --seed) when set, else from the clock; SetSeed fixes it for tests.
#include <array>
#include <cstddef>
#include <cstdint>

#include "engine/core/random.h"

namespace game {

// An enumeration that can be drawn at random lists its declared values here:
//   template <> struct EnumValues<MyEnum> {
//     static constexpr std::array values = {MyEnum::A, MyEnum::B};
//   };
template <class T>
struct EnumValues;

class KivRandom {
 public:
  static void SetSeed(uint64_t seed);
  // Uniform integer, a <= r < b; a when b <= a.
  static int Range(int a, int b);
  // a + (b - a) * u with u uniform in [0, 1).
  static float Range(float a, float b);
  // Uniform in [0, 1], both ends included.
  static float Value();
  static bool Boolean() { return Range(0, 2) == 1; }
  // Range(min, max) drawn until it differs from value. When the range holds no other value the
  // draw cannot succeed: a warning is logged and the range's only value is returned.
  static int RandomWithoutValue(int min, int max, int value);

  template <class T>
  static T GetRandomEnumValue() {
    constexpr auto& values = EnumValues<T>::values;
    return values[static_cast<size_t>(Range(0, static_cast<int>(values.size())))];
  }
  // Drawn again until it differs from withoutValue (which is returned, with a warning, when the
  // enumeration has no other value).
  template <class T>
  static T GetRandomEnumValue(T withoutValue) {
    constexpr auto& values = EnumValues<T>::values;
    int skip = -1;
    for (size_t i = 0; i < values.size(); ++i)
      if (values[i] == withoutValue) skip = static_cast<int>(i);
    if (skip < 0) return GetRandomEnumValue<T>();
    int index = RandomWithoutValue(0, static_cast<int>(values.size()), skip);
    return static_cast<size_t>(index) < values.size() && index != skip ? values[static_cast<size_t>(index)]
                                                                       : withoutValue;
  }

  static engine::Pcg32& Generator();
};

}  // namespace game
