#pragma once
// Registers the builders of every scene of the game with the scene manager (once, at start-up).
namespace game::content {

void RegisterScenes();

}  // namespace game::content
