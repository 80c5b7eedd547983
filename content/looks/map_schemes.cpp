/*
 * Holds the authored colours of tiles and maps as constant tables, plus the luminance and contrast
 * arithmetic to check them with. Tiles and map schemes are matched by their MapColorID, so a
 * colour changed in one table affects its contrast with the same id's rows in the other.
 */
#include "content/looks/map_schemes.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace game::content {

namespace {
// Takes red from the high byte of the low 24 bits and makes the colour opaque: 0xF0C419 becomes
// 240/255, 196/255 and 25/255, about 0.94, 0.77 and 0.10.
constexpr engine::Color Hex(uint32_t rgb) {
  return {static_cast<float>((rgb >> 16) & 0xFF) / 255.0f, static_cast<float>((rgb >> 8) & 0xFF) / 255.0f,
          static_cast<float>(rgb & 0xFF) / 255.0f, 1.0f};
}
using enum MapColorID;
}  // namespace

const std::array<TileScheme, 4>& TileSchemes() {
  static const std::array<TileScheme, 4> schemes = {{
      {Color1, Hex(0xF0C419), Hex(0xFFE27A)},  // amber
      {Color2, Hex(0x56B4E9), Hex(0xA6DBF7)},  // sky blue
      {Color3, Hex(0x3DDC97), Hex(0x9BF0C8)},  // mint
      {Color4, Hex(0xF28DC1), Hex(0xFFC4E1)},  // rose
  }};
  return schemes;
}

const std::array<MapLook, 3>& MapLooks() {
  static const std::array<MapLook, 3> looks = {{
      {MapTypeID::Map1, "Neon Night", false, {{
           {Color1, Hex(0x1B1F3B), Hex(0x3A3F6B), Hex(0x0F1030), Hex(0x5B3A8C)},
           {Color2, Hex(0x24132E), Hex(0x4A2A5C), Hex(0x1A0B2E), Hex(0x8E3B6E)},
           {Color3, Hex(0x151B2E), Hex(0x2E3A5C), Hex(0x0B1426), Hex(0x2F5D8C)},
           {Color4, Hex(0x101B26), Hex(0x23405A), Hex(0x0A1A24), Hex(0x1F6F7A)},
       }}},
      {MapTypeID::Map2, "Desert Dusk", false, {{
           {Color1, Hex(0x2B1A12), Hex(0x5A3A28), Hex(0x3A1C14), Hex(0xC2603A)},
           {Color2, Hex(0x2E1E14), Hex(0x5E4230), Hex(0x4A2A1E), Hex(0xD98E4A)},
           {Color3, Hex(0x2A1616), Hex(0x5A3034), Hex(0x3B1A22), Hex(0xB24A55)},
           {Color4, Hex(0x1F1A14), Hex(0x4A3E2C), Hex(0x2E2418), Hex(0xA07A3C)},
       }}},
      // The forest walks its schemes in order: the greens and the dusk purple alternate.
      {MapTypeID::Map3, "Deep Forest", true, {{
           {Color1, Hex(0x0F2A1E), Hex(0x24543C), Hex(0x082018), Hex(0x2E6B4A)},
           {Color2, Hex(0x12261F), Hex(0x2A4E42), Hex(0x0B1E1A), Hex(0x3C7A6A)},
           {Color3, Hex(0x221A2E), Hex(0x46385C), Hex(0x1A1226), Hex(0x4E3A6E)},
           {Color4, Hex(0x0E2226), Hex(0x24484E), Hex(0x06181C), Hex(0x2B5E66)},
       }}},
  }};
  return looks;
}

// Channels are clamped and converted from sRGB to linear light before weighting; alpha plays no
// part.
float RelativeLuminance(const engine::Color& c) {
  auto linear = [](float v) {
    v = std::clamp(v, 0.0f, 1.0f);
    return v <= 0.04045f ? v / 12.92f : std::pow((v + 0.055f) / 1.055f, 2.4f);
  };
  return 0.2126f * linear(c.r) + 0.7152f * linear(c.g) + 0.0722f * linear(c.b);
}

// The order of the arguments does not matter, and the 0.05 keeps the divisor above zero for black.
// Amber on Neon Night's Color1 road is about 0.58 against 0.015, so 0.63 / 0.065, roughly 9.7.
float ContrastRatio(const engine::Color& a, const engine::Color& b) {
  const float la = RelativeLuminance(a), lb = RelativeLuminance(b);
  return (std::max(la, lb) + 0.05f) / (std::min(la, lb) + 0.05f);
}

}  // namespace game::content
