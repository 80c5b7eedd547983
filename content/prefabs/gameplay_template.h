#pragma once
// The gameplay template: the run's root with its GameplayController and the ten children wired
// to it — timeline, path, arena (with the tile template), audio, swipe, player, camera, score and
// the scenery of the three maps.
#include "engine/core/game_object.h"
#include "gameplay/gameplay_controller.h"

namespace game::content {

GameplayController* BuildGameplayTemplate(engine::GameObject* parent);

}  // namespace game::content
