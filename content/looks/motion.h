#pragma once
// Reduced motion, the player's setting: fewer particles, no camera kick, no scrolling text.
namespace game::content {

bool ReducedMotion();
// What effects multiply their particle counts by.
float ParticleShare();

}  // namespace game::content
