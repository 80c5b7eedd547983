#include "engine/core/color.h"

#include <algorithm>
#include <cmath>

namespace engine {

static uint8_t ToByte(float x) {
  // nearbyint follows the default rounding mode, round-half-to-even.
  return static_cast<uint8_t>(std::nearbyint(std::clamp(x, 0.0f, 1.0f) * 255.0f));
}

Color32 ToColor32(const Color& c) { return {ToByte(c.r), ToByte(c.g), ToByte(c.b), ToByte(c.a)}; }

Color ToColor(const Color32& c) { return {c.r / 255.0f, c.g / 255.0f, c.b / 255.0f, c.a / 255.0f}; }

}  // namespace engine
