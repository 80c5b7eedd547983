#pragma once
// The look of the keyboard and controller focus: a white ring around the focused widget, drawn
// over every screen of every scene.
#include "engine/ui/font_atlas.h"

namespace game::content::ui {

inline constexpr const char* kFocusRingSprite = "focus_ring";
// The ring's shape for the UI atlas: a band at the edge of the disc, sliced for rounded frames.
engine::IconPainter FocusRingPainter();

// The persistent canvas with the focus ring; once per process world.
void BuildFocusRing();

}  // namespace game::content::ui
