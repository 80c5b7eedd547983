#pragma once
// A small stage that shows the five characters idling side by side under their own camera: the
// picture a character-select screen stands on, and the characters' page in the gallery.
#include "engine/core/game_object.h"

namespace game::content {

// The stage's root; its camera draws before any canvas, so a screen's UI goes on top.
engine::GameObject* BuildCharacterStage();

}  // namespace game::content
