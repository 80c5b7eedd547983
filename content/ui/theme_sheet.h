#pragma once
// A sheet of the interface theme (type, panels, buttons, icons) on one canvas: for looking at the
// theme as a whole, and for the gallery.
#include "engine/core/game_object.h"

namespace game::content::ui {

engine::GameObject* BuildThemeSheet();

}  // namespace game::content::ui
