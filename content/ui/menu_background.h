#pragma once
// The backdrop behind the menus: one look per song category (ALL, POP, EDM, MORE) faded by the
// screens and the tabs, with slow glowing specks rising over it.
#include "engine/core/color.h"
#include "engine/core/game_object.h"

namespace game::content::ui {

// Builds the BackgroundController and its four looks under the menus' canvas (first, so it draws
// under every screen).
void BuildMenuBackground(engine::GameObject* canvas);

// A translucent ink for menu screens laid over the backdrop: the looks show through, text stays
// readable.
engine::Color MenuVeil();

}  // namespace game::content::ui
