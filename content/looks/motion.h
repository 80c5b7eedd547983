#pragma once
// Reduced motion, the player's setting: fewer particles, no camera kick or shake, no sliding text,
// plain screen changes.
namespace game::content {

bool ReducedMotion();
// The share of particles effects emit.
float ParticleShare();
// Hooks the setting into the effects and texts, and follows its changes; call once at start-up.
void InstallMotionSetting();
// Applies the stored setting now (after the preferences are loaded).
void ApplyMotionSetting();

}  // namespace game::content
