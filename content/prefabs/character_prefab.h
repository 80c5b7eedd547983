#pragma once
// The five selectable characters: procedural models under one body, each with an animator whose
// clips carry the six jump state names.
#include <memory>
#include <vector>

#include "engine/anim/animator_controller.h"
#include "engine/core/game_object.h"
#include "gameplay/player_render.h"

namespace game::content {

// The state machine of one character; clip names are the character's name and the state's.
std::shared_ptr<const engine::AnimatorController> CharacterAnimator(const char* characterName);

// Builds every character under body (all hidden) and returns them in PlayerRenderID order.
std::vector<PlayerRender> BuildCharacters(engine::GameObject* body);

}  // namespace game::content
