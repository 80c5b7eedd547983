#pragma once
// MapTypeID names the three sceneries; MapColorID names a colour scheme within one of them.
#include <array>

#include "framework/util/random.h"

namespace game {

enum class MapTypeID : int { Map1 = 1, Map2 = 2, Map3 = 3 };
enum class MapColorID : int { Color1 = 1, Color2 = 2, Color3 = 3, Color4 = 4 };

template <>
struct EnumValues<MapColorID> {
  static constexpr std::array values = {MapColorID::Color1, MapColorID::Color2, MapColorID::Color3,
                                        MapColorID::Color4};
};

}  // namespace game
