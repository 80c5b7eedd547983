#pragma once
// Where the banner goes: the menu screens carry it at the bottom, with a strip behind it and their
// content areas making room for it while it shows; the other screens hide it when they show.
#include <initializer_list>

#include "engine/core/game_object.h"

namespace game::content::ui {

void CarryBanner(engine::GameObject* screenRoot, std::initializer_list<engine::GameObject*> contentAreas = {});
void NoBanner(engine::GameObject* screenRoot);

}  // namespace game::content::ui
