#pragma once
// The home screen's colours and sizes, taken from the interface theme's palette so the screen
// reads as the rest of the game. Sizes are canvas reference units (1080 × 2160).
#include "content/ui/theme.h"
#include "engine/core/color.h"

namespace game::content::home_style {

inline const engine::Color kBackdrop = ui::Colors().ink;
// One backdrop per map type: the scenery's three moods, kept dark under the top bar.
inline constexpr engine::Color kMap1{0.10f, 0.30f, 0.45f};
inline constexpr engine::Color kMap2{0.32f, 0.14f, 0.46f};
inline constexpr engine::Color kMap3{0.08f, 0.30f, 0.26f};
inline const engine::Color kPanel = ui::Colors().panel;
inline const engine::Color kPanelSelected = ui::Colors().panelLight;
inline const engine::Color kButton = ui::Colors().panelLight;
inline const engine::Color kAccent = ui::Colors().primary;
inline const engine::Color kPlay = ui::Colors().success;
inline const engine::Color kGold = ui::Colors().gold;
inline const engine::Color kAd = ui::Colors().secondary;
inline const engine::Color kDanger = ui::Colors().danger;
inline const engine::Color kText = ui::Colors().text;
inline const engine::Color kTextDim = ui::Colors().textDim;
inline const engine::Color kTextDark = ui::Colors().ink;
inline constexpr engine::Color kClear{0, 0, 0, 0};

inline constexpr float kTitleSize = 50;
inline constexpr float kBodySize = 42;
inline constexpr float kSmallSize = 34;
// Small print on the song rows, which shrink to 80 % away from the focus: still 28 or more there.
inline constexpr float kRowSmallSize = 36;
inline constexpr float kTabSize = 46;

inline constexpr float kTopBarHeight = 470;
inline constexpr float kTabBarHeight = 130;
inline constexpr float kRowWidth = 1000;
inline constexpr float kRowHeight = 200;
inline constexpr float kRowSpacing = 14;

}  // namespace game::content::home_style
