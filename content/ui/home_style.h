#pragma once
// The home screen's colours (the theme's palette) and type sizes, in one place. Sizes are canvas
// reference units (1080 × 2160).
#include "content/ui/theme.h"
#include "engine/core/color.h"

namespace game::content::home_style {

inline const engine::Color& kBackdrop = ui::Colors().ink;
inline constexpr engine::Color kMap1{0.10f, 0.32f, 0.42f};
inline constexpr engine::Color kMap2{0.30f, 0.14f, 0.42f};
inline constexpr engine::Color kMap3{0.45f, 0.22f, 0.12f};
inline const engine::Color& kPanel = ui::Colors().panel;
inline const engine::Color& kPanelSelected = ui::Colors().panelLight;
inline const engine::Color& kButton = ui::Colors().panelLight;
inline const engine::Color& kAccent = ui::Colors().primary;
inline const engine::Color& kPlay = ui::Colors().success;
inline const engine::Color& kGold = ui::Colors().gold;
inline const engine::Color& kAd = ui::Colors().secondary;
inline const engine::Color& kText = ui::Colors().text;
inline const engine::Color& kTextDim = ui::Colors().textDim;
inline const engine::Color& kTextDark = ui::Colors().ink;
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
