#pragma once
// The home screen's colours and type sizes, in one place until the game's theme replaces them.
// Sizes are canvas reference units (1080 × 2160).
#include "engine/core/color.h"

namespace game::content::home_style {

inline constexpr engine::Color kBackdrop{0.07f, 0.08f, 0.15f};
inline constexpr engine::Color kMap1{0.10f, 0.32f, 0.42f};
inline constexpr engine::Color kMap2{0.30f, 0.14f, 0.42f};
inline constexpr engine::Color kMap3{0.45f, 0.22f, 0.12f};
inline constexpr engine::Color kPanel{0.14f, 0.16f, 0.27f};
inline constexpr engine::Color kPanelSelected{0.23f, 0.27f, 0.48f};
inline constexpr engine::Color kButton{0.20f, 0.23f, 0.38f};
inline constexpr engine::Color kAccent{0.98f, 0.42f, 0.35f};
inline constexpr engine::Color kPlay{0.20f, 0.72f, 0.46f};
inline constexpr engine::Color kGold{0.98f, 0.78f, 0.25f};
inline constexpr engine::Color kAd{0.36f, 0.55f, 0.95f};
inline constexpr engine::Color kText{1.0f, 1.0f, 1.0f};
inline constexpr engine::Color kTextDim{0.68f, 0.72f, 0.84f};
inline constexpr engine::Color kTextDark{0.10f, 0.10f, 0.16f};
inline constexpr engine::Color kClear{0, 0, 0, 0};

inline constexpr float kTitleSize = 50;
inline constexpr float kBodySize = 42;
inline constexpr float kSmallSize = 34;
inline constexpr float kTabSize = 46;

inline constexpr float kTopBarHeight = 470;
inline constexpr float kTabBarHeight = 130;
inline constexpr float kRowWidth = 1000;
inline constexpr float kRowHeight = 200;
inline constexpr float kRowSpacing = 14;

}  // namespace game::content::home_style
