/*
 * Decides whether motion is reduced and passes the answer on to particle emission, screen
 * transitions and sliding text.
 */
#include "content/looks/motion.h"

#include "content/ui/theme.h"
#include "engine/core/settings.h"
#include "engine/render/particle_system.h"
#include "framework/core/event_id.h"
#include "framework/core/event_manager.h"
#include "framework/ui/mask_text.h"
#include "songs/game_preferences.h"

namespace game::content {

bool ReducedMotion() {
  if (GamePreferences::ReducedMotion) return GamePreferences::ReducedMotion->GetValue();
  // Used until the preference object exists; a missing setting counts as false.
  return engine::Settings::String("reducedMotion").value_or("false") == "true";
}

float ParticleShare() { return ReducedMotion() ? 0.35f : 1.0f; }

void ApplyMotionSetting() {
  engine::ParticleSystem::emissionShare = ParticleShare();
  ui::SetTransitionMotion(ReducedMotion());
}

// Only hooks things up, once however often it is called; the current value takes effect through
// ApplyMotionSetting.
void InstallMotionSetting() {
  static bool installed = false;
  if (installed) return;
  installed = true;
  KivMaskText::SlidesAllowed = [] { return !ReducedMotion(); };
  KivEventManager::StartListening(KivEventID::ReducedMotion, nullptr, [](const Payload&) { ApplyMotionSetting(); });
}

}  // namespace game::content
