#pragma once
// The house ads' full-screen card in the game's theme.
#include "engine/sdk/house_ad_panel.h"

namespace game::content::ui {

engine::HouseAdLook AdLook();

}  // namespace game::content::ui
