#pragma once
// The interface's icons, authored here as signed-distance shapes and painted into the UI atlas
// when it is built (white, so an image's colour tints them; the coin keeps its gold).
#include <span>
#include <utility>

#include "engine/ui/font_atlas.h"

namespace game::content::ui {

enum class Icon { Coin, Gear, Gift, Trophy, Character, Lock, Play, Pause, Disc, Back, Ad, Star, Check, Close, Chevron, Hand };

// The sprite name an Image draws the icon by.
const char* IconSprite(Icon icon);

// Every icon but the coin (the atlas paints that itself) with its painter.
std::span<const std::pair<const char*, engine::IconPainter>> IconPainters();

}  // namespace game::content::ui
